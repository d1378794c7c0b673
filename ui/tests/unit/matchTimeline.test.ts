import { describe, expect, it } from 'vitest';
import type { ParticipantDetail, ParticipantFrame, TimelineFrame } from '../../api/types';
import { formatGameClock } from '../../lib/time';
import { timelineEvent } from '../fixtures/matchDetail';
import {
  areaPath,
  buildAnnotations,
  drawingFit,
  formatChartValue,
  formatSignedChartValue,
  frameMax,
  gridLines,
  hoverAt,
  interpolateAt,
  linePath,
  minuteTicks,
  playerColour,
  playerSeries,
  puuidHash,
  seriesMax,
  sideSeries,
  xAt,
  yAt,
} from '../../pages/match/timeline/charts';
import {
  buildingName,
  buildingNameCaps,
  filterEvents,
  keyedEvents,
  laneName,
  mapPoint,
  markerTeam,
  markerTitle,
  monsterName,
  monsterNameCaps,
  playerMap,
  rowTeam,
  timelineEventKey,
} from '../../pages/match/timeline/events';

const event = timelineEvent;

const player = (puuid: string, teamId: number, gameName: string | null, championName: string) =>
  ({ puuid, teamId, gameName, championName }) as ParticipantDetail;

const PLAYERS = [
  player('a', 100, 'Alpha', 'Ahri'),
  player('b', 100, null, 'Braum'),
  player('c', 200, 'Gamma', 'Caitlyn'),
  player('d', 200, 'Delta', 'Darius'),
  player('x', 300, 'Extra', 'Xerath'),
];
const BY_PUUID = playerMap(PLAYERS);

function frame(timestampMs: number, entries: [string, number][]): TimelineFrame {
  return {
    timestampMs,
    participants: entries.map(([puuid, totalGold]) => ({ puuid, totalGold }) as ParticipantFrame),
  };
}
const gold = (f: ParticipantFrame) => f.totalGold;

describe('formatGameClock', () => {
  it.each([
    [0, '0:00'],
    [999, '0:00'],
    [59_999, '0:59'],
    [60_000, '1:00'],
    [605_000, '10:05'],
    [3_903_000, '65:03'],
    [-1, '0:00'],
    [-120_000, '0:00'],
    [Number.NaN, '0:00'],
    [Number.POSITIVE_INFINITY, '0:00'],
  ])('%d ms → %s', (ms, text) => {
    expect(formatGameClock(ms)).toBe(text);
  });
});

describe('formatChartValue', () => {
  it.each([
    [0, '0'],
    [999.4, '999'],
    [999.5, '1000'],
    [1000, '1.0k'],
    [1050, '1.1k'],
    [1150, '1.2k'],
    [1250, '1.3k'],
    [12_345, '12.3k'],
    [999_950, '1000.0k'],
    [1_234_567, '1234.6k'],
    [Number.NaN, '—'],
  ])('%d → %s', (v, text) => {
    expect(formatChartValue(v)).toBe(text);
  });

  it.each([
    [0, '+0'],
    [4200, '+4.2k'],
    [-4200, '\u22124.2k'],
    [-0.4, '\u22120'],
  ])('signed %d → %s', (d, text) => {
    expect(formatSignedChartValue(d)).toBe(text);
  });
});

describe('puuidHash and playerColour', () => {
  it.each([
    ['', 0],
    ['abc', 96_354],
    ['abcdefghij', 634_317_659],
  ])('hash of %j is %d', (puuid, hash) => {
    expect(puuidHash(puuid)).toBe(hash);
  });

  it('takes −2³¹ to 2³¹ without wrapping, palette entry 3', () => {
    // 2, 13, 0, 9, 30, 12 are the base-31 digits of 69,273,666, and 31 × 69,273,666 + 2 = 2³¹.
    const puuid = String.fromCharCode(2, 13, 0, 9, 30, 12, 2);
    expect(puuidHash(puuid)).toBe(2_147_483_648);
    expect(playerColour(100, puuid)).toBe('#0098b8');
  });

  it.each([
    [100, 'abc', '#00738c'],
    [200, 'abc', '#8e0f57'],
    [300, 'abc', '#8e0f57'],
    [100, '', '#7df3ff'],
    [200, 'abcdefghij', '#8e0f57'],
  ])('team %d, puuid %j → %s', (team, puuid, colour) => {
    expect(playerColour(team, puuid)).toBe(colour);
  });
});

