import { describe, expect, it } from 'vitest';
import type { CoPlayer } from '../../api/types';
import { coplayerDisplayName, coplayerSortValue, coplayerView } from '../../pages/coplayers/coplayerList';

function coplayer(puuid: string, overrides: Partial<CoPlayer> = {}): CoPlayer {
  return {
    puuid,
    gameName: puuid.toUpperCase(),
    tagLine: 'EUW',
    totalGames: 1,
    gamesWith: 0,
    winsWith: 0,
    gamesVs: 0,
    winsVs: 0,
    lastMatchId: 'EUW1_1',
    lastPlayedAt: 0,
    lastCrawledAt: null,
    ...overrides,
  };
}

const puuids = (list: readonly CoPlayer[]) => list.map((c) => c.puuid);

describe('coplayer sort', () => {
  // Received order: never-with players are interleaved with the others.
  const list = [
    coplayer('never-a', { totalGames: 12, gamesVs: 12, winsVs: 6 }),
    coplayer('nine-of-ten', { totalGames: 10, gamesWith: 10, winsWith: 9 }),
    coplayer('never-b', { totalGames: 4, gamesVs: 4, winsVs: 4 }),
    coplayer('zero-of-two', { totalGames: 5, gamesWith: 2, winsWith: 0, gamesVs: 3, winsVs: 1 }),
    coplayer('three-of-three', { totalGames: 3, gamesWith: 3, winsWith: 3 }),
  ];

  it.each([
    ['totalGames', ['never-a', 'nine-of-ten', 'zero-of-two', 'never-b', 'three-of-three']],
    ['gamesWith', ['nine-of-ten', 'three-of-three', 'zero-of-two', 'never-a', 'never-b']],
    // 3/3 before 9/10; a rate of 0 still before every player never met on the same team.
    ['winrateWith', ['three-of-three', 'nine-of-ten', 'zero-of-two', 'never-a', 'never-b']],
    ['gamesVs', ['never-a', 'never-b', 'zero-of-two', 'nine-of-ten', 'three-of-three']],
    ['winrateVs', ['never-b', 'never-a', 'zero-of-two', 'nine-of-ten', 'three-of-three']],
  ] as const)('by %s, largest first, ties and players without games in received order', (key, order) => {
    expect(puuids(coplayerView(list, '', key, 0).kept)).toEqual(order);
  });

  it('gives a rate as a fraction and −1 without games', () => {
    expect(coplayerSortValue(list[1]!, 'winrateWith')).toBeCloseTo(0.9);
    expect(coplayerSortValue(list[0]!, 'winrateWith')).toBe(-1);
    expect(coplayerSortValue(list[2]!, 'winrateVs')).toBe(1);
  });

  it('leaves the received list as it was', () => {
    const before = puuids(list);
    coplayerView(list, '', 'winrateWith', 0);
    expect(puuids(list)).toEqual(before);
  });
});

describe('coplayer pages', () => {
  const many = Array.from({ length: 41 }, (_, i) => coplayer(`p${String(i).padStart(2, '0')}`, { totalGames: 100 - i }));

  it.each([
    [0, 3, 20, 'p00'],
    [1, 3, 20, 'p20'],
    [2, 3, 1, 'p40'],
  ])('41 entries, page %i: %i pages, %i rows from %s', (page, pageCount, rows, first) => {
    const view = coplayerView(many, '', 'totalGames', page);
    expect(view.pageCount).toBe(pageCount);
    expect(view.rows).toHaveLength(rows);
    expect(view.rows[0]?.puuid).toBe(first);
  });

  it.each([
    [0, 1],
    [20, 1],
    [21, 2],
  ])('%i entries make %i page(s)', (count, pageCount) => {
    expect(coplayerView(many.slice(0, count), '', 'totalGames', 0).pageCount).toBe(pageCount);
  });
});

describe('coplayer search', () => {
  const list = [
    coplayer('aaa-111', { gameName: 'Nova', tagLine: 'EUW' }),
    coplayer('bbb-222', { gameName: 'Kestrel', tagLine: 'EUne' }),
    coplayer('ccc-333', { gameName: null, tagLine: null }),
    coplayer('ddd-444', { gameName: 'Tide', tagLine: 'FR1' }),
  ];

  it.each([
    ['', ['aaa-111', 'bbb-222', 'ccc-333', 'ddd-444']],
    ['   ', ['aaa-111', 'bbb-222', 'ccc-333', 'ddd-444']],
    ['#eu', ['aaa-111', 'bbb-222']],
    ['  #EUN ', ['bbb-222']],
    ['c-33', ['ccc-333']],
    ['NOVA#euw', ['aaa-111']],
    ['#', ['aaa-111', 'bbb-222', 'ccc-333', 'ddd-444']],
    ['zzz', []],
  ])('%j keeps %j', (search, kept) => {
    expect(puuids(coplayerView(list, search, 'totalGames', 0).kept)).toEqual(kept);
  });

  it('names a player by Riot ID, else by the first 12 characters of the puuid', () => {
    expect(coplayerDisplayName(list[0]!)).toBe('Nova#EUW');
    expect(coplayerDisplayName({ puuid: 'abcdefghijklmnop', gameName: 'Half', tagLine: null })).toBe('abcdefghijkl');
  });
});
