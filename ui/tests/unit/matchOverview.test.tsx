import { render, screen, within } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { describe, expect, it } from 'vitest';
import {
  countElderKills,
  dragonBadge,
  dragonSoul,
  formatStatNumber,
  kaynFormLabel,
  kdaRatio,
  multiKillBadge,
  multiKillLabel,
  mvpScore,
  pickBest,
  pickMvp,
} from '../../pages/match/overview/overviewRules';
import { MatchOverviewTab } from '../../pages/match/overview/MatchOverviewTab';
import { dragonKill, matchDetail, participant, team } from '../fixtures/matchDetail';

const NNBSP = '\u202f';

describe('pickBest', () => {
  const byValue = (x: { v: number }) => x.v;
  it.each([
    ['empty list', [], null],
    ['single', [{ id: 'a', v: 0 }], 'a'],
    ['tie keeps the first', [{ id: 'a', v: 5 }, { id: 'b', v: 5 }], 'a'],
    ['strictly greater replaces', [{ id: 'a', v: 5 }, { id: 'b', v: 6 }, { id: 'c', v: 6 }], 'b'],
    ['all negative', [{ id: 'a', v: -3 }, { id: 'b', v: -1 }], 'b'],
  ])('%s', (_, list, best) => {
    expect(pickBest(list, byValue)?.id ?? null).toBe(best);
  });

  it('breaks ties by team order, then list order, for the MVP', () => {
    const twin = { kills: 4, deaths: 1, assists: 4, teamKills: 10, totalDamageDealtToChampions: 20_000 };
    const blue = team(100, true, [participant({ puuid: 'b1', ...twin }), participant({ puuid: 'b2', ...twin })]);
    const red = team(200, true, [participant({ puuid: 'r1', ...twin, teamId: 200 })]);
    expect(pickMvp([red, blue])?.puuid).toBe('r1');
    expect(pickMvp([blue, red])?.puuid).toBe('b1');
  });
});

describe('MVP score', () => {
  it.each([
    // (k + a) / teamKills × damage + KDA × 1000
    ['participation and KDA', { kills: 3, deaths: 2, assists: 5, teamKills: 16, totalDamageDealtToChampions: 20_000 }, 0.5 * 20_000 + 4 * 1000],
    ['no deaths: KDA is k + a', { kills: 3, deaths: 0, assists: 5, teamKills: 16, totalDamageDealtToChampions: 20_000 }, 10_000 + 8000],
    ['no team kills: participation 0', { kills: 0, deaths: 4, assists: 0, teamKills: 0, totalDamageDealtToChampions: 9_000 }, 0],
  ])('%s', (_, fields, score) => {
    expect(mvpScore(participant(fields))).toBeCloseTo(score, 9);
  });

  it('is chosen among the winners, and among everyone when nobody won', () => {
    const carry = participant({ puuid: 'carry', win: false, kills: 20, deaths: 0, teamId: 200 });
    const winner = participant({ puuid: 'winner', win: true, kills: 1, deaths: 5 });
    expect(pickMvp([team(100, true, [winner]), team(200, false, [carry])])?.puuid).toBe('winner');
    const lost = { ...winner, win: false };
    expect(pickMvp([team(100, false, [lost]), team(200, false, [carry])])?.puuid).toBe('carry');
  });

  it('uses kdaRatio with the kills and assists alone at 0 deaths', () => {
    expect(kdaRatio(participant({ kills: 7, deaths: 0, assists: 2 }))).toBe(9);
    expect(kdaRatio(participant({ kills: 7, deaths: 3, assists: 2 }))).toBe(3);
  });
});

describe('overview number formats', () => {
  it.each([
    [0, '0'],
    [999, '999'],
    [1000, `1${NNBSP}000`],
    [9999, `9${NNBSP}999`],
    [10000, '10.0k'],
    [10049, '10.0k'],
    [10050, '10.1k'],
    [123456, '123.5k'],
  ])('formatStatNumber(%d) → %s', (value, text) => {
    expect(formatStatNumber(value)).toBe(text);
  });

  it.each([
    [0, '—'],
    [1, '—'],
    [2, 'DOUBLE'],
    [3, 'TRIPLE'],
    [4, 'QUADRA'],
    [5, 'PENTA'],
    [6, '×6'],
  ])('multiKillLabel(%d) → %s', (count, label) => {
    expect(multiKillLabel(count)).toBe(label);
  });

  it.each([
    [{ pentaKills: 1, quadraKills: 2, tripleKills: 3 }, { label: 'PENTA', count: 1 }],
    [{ quadraKills: 2, tripleKills: 3 }, { label: 'QUADRA', count: 2 }],
    [{ tripleKills: 3 }, { label: 'TRIPLE', count: 3 }],
    [{ doubleKills: 4 }, null],
  ])('multiKillBadge %o', (fields, badge) => {
    expect(multiKillBadge(participant(fields))).toEqual(badge);
  });

  it.each([
    ['Kayn', 1, 'SLAYER'],
    ['Kayn', 2, 'RHAAST'],
    ['Kayn', 0, null],
    ['Kayn', 3, null],
    ['Ahri', 1, null],
  ])('kaynFormLabel(%s, %d) → %s', (name, transform, label) => {
    expect(kaynFormLabel(name, transform)).toBe(label);
  });
});