describe('chart scales and paths', () => {
  it('draws a small series through its points, then closes the area on the plot bottom', () => {
    const points = [
      { ts: 0, value: 0 },
      { ts: 60_000, value: 500 },
      { ts: 120_000, value: 1000 },
    ];
    const line = linePath(points, 120_000, 1000);
    expect(line).toBe('M60.0,330.0 L572.0,179.0 L1084.0,28.0');
    expect(areaPath(line)).toBe('M60.0,330.0 L572.0,179.0 L1084.0,28.0 L1084,330 L60,330 Z');
  });

  it('puts a game of no length at the plot start without NaN', () => {
    const line = linePath([{ ts: 0, value: 1 }], 0, 1);
    expect(line).not.toContain('NaN');
    expect(line).toBe('M60.0,28.0');
    expect(minuteTicks(0)).toEqual([{ minute: 0, x: 60 }]);
    expect(xAt(5_000, 0)).toBe(60);
    expect(yAt(0, 0)).toBe(330);
  });

  it.each([
    [30 * 60_000, [0, 5, 10, 15, 20, 25, 30]],
    [30 * 60_000 + 1, [0, 10, 20, 30]],
    [24 * 60_000 + 30_000, [0, 5, 10, 15, 20, 25]],
  ])('minute labels for a last frame at %d ms', (T, minutes) => {
    const ticks = minuteTicks(T);
    expect(ticks.map((t) => t.minute)).toEqual(minutes);
    expect(ticks[0]?.x).toBe(60);
  });

  it('places a minute past the last frame right of the plot', () => {
    const last = minuteTicks(24 * 60_000 + 30_000).at(-1);
    expect(last?.minute).toBe(25);
    expect(last?.x).toBeCloseTo(1104.9, 1);
  });

  it('labels five grid lines from the bottom', () => {
    expect(gridLines(8000)).toEqual([
      { y: 330, label: '0' },
      { y: 254.5, label: '2.0k' },
      { y: 179, label: '4.0k' },
      { y: 103.5, label: '6.0k' },
      { y: 28, label: '8.0k' },
    ]);
  });
});

describe('chart series', () => {
  const frames = [
    frame(0, [
      ['a', 500],
      ['b', 500],
      ['c', 400],
      ['x', 9000],
      ['zz', 7000],
    ]),
    frame(60_000, [
      ['a', 900],
      ['c', 700],
      ['d', 600],
    ]),
  ];

  it('sums each side per frame and leaves out other sides and unknown players', () => {
    const { blue, red } = sideSeries(frames, PLAYERS, gold);
    expect(blue).toEqual([
      { ts: 0, value: 1000 },
      { ts: 60_000, value: 900 },
    ]);
    expect(red).toEqual([
      { ts: 0, value: 400 },
      { ts: 60_000, value: 1300 },
    ]);
    expect(seriesMax(blue, red)).toBe(1300);
    expect(seriesMax([], [])).toBe(1);
  });

  it('takes one point per frame holding the player, and the largest entry of all for the scale', () => {
    expect(playerSeries(frames, 'b', gold)).toEqual([{ ts: 0, value: 500 }]);
    expect(playerSeries(frames, 'd', gold)).toEqual([{ ts: 60_000, value: 600 }]);
    expect(frameMax(frames, gold)).toBe(9000);
    expect(frameMax([], gold)).toBe(1);
  });

  it.each([
    [[], 10, 0],
    [[{ ts: 1000, value: 10 }], 0, 10],
    [[{ ts: 1000, value: 10 }, { ts: 3000, value: 30 }], 500, 10],
    [[{ ts: 1000, value: 10 }, { ts: 3000, value: 30 }], 2500, 25],
    [[{ ts: 1000, value: 10 }, { ts: 3000, value: 30 }], 9000, 30],
    [[{ ts: 0, value: 0 }, { ts: 1000, value: 100 }, { ts: 2000, value: 50 }], 1500, 75],
  ])('interpolateAt(%j, %d) = %d', (series, ts, value) => {
    expect(interpolateAt(series, ts)).toBe(value);
  });
});

