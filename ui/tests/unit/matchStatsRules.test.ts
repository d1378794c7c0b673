import { describe, expect, it } from 'vitest';
import type { ParticipantDetail, TeamDetail } from '../../api/types';
import {
  allStats,
  barWidthPercent,
  findStat,
  formatBarValue,
  formatStatValue,
  scaleMaximum,
  statGroups,
} from '../../pages/match/stats/statGroups';

describe('formatBarValue', () => {
  it.each([
    [0, '0'],
    [999, '999'],
    [412.5, '412,5'],
    [1000, '1.00k'],
    [1234, '1.23k'],
    [9995, '9.99k'],
    [9996, '10.00k'],
    [9999, '10.00k'],
    [10_000, '10.0k'],
    [12_345, '12.3k'],
    [123_456, '123.5k'],
  ])('%d → %s', (value, text) => {
    expect(formatBarValue(value)).toBe(text);
  });
});

/** A player with every figure at 0 but those given. */
function player(figures: Partial<ParticipantDetail>): ParticipantDetail {
  return {
    totalDamageDealtToChampions: 0,
    visionScore: 0,
    goldEarned: 0,
    totalMinionsKilled: 0,
    neutralMinionsKilled: 0,
    kills: 0,
    ...figures,
  } as ParticipantDetail;
}

const shown = (key: string, figures: Partial<ParticipantDetail>, gameDuration: number) => {
  const stat = findStat(key);
  return formatStatValue(stat, stat.getter(player(figures), gameDuration));
};

describe('statistic values and their formats', () => {
  it.each<[string, Partial<ParticipantDetail>, number, string]>([
    ['goldPerMin', { goldEarned: 10_500 }, 1500, '420'],
    ['csPerMin', { totalMinionsKilled: 180, neutralMinionsKilled: 20 }, 1500, '8.0'],
    ['visionPerMin', { visionScore: 25 }, 1500, '1.00'],
    ['dmgChamp_perMin', { totalDamageDealtToChampions: 825 }, 120, '413'],
    ['dmgChamp_total', { totalDamageDealtToChampions: 21_345 }, 1500, '21.3k'],
    ['csTotal', { totalMinionsKilled: 180, neutralMinionsKilled: 20 }, 1500, '200'],
    ['csNeutral', { totalMinionsKilled: 180, neutralMinionsKilled: 20 }, 1500, '20'],
    ['kills', { kills: 12_345 }, 1500, '12345'],
  ])('%s of %j in %d s shows %s', (key, figures, duration, text) => {
    expect(shown(key, figures, duration)).toBe(text);
  });

  it.each([0, -60])('gives 0 for every per-minute statistic when the game lasts %d s', (duration) => {
    const figures = { goldEarned: 10_500, visionScore: 25, totalMinionsKilled: 180, totalDamageDealtToChampions: 825 };
    expect(['goldPerMin', 'csPerMin', 'visionPerMin', 'dmgChamp_perMin'].map((k) => shown(k, figures, duration))).toEqual([
      '0',
      '0.0',
      '0.00',
      '0',
    ]);
  });

  it('holds 26 statistics with distinct keys in 7 groups, the first chosen for an unknown key', () => {
    expect(statGroups).toHaveLength(7);
    expect(new Set(allStats.map((s) => s.key)).size).toBe(26);
    expect(findStat('constructor').key).toBe('dmgChamp_total');
  });
});

const team = (teamId: number, participants: ParticipantDetail[]) => ({ teamId, participants }) as TeamDetail;

describe('bar scale', () => {
  it('scales against the largest value over every team, and at least 1', () => {
    const teams = [team(100, [player({ kills: 3 })]), team(200, [player({ kills: 7 })]), team(300, [player({ kills: 9 })])];
    expect(scaleMaximum(teams, findStat('kills'), 1500)).toBe(9);
    expect(scaleMaximum([team(100, [player({})]), team(200, [player({})])], findStat('kills'), 1500)).toBe(1);
  });

  it.each([
    ['visionPerMin', '1.00'],
    ['csPerMin', '1.0'],
    ['kills', '1'],
    ['goldEarned', '1'],
    ['goldPerMin', '1'],
  ])('reads the scale of all-zero %s as %s', (key, text) => {
    const stat = findStat(key);
    expect(formatStatValue(stat, scaleMaximum([team(100, [player({})])], stat, 0))).toBe(text);
  });

  it.each([
    [9, 9, 100],
    [3, 12, 25],
    [0, 1, 0],
    [5, 0, 0],
    [5, Number.NaN, 0],
    [Number.NaN, 4, 0],
  ])('a value of %d against %d fills %d %%', (value, max, width) => {
    expect(barWidthPercent(value, max)).toBe(width);
  });
});