describe('soul and elder', () => {
  const BLUE = 100;
  const RED = 200;
  const d = dragonKill;
  it.each([
    ['no timeline', null, BLUE, 0, null],
    ['three drakes', [d(BLUE, 'FIRE_DRAGON'), d(BLUE, 'AIR_DRAGON'), d(BLUE, 'FIRE_DRAGON')], BLUE, 0, null],
    [
      'the fourth drake names the soul, whoever took the ones between',
      [d(BLUE, 'FIRE_DRAGON'), d(RED, 'WATER_DRAGON'), d(BLUE, 'AIR_DRAGON'), d(BLUE, 'EARTH_DRAGON'), d(RED, 'CHEMTECH_DRAGON'), d(BLUE, 'WATER_DRAGON')],
      BLUE,
      0,
      'Ocean',
    ],
    [
      'an elder is not a soul drake',
      [d(BLUE, 'FIRE_DRAGON'), d(BLUE, 'AIR_DRAGON'), d(BLUE, 'HEXTECH_DRAGON'), d(BLUE, 'ELDER_DRAGON')],
      BLUE,
      1,
      null,
    ],
    [
      'drakes after the soul and elders of the other team',
      [d(BLUE, 'HEXTECH_DRAGON'), d(BLUE, 'HEXTECH_DRAGON'), d(BLUE, 'AIR_DRAGON'), d(BLUE, 'CHEMTECH_DRAGON'), d(BLUE, 'FIRE_DRAGON'), d(RED, 'ELDER_DRAGON'), d(BLUE, 'ELDER_DRAGON'), d(BLUE, 'ELDER_DRAGON')],
      BLUE,
      2,
      'Chemtech',
    ],
    ['a drake without subtype counts, and its soul is "Soul"', [d(RED, 'FIRE_DRAGON'), d(RED, 'FIRE_DRAGON'), d(RED, 'FIRE_DRAGON'), d(RED, null)], RED, 0, 'Soul'],
    ['an unknown subtype', [d(RED, 'X'), d(RED, 'X'), d(RED, 'X'), d(RED, 'MOON_DRAGON')], RED, 0, 'Soul'],
    [
      'barons and heralds are not dragons',
      [d(BLUE, null, 'BARON_NASHOR'), d(BLUE, 'FIRE_DRAGON'), d(BLUE, null, 'RIFTHERALD'), d(BLUE, 'FIRE_DRAGON'), d(BLUE, 'FIRE_DRAGON')],
      BLUE,
      0,
      null,
    ],
  ])('%s', (_, events, teamId, elders, soul) => {
    expect(countElderKills(events, teamId)).toBe(elders);
    expect(dragonSoul(events, teamId)).toBe(soul);
  });

  it.each([
    [0, 'Ocean', 'OCEAN SOUL'],
    [1, null, '+ ELDER'],
    [3, null, '+ 3× ELDER'],
    [2, 'Ocean', 'OCEAN SOUL · + 2× ELDER'],
    [1, 'Soul', 'SOUL SOUL · + ELDER'],
  ])('dragonBadge(%d, %s) → %s', (elders, soul, badge) => {
    expect(dragonBadge(elders, soul)).toBe(badge);
  });
});

function renderOverview(...args: Parameters<typeof MatchOverviewTab>) {
  return render(
    <MemoryRouter>
      <MatchOverviewTab {...args[0]} />
    </MemoryRouter>,
  );
}