describe('chart hover', () => {
  const T = 1_024_000;

  it.each([
    // An element as wide as the view box: drawing units are pixels.
    [{ left: 100, width: 1100, height: 360 }, 100 + 572, { svgX: 572, ts: 512_000 }],
    [{ left: 100, width: 1100, height: 360 }, 100 + 59, null],
    [{ left: 100, width: 1100, height: 360 }, 100 + 1085, null],
    // Half as wide: the drawing is scaled down to the width.
    [{ left: 0, width: 550, height: 360 }, 286, { svgX: 572, ts: 512_000 }],
    // Wider than the drawing at its height: the view box sits centred, 100 px in.
    [{ left: 0, width: 1300, height: 360 }, 100 + 60, { svgX: 60, ts: 0 }],
    [{ left: 0, width: 0, height: 360 }, 0, null],
  ])('box %j at x %d → %j', (box, x, hover) => {
    expect(hoverAt(x, box, T)).toEqual(hover);
  });

  it('reads time 0 everywhere in a game of no length', () => {
    expect(hoverAt(572, { left: 0, width: 1100, height: 360 }, 0)).toEqual({ svgX: 572, ts: 0 });
    expect(drawingFit({ left: 0, width: 1100, height: 0 })).toBeNull();
  });
});

describe('buildAnnotations', () => {
  it('marks the first first blood, aces, elite monsters by taker and inhibitors for the side that took them', () => {
    const marks = buildAnnotations([
      event({ kind: 'CHAMPION_SPECIAL_KILL', killType: 'KILL_FIRST_BLOOD', timestampMs: 1 }),
      event({ kind: 'CHAMPION_SPECIAL_KILL', killType: 'KILL_FIRST_BLOOD', timestampMs: 2 }),
      event({ kind: 'CHAMPION_SPECIAL_KILL', killType: 'KILL_MULTI', timestampMs: 3 }),
      event({ kind: 'CHAMPION_SPECIAL_KILL', killType: 'KILL_ACE', timestampMs: 4 }),
      event({ kind: 'ELITE_MONSTER_KILL', monsterType: 'DRAGON', monsterSubType: 'FIRE_DRAGON', killerTeamId: 100, timestampMs: 5 }),
      event({ kind: 'ELITE_MONSTER_KILL', monsterType: 'DRAGON', monsterSubType: 'NEW_DRAGON', killerTeamId: 200, timestampMs: 6 }),
      event({ kind: 'ELITE_MONSTER_KILL', monsterType: 'DRAGON', monsterSubType: 'ELDER_DRAGON', killerTeamId: 300, timestampMs: 7 }),
      event({ kind: 'ELITE_MONSTER_KILL', monsterType: 'HORDE', killerTeamId: 100, timestampMs: 8 }),
      event({ kind: 'ELITE_MONSTER_KILL', monsterType: 'BARON_NASHOR', killerTeamId: 200, timestampMs: 9 }),
      event({ kind: 'ELITE_MONSTER_KILL', monsterType: 'RIFTHERALD', killerTeamId: 100, timestampMs: 10 }),
      event({ kind: 'ELITE_MONSTER_KILL', monsterType: 'ATAKHAN', killerTeamId: null, timestampMs: 11 }),
      event({ kind: 'BUILDING_KILL', buildingType: 'INHIBITOR_BUILDING', teamId: 200, timestampMs: 12 }),
      event({ kind: 'BUILDING_KILL', buildingType: 'INHIBITOR_BUILDING', teamId: 100, timestampMs: 13 }),
      event({ kind: 'BUILDING_KILL', buildingType: 'TOWER_BUILDING', teamId: 100, timestampMs: 14 }),
      event({ kind: 'CHAMPION_KILL', timestampMs: 15 }),
    ]);
    expect(marks.map((m) => [m.ts, m.glyph, m.label, m.team, m.color])).toEqual([
      [1, 'F', 'First Blood', null, 'var(--color-amber)'],
      [4, '★', 'Ace', null, 'var(--color-amber)'],
      [5, 'D', 'Drake Infernal', 100, 'var(--color-cyan)'],
      [6, 'D', 'Drake', 200, 'var(--color-magenta)'],
      [7, 'E', 'Elder Dragon', 300, 'var(--color-amber)'],
      [9, 'B', 'Baron Nashor', 200, 'var(--color-magenta)'],
      [10, 'H', 'Hérault', 100, 'var(--color-cyan)'],
      [11, 'A', 'Atakhan', null, 'var(--color-amber)'],
      [12, 'I', 'Inhibiteur', 100, 'var(--color-cyan)'],
      [13, 'I', 'Inhibiteur', 200, 'var(--color-magenta)'],
    ]);
  });
});

