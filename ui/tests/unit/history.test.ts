import { describe, expect, it } from 'vitest';
import type { MatchHistoryEntry, Season } from '../../api/types';
import {
  activeFilterCount,
  championChoices,
  dailyPlay,
  dateMatches,
  dayRateTone,
  filterHistory,
  formatPlayTime,
  formatWindowDays,
  groupByDay,
  historyWindow,
  queueCounts,
  type HistoryFilters,
} from '../../lib/history';
import { matchEntry } from '../fixtures/matches';

const NOW = Date.UTC(2026, 11, 16, 18);
const HOUR = 3600_000;
const season = (code: string, startAt: number, endAt: number | null): Season => ({
  code,
  label: code,
  startAt,
  endAt,
  isCurrent: endAt === null,
});
const S1 = season('S1', Date.UTC(2026, 0, 8), Date.UTC(2026, 4, 1));
const S2 = season('S2', Date.UTC(2026, 4, 1), null);

const NO_FILTER: HistoryFilters = { queue: 'ALL', role: 'ALL', champion: 'ALL', selection: null };
const ids = (list: readonly MatchHistoryEntry[]) => list.map((m) => m.matchId);

describe('historyWindow', () => {
  it.each([
    ['a finished season', [S1, S2], S1, { startAt: S1.startAt, endAt: S1.endAt }],
    ['a running season ends now', [S1, S2], S2, { startAt: S2.startAt, endAt: NOW }],
    ['all seasons: from the earliest start', [S2, S1], undefined, { startAt: S1.startAt, endAt: NOW }],
    ['no season list: the last 2,880 hours', [], undefined, { startAt: NOW - 2880 * HOUR, endAt: NOW }],
  ])('%s', (_, seasons, chosen, expected) => {
    expect(historyWindow(seasons, chosen, NOW)).toEqual(expected);
  });

  it.each([
    [0, '1 JOURS'],
    [HOUR, '1 JOURS'],
    [24 * HOUR, '1 JOURS'],
    [24 * HOUR + 1, '2 JOURS'],
    [2880 * HOUR, '120 JOURS'],
  ])('a window of %i ms reads %s', (length, text) => {
    expect(formatWindowDays({ startAt: NOW - length, endAt: NOW })).toBe(text);
  });
});

describe('filterHistory', () => {
  const w = { startAt: Date.UTC(2026, 0, 10), endAt: Date.UTC(2026, 1, 10) };
  // Paris is UTC+1 in winter: 23:30 UTC on 31 January is 1 February locally.
  const games = [
    matchEntry({ matchId: 'before', gameCreation: w.startAt - 1 }),
    matchEntry({ matchId: 'start', gameCreation: w.startAt }),
    matchEntry({ matchId: 'end', gameCreation: w.endAt }),
    matchEntry({ matchId: 'after', gameCreation: w.endAt + 1 }),
    matchEntry({ matchId: 'jan31', gameCreation: Date.UTC(2026, 0, 31, 22, 30) }),
    matchEntry({ matchId: 'feb1', gameCreation: Date.UTC(2026, 0, 31, 23, 30) }),
    matchEntry({ matchId: 'flex', gameCreation: Date.UTC(2026, 0, 31, 23, 40), queueId: 440 }),
    matchEntry({ matchId: 'top', gameCreation: Date.UTC(2026, 0, 31, 23, 50), position: 'TOP' }),
    matchEntry({ matchId: 'lux', gameCreation: Date.UTC(2026, 0, 31, 23, 55), championName: 'Lux' }),
    matchEntry({ matchId: 'none', gameCreation: Date.UTC(2026, 0, 31, 23, 56), position: null }),
  ];
  const dated = dateMatches(games);

  it('keeps the games at both edges of the window, newest first', () => {
    expect(ids(filterHistory(dated, w, NO_FILTER))).toEqual(['end', 'none', 'lux', 'top', 'flex', 'feb1', 'jan31', 'start']);
  });

  it.each<[string, Partial<HistoryFilters>, string[]]>([
    ['FLEX', { queue: 'RANKED_FLEX_SR' }, ['flex']],
    ['SOLO/DUO', { queue: 'RANKED_SOLO_5x5' }, ['end', 'none', 'lux', 'top', 'feb1', 'jan31', 'start']],
    ['a role; no position matches none', { role: 'TOP' }, ['top']],
    ['a champion', { champion: 'Lux' }, ['lux']],
    ['a local day', { selection: { kind: 'day', date: '2026-02-01' } }, ['none', 'lux', 'top', 'flex', 'feb1']],
    ['a local month', { selection: { kind: 'month', year: 2026, month: 0 } }, ['jan31', 'start']],
    [
      'queue, role, champion and day together',
      { queue: 'RANKED_SOLO_5x5', role: 'MIDDLE', champion: 'Ahri', selection: { kind: 'day', date: '2026-02-01' } },
      ['feb1'],
    ],
    ['a kept champion without games in the window', { champion: 'Zed' }, []],
  ])('%s', (_, filters, expected) => {
    expect(ids(filterHistory(dated, w, { ...NO_FILTER, ...filters }))).toEqual(expected);
  });

  it('counts queues over every loaded game and champions over the window only', () => {
    expect(queueCounts(games)).toEqual({ ALL: 10, RANKED_SOLO_5x5: 9, RANKED_FLEX_SR: 1 });
    const lost = [matchEntry({ championName: 'Lux', win: false, gameCreation: w.startAt }), ...games];
    const choices = championChoices(lost, w);
    expect(choices.names).toEqual(['Ahri', 'Lux']);
    expect(choices.stats.get('Ahri')).toEqual({ games: 7, wins: 7 });
    expect(choices.stats.get('Lux')).toEqual({ games: 2, wins: 1 });
    // Equal counts: by name in locale order.
    expect(championChoices([matchEntry({ championName: 'Zed' }), matchEntry({ championName: 'Éclair' }), matchEntry({ championName: 'Ahri' })], { startAt: 0, endAt: NOW }).names).toEqual(['Ahri', 'Éclair', 'Zed']);
  });

  it('counts each filter that is not ALL, and a calendar selection', () => {
    expect(activeFilterCount(NO_FILTER)).toBe(0);
    expect(activeFilterCount({ queue: 'RANKED_FLEX_SR', role: 'TOP', champion: 'Lux', selection: { kind: 'month', year: 2026, month: 1 } })).toBe(4);
  });
});