describe('overview tab', () => {
  const blue = team(100, true, [
    participant({ puuid: 'nova', deaths: 0, kills: 6, assists: 6, teamKills: 12, controlWardsPlaced: 1, firstBloodKill: true }),
    participant({ puuid: 'nameless-0123456789', gameName: null, tagLine: null, championName: 'Kayn', championTransform: 2, teamKills: 0, kills: 0, assists: 0 }),
  ]);
  const red = team(200, false, [
    participant({ puuid: 'kestrel', teamId: 200, win: false, gameName: 'Kes/trel', tagLine: 'a#b', controlWardsPlaced: 3, largestMultiKill: 6, largestCriticalStrike: 12_345 }),
  ]);

  it('draws the cards, the drake badge from the events and both scoreboards', () => {
    const events = [dragonKill(100, 'ELDER_DRAGON')];
    const { container } = renderOverview({ match: matchDetail([blue, red], { gameDuration: 0 }), rootPuuid: 'kestrel', timelineEvents: events });
    const card = (label: string) => container.querySelector(`[data-card="${label}"]`) as HTMLElement;
    expect(card('MVP')).toHaveTextContent('MVPMVPNova');
    expect(card('Highest KDA')).toHaveTextContent('Highest KDA12.0Nova');
    expect(card('First Blood')).toHaveTextContent('FB');
    expect(card('First Tower')).toHaveTextContent('First Tower—aucun');
    expect(card('Plus longue spree')).toHaveTextContent('Plus longue spree—aucun');
    expect(card('Plus gros multi')).toHaveTextContent('Plus gros multi×6Kes/trel');
    expect(card('Plus gros crit')).toHaveTextContent('Plus gros crit12.3kKes/trel');

    const drakes = (id: number) => container.querySelector(`[data-objectives="${id}"] [data-objective="DRAKES"]`);
    expect(drakes(100)).toHaveTextContent('0DRAKES+ ELDER');
    expect(drakes(200)).toHaveTextContent(/^0DRAKES$/);

    const row = (puuid: string) => container.querySelector(`[data-puuid="${puuid}"]`) as HTMLElement;
    expect(row('nova')).toHaveTextContent('PERFECT· 100% KP');
    // A game of length 0 gives "0" per minute, never NaN.
    expect(row('nova')).toHaveTextContent('200 CS · 0/min30 vis · 0/min · 1 pink');
    expect(within(row('nova')).getByTitle('1 control ward posées')).toBeInTheDocument();
    expect(row('nameless-0123456789')).toHaveTextContent('nameless-012…');
    expect(row('nameless-0123456789')).toHaveTextContent('Kayn · RHAAST · Mid');
    expect(row('nameless-0123456789')).not.toHaveTextContent('KP');
    expect(within(row('kestrel')).getByTitle('3 control wards posées')).toBeInTheDocument();
    expect(row('kestrel')).toHaveAttribute('data-you', 'true');
    expect(row('nova')).not.toHaveAttribute('data-you');
    expect(within(row('kestrel')).getByRole('link')).toHaveAttribute('href', '/p/Kes%2Ftrel/a%23b');
    expect(screen.getAllByText('ÉQUIPE BLEUE')).toHaveLength(2);
    expect(screen.getByText('2 PLAYERS')).toBeInTheDocument();
  });

  it('shows no drake badge without timeline events, and "—" for a team without bans', () => {
    const soul = [dragonKill(100, 'WATER_DRAGON'), dragonKill(100, 'WATER_DRAGON'), dragonKill(100, 'WATER_DRAGON'), dragonKill(100, 'WATER_DRAGON')];
    const match = matchDetail([{ ...blue, bans: [{ championId: -1, pickTurn: 1 }, { championId: -1, pickTurn: 1 }] }, red]);
    const { container, rerender } = renderOverview({ match, rootPuuid: null, timelineEvents: null });
    const drakes = () => container.querySelector('[data-objectives="100"] [data-objective="DRAKES"]');
    expect(drakes()).toHaveTextContent(/^0DRAKES$/);
    const bans = container.querySelectorAll('[data-testid="bans"]');
    expect(within(bans[0] as HTMLElement).getAllByTitle('Ban 1')).toHaveLength(2);
    expect(bans[1]).toHaveTextContent('BANS—');

    rerender(
      <MemoryRouter>
        <MatchOverviewTab match={match} rootPuuid={null} timelineEvents={soul} />
      </MemoryRouter>,
    );
    expect(drakes()).toHaveTextContent('0DRAKESOCEAN SOUL');
  });

  it('draws no highlight cards for a match without players', () => {
    const { container } = renderOverview({ match: matchDetail([team(100, true, [])]), rootPuuid: null, timelineEvents: null });
    expect(container.querySelector('[data-testid="highlights"]')).toBeNull();
    expect(screen.getByText('0 PLAYERS')).toBeInTheDocument();
  });
});