describe('event filters', () => {
  const kill = event({ kind: 'CHAMPION_KILL', killerPuuid: 'a', victimPuuid: 'c', assistPuuids: ['b'] });
  const special = event({ kind: 'CHAMPION_SPECIAL_KILL', killerPuuid: 'a' });
  const dragon = event({ kind: 'ELITE_MONSTER_KILL', killerPuuid: 'd', assistPuuids: ['c'] });
  const tower = event({ kind: 'BUILDING_KILL', killerPuuid: null, teamId: 100, killerTeamId: 200 });
  const all = [kill, special, dragon, tower];

  it.each([
    ['kills', [], [kill]],
    ['objectives', [], [dragon, tower]],
    ['all', [], all],
    ['all', ['a'], [kill, special]],
    ['all', ['b'], [kill]],
    ['all', ['c'], [kill, dragon]],
    ['objectives', ['c'], [dragon]],
    ['kills', ['d'], []],
    ['all', ['a', 'd'], [kill, special, dragon]],
  ] as const)('kind %s, players %j', (kind, selected, expected) => {
    expect(filterEvents(all, kind, new Set(selected))).toEqual(expected);
  });

  it('passes nothing for an unknown kind filter', () => {
    expect(filterEvents(all, 'other' as 'all', new Set())).toEqual([]);
  });
});

describe('event keys', () => {
  it('joins kind, time, players and position, with blanks and zeros for nulls', () => {
    expect(timelineEventKey(event({ timestampMs: 61_000, killerPuuid: 'a', victimPuuid: 'c', positionX: 10, positionY: 20 }))).toBe(
      'CHAMPION_KILL|61000|a|c|10|20',
    );
    expect(timelineEventKey(event({ kind: 'BUILDING_KILL', timestampMs: 5 }))).toBe('BUILDING_KILL|5|||0|0');
  });

  it('gives equal events one event key and distinct React keys', () => {
    const twin = event({ timestampMs: 1, killerPuuid: 'a', assistPuuids: ['b'] });
    const keyed = keyedEvents([twin, { ...twin, assistPuuids: [] }, event({ timestampMs: 2 })]);
    expect(keyed[0]?.key).toBe(keyed[1]?.key);
    expect(new Set(keyed.map((k) => k.reactKey)).size).toBe(3);
  });
});

describe('sides of rows and markers', () => {
  it.each([
    ['a killer player', event({ killerPuuid: 'c', killerTeamId: 100, teamId: 100 }), 200, 200],
    ['no killer, a killer team', event({ killerPuuid: 'zz', killerTeamId: 100, teamId: 200 }), 100, null],
    ['only a team', event({ teamId: 200 }), 200, null],
    ['nothing', event({}), null, null],
    ['an objective', event({ kind: 'BUILDING_KILL', killerPuuid: 'a', killerTeamId: 200 }), 100, 200],
    ['an objective without killer team', event({ kind: 'ELITE_MONSTER_KILL', killerPuuid: 'a' }), 100, null],
  ])('%s', (_, e, row, marker) => {
    expect(rowTeam(e, BY_PUUID)).toBe(row);
    expect(markerTeam(e, BY_PUUID)).toBe(marker);
  });
});