describe('day groups', () => {
  it('groups shown games by local day with their play time and wins', () => {
    const groups = groupByDay([
      matchEntry({ matchId: 'a', gameCreation: Date.UTC(2026, 0, 31, 23, 30), gameDuration: 1900 }),
      matchEntry({ matchId: 'b', gameCreation: Date.UTC(2026, 0, 31, 22, 30), win: false, gameDuration: 1700 }),
      matchEntry({ matchId: 'c', gameCreation: Date.UTC(2026, 0, 31, 8), win: false, gameDuration: 3000 }),
    ]);
    expect(groups.map((g) => [g.day, ids(g.matches), g.seconds, g.wins])).toEqual([
      ['2026-02-01', ['a'], 1900, 1],
      ['2026-01-31', ['b', 'c'], 4700, 0],
    ]);
  });

  it('counts the calendar days from the games, each the local day the list files its games under', () => {
    // Paris: 23:41 UTC on 23 October is the 24th; summer time ends on the 26th.
    const games = [
      matchEntry({ matchId: 'a', gameCreation: Date.UTC(2025, 9, 26, 23, 30), gameDuration: 1500 }),
      matchEntry({ matchId: 'b', gameCreation: Date.UTC(2025, 9, 25, 22, 30), win: false, gameDuration: 1600 }),
      matchEntry({ matchId: 'c', gameCreation: Date.UTC(2025, 9, 23, 23, 41), gameDuration: 1700 }),
      matchEntry({ matchId: 'd', gameCreation: Date.UTC(2025, 9, 23, 21, 59), gameDuration: 1800 }),
      matchEntry({ matchId: 'e', gameCreation: Date.UTC(2025, 9, 23, 12), win: false, gameDuration: 1900 }),
    ];
    const days = dailyPlay(games);
    expect(days).toEqual([
      { date: '2025-10-27', seconds: 1500, games: 1, wins: 1 },
      { date: '2025-10-26', seconds: 1600, games: 1, wins: 0 },
      { date: '2025-10-24', seconds: 1700, games: 1, wins: 1 },
      { date: '2025-10-23', seconds: 3700, games: 2, wins: 1 },
    ]);
    const w = { startAt: Date.UTC(2025, 9, 1), endAt: Date.UTC(2025, 10, 1) };
    for (const day of days) {
      const kept = filterHistory(dateMatches(games), w, { ...NO_FILTER, selection: { kind: 'day', date: day.date } });
      expect(kept).toHaveLength(day.games);
    }
  });

  it.each([
    [0, '0min'],
    [3599, '59min'],
    [3600, '1h 0min'],
    [7380, '2h 3min'],
  ])('%i s reads %s', (seconds, text) => {
    expect(formatPlayTime(seconds)).toBe(text);
  });

  it.each([
    [1, 2, 'cyan'],
    [1, 3, 'magenta'],
    [0, 3, null],
  ])('%i wins of %i games: %s', (wins, games, tone) => {
    expect(dayRateTone(wins, games)).toBe(tone);
  });
});