describe('names', () => {
  it.each([
    ['DRAGON', 'FIRE_DRAGON', 'Drake infernal', 'DRAGON INFERNAL'],
    ['DRAGON', 'WATER_DRAGON', 'Drake des océans', 'DRAGON DES OCÉANS'],
    ['DRAGON', 'ELDER_DRAGON', 'Dragon ancien', 'DRAGON ANCIEN'],
    ['DRAGON', 'SPARKLY_DRAGON', 'Drake', 'DRAGON'],
    ['DRAGON', null, 'Drake', 'DRAGON'],
    ['BARON_NASHOR', null, 'Baron Nashor', 'BARON NASHOR'],
    ['RIFTHERALD', 'FIRE_DRAGON', 'Hérault', 'HÉRAULT'],
    ['HORDE', null, 'Voidgrub', 'VOIDGRUB'],
    ['ATAKHAN', null, 'Atakhan', 'ATAKHAN'],
    ['New_Monster', null, 'New_Monster', 'New_Monster'],
    [null, null, 'Monstre', 'MONSTRE'],
  ])('monster %s / %s', (type, sub, name, caps) => {
    expect(monsterName(type, sub)).toBe(name);
    expect(monsterNameCaps(type, sub)).toBe(caps);
  });

  it.each([
    ['INHIBITOR_BUILDING', 'OUTER_TURRET', 'Inhibiteur', 'INHIBITEUR'],
    ['TOWER_BUILDING', 'OUTER_TURRET', 'Tour extérieure', 'TOUR EXTÉRIEURE'],
    ['TOWER_BUILDING', 'INNER_TURRET', 'Tour intérieure', 'TOUR INTÉRIEURE'],
    ['TOWER_BUILDING', 'BASE_TURRET', 'Tour de base', 'TOUR DE BASE'],
    ['TOWER_BUILDING', 'NEXUS_TURRET', 'Tour nexus', 'TOUR NEXUS'],
    ['TOWER_BUILDING', 'FOUNTAIN_TURRET', 'Structure', 'STRUCTURE'],
    [null, null, 'Structure', 'STRUCTURE'],
  ])('building %s / %s', (type, tower, name, caps) => {
    expect(buildingName(type, tower)).toBe(name);
    expect(buildingNameCaps(type, tower)).toBe(caps);
  });

  it.each([
    ['TOP_LANE', 'Top'],
    ['MID_LANE', 'Mid'],
    ['BOT_LANE', 'Bot'],
    ['JUNGLE', '—'],
    [null, '—'],
  ])('lane %s → %s', (lane, name) => {
    expect(laneName(lane)).toBe(name);
  });
});

describe('markerTitle', () => {
  it.each([
    [event({ timestampMs: 65_000, killerPuuid: 'a', victimPuuid: 'c' }), '1:05 — Alpha kill Gamma'],
    [event({ timestampMs: 65_000, killerPuuid: 'b', victimPuuid: 'zz', assistPuuids: ['c', 'c'] }), '1:05 — Braum kill ? (+2 assist)'],
    [
      event({ kind: 'ELITE_MONSTER_KILL', timestampMs: 600_000, monsterType: 'DRAGON', monsterSubType: 'AIR_DRAGON', killerPuuid: 'x' }),
      '10:00 — Drake des nuages pris par Extra',
    ],
    [
      event({ kind: 'BUILDING_KILL', timestampMs: 0, buildingType: 'TOWER_BUILDING', towerType: 'INNER_TURRET', laneType: 'MID_LANE' }),
      '0:00 — Tour intérieure (Mid) détruite par ?',
    ],
    [event({ kind: 'CHAMPION_SPECIAL_KILL', timestampMs: 61_000, killerPuuid: 'a' }), '1:01'],
  ])('%#', (e, title) => {
    expect(markerTitle(e, BY_PUUID)).toBe(title);
  });
});

describe('mapPoint', () => {
  it.each([
    [0, 0, { x: 0, y: 14882 }],
    [14882, 14882, { x: 14882, y: 0 }],
    [100, null, null],
    [null, 100, null],
  ])('(%s, %s) → %j', (x, y, point) => {
    expect(mapPoint(event({ positionX: x, positionY: y }))).toEqual(point);
  });
});
