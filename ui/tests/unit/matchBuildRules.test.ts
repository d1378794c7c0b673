import { describe, expect, it } from 'vitest';
import type { ItemEvent, SkillEvent } from '../../api/types';
import { championImageUrl } from '../../data/staticData';
import { formatGameClock } from '../../lib/time';
import { MATCH_WITH_TIMELINE, matchTimelineFixture } from '../fixtures/match';
import { buildIgnoredItems, computeBuildOrder } from '../../pages/match/build/buildOrder';
import { championDataUrl, parseChampionAbilities } from '../../pages/match/build/championAbilities';
import { pingKinds, pingTotal } from '../../pages/match/build/pings';
import { skillOrderCells } from '../../pages/match/build/skillOrder';

const buy = (itemId: number, s: number): ItemEvent => ({ kind: 'PURCHASE', timestampMs: s * 1000, itemId, beforeId: null });
const at = (kind: ItemEvent['kind'], itemId: number, timestampMs: number, beforeId: number | null = null): ItemEvent => ({
  kind,
  timestampMs,
  itemId,
  beforeId,
});
const undo = (beforeId: number | null, s: number): ItemEvent => at('UNDO', 0, s * 1000, beforeId);

/** Each group as its start time and items. */
const groups = (events: ItemEvent[]) => computeBuildOrder(events).map((g) => [g.firstTimestampMs, g.itemIds]);

describe('build order: grouping at the 30 s boundary', () => {
  it.each<[string, ItemEvent[], unknown[]]>([
    ['an ignored potion never bridges a gap', [buy(1001, 0), buy(2003, 25), buy(1036, 50)], [[0, [1001]], [50_000, [1036]]]],
    ['a purchase exactly 30 s after the latest one joins', [at('PURCHASE', 1, 0), at('PURCHASE', 2, 30_000)], [[0, [1, 2]]]],
    ['one at 30.001 s opens a new group', [at('PURCHASE', 1, 0), at('PURCHASE', 2, 30_001)], [[0, [1]], [30_001, [2]]]],
    ['the gap is measured from the latest purchase', [buy(1, 0), buy(2, 25), buy(3, 50), buy(4, 75)], [[0, [1, 2, 3, 4]]]],
    ['events are taken in time order, equal times in list order', [buy(3, 100), buy(1, 0), buy(2, 100), buy(4, 100)], [[0, [1]], [100_000, [3, 2, 4]]]],
    ['an id may repeat within a group', [buy(1055, 0), buy(1055, 1)], [[0, [1055, 1055]]]],
    ['nothing bought, no group', [], []],
    ['only ignored items, no group', [...buildIgnoredItems].map((id, i) => buy(id, i * 60)), []],
  ])('%s', (_label, events, expected) => {
    expect(groups(events)).toEqual(expected);
  });

  it('keeps the latest time of each group', () => {
    expect(computeBuildOrder([buy(1, 0), buy(2, 20), buy(3, 45)])).toEqual([
      { firstTimestampMs: 0, lastTimestampMs: 45_000, itemIds: [1, 2, 3] },
    ]);
  });
});

describe('build order: undo, sales and destructions', () => {
  it.each<[string, ItemEvent[], unknown[]]>([
    ['an undo removes the latest purchase of its item only', [buy(1055, 0), buy(2, 1), buy(1055, 2), undo(1055, 3)], [[0, [1055, 2]]]],
    ['two purchases then one undo leave the first', [buy(1055, 0), buy(1055, 1), undo(1055, 2)], [[0, [1055]]]],
    ['an undo with beforeId null changes nothing', [buy(1055, 0), undo(null, 1)], [[0, [1055]]]],
    ['an undo with beforeId 0 changes nothing', [buy(1055, 0), undo(0, 1)], [[0, [1055]]]],
    ['an undo of an item never bought changes nothing', [buy(1055, 0), undo(1036, 1)], [[0, [1055]]]],
    ['an undo earlier than the purchase it names leaves it', [undo(1055, 0), buy(1055, 1)], [[1000, [1055]]]],
    ['a sold item stays in the build', [buy(1055, 0), at('SOLD', 1055, 5000)], [[0, [1055]]]],
    ['a destroyed item stays in the build', [buy(2010, 0), buy(1055, 1), at('DESTROYED', 1055, 90_000)], [[1000, [1055]]]],
    [
      'an undone purchase no longer holds a group open',
      [buy(1, 0), buy(2, 25), undo(2, 26), buy(3, 50)],
      [[0, [1]], [50_000, [3]]],
    ],
  ])('%s', (_label, events, expected) => {
    expect(groups(events)).toEqual(expected);
  });

  it('does not reorder the list it is given', () => {
    const events = [buy(2, 50), buy(1, 0)];
    computeBuildOrder(events);
    expect(events.map((e) => e.itemId)).toEqual([2, 1]);
  });
});

describe('formatGameClock', () => {
  it.each([
    [0, '0:00'],
    [59_999, '0:59'],
    [65_432, '1:05'],
    [3_600_000, '60:00'],
    [-1, '0:00'],
    [-65_000, '0:00'],
  ])('%d ms → %s', (ms, text) => {
    expect(formatGameClock(ms)).toBe(text);
  });
});

const skill = (skillSlot: number, championLevel: number): SkillEvent => ({ timestampMs: championLevel * 1000, skillSlot, championLevel });

/** The levels at which each slot shows a rank, with that rank. */
const levelled = (events: SkillEvent[]) =>
  skillOrderCells(events).map((row) => row.flatMap((rank, i) => (rank === null ? [] : [[i + 1, rank]])));

describe('skill order', () => {
  it('counts the ranks of each slot in level order', () => {
    expect(levelled([skill(1, 1), skill(2, 2), skill(3, 3), skill(1, 4), skill(1, 5), skill(4, 6)])).toEqual([
      [[1, 1], [4, 2], [5, 3]],
      [[2, 1]],
      [[3, 1]],
      [[6, 1]],
    ]);
  });

  it('lets the later of two level-ups at one level decide it', () => {
    expect(levelled([skill(1, 1), skill(2, 1)])).toEqual([[], [[1, 1]], [], []]);
  });

  it('hides levels above 18 and counts by level, not by event order', () => {
    expect(levelled([skill(2, 19), skill(2, 3), skill(2, 2), skill(3, 0)])).toEqual([[], [[2, 1], [3, 2]], [], []]);
  });

  it('gives four rows of eighteen cells without any level-up', () => {
    const cells = skillOrderCells([]);
    expect(cells).toHaveLength(4);
    expect(cells.every((row) => row.length === 18 && row.every((c) => c === null))).toBe(true);
  });
});

describe('champion abilities from the static data', () => {
  const spells = [{ id: 'AhriOrbofDeception' }, { id: 'AhriFoxFire' }, { id: 'AhriSeduce' }, { id: 'AhriTumble' }];

  it('takes the spell ids of the champion named, in slot order', () => {
    expect(parseChampionAbilities({ data: { Ahri: { spells } } }, 'Ahri')).toEqual({
      championKey: 'Ahri',
      spellIds: ['AhriOrbofDeception', 'AhriFoxFire', 'AhriSeduce', 'AhriTumble'],
    });
  });

  it.each<[string, unknown, string]>([
    ['a document without data', { type: 'champion' }, 'Ahri'],
    ['another champion only', { data: { Annie: { spells } } }, 'Ahri'],
    ['spells that are not a list', { data: { Ahri: { spells: {} } } }, 'Ahri'],
    ['a name that is an inherited member', { data: {} }, 'constructor'],
    ['a name that is the prototype key', JSON.parse('{"data":{}}'), '__proto__'],
    ['a document that is a list', [], 'Ahri'],
  ])('falls back to the name and the slot letters for %s', (_label, document, name) => {
    expect(parseChampionAbilities(document, name)).toEqual({
      championKey: name,
      spellIds: [`${name}Q`, `${name}W`, `${name}E`, `${name}R`],
    });
  });
});

describe('pings', () => {
  it('lists the fourteen counters once each and sums them', () => {
    const counts = Object.fromEntries(pingKinds.map((kind, i) => [kind.key, i + 1])) as Record<string, number>;
    expect(new Set(pingKinds.map((k) => k.key)).size).toBe(14);
    expect(pingTotal(counts as never)).toBe(105);
  });
});

describe('champion names in static-data paths', () => {
  it.each([
    ['Ahri', 'Ahri'],
    ['Nunu & Willump', 'Nunu%20%26%20Willump'],
    ['../../api/versions', '..%2F..%2Fapi%2Fversions'],
    ['a?b#c', 'a%3Fb%23c'],
  ])('%s stays one segment: %s', (name, segment) => {
    const cdn = 'https://ddragon.leagueoflegends.com/cdn/15.12.1';
    expect(championImageUrl('15.12.1', name)).toBe(`${cdn}/img/champion/${segment}.png`);
    expect(championDataUrl('15.12.1', name)).toBe(`${cdn}/data/en_US/champion/${segment}.json`);
  });
});

describe('build order of real players (the EUW1_5720153635 timeline)', () => {
  const timeline = matchTimelineFixture(MATCH_WITH_TIMELINE);
  const player = (prefix: string) => timeline.participants.find((p) => p.puuid.startsWith(prefix))!;

  it('drops undone purchases (the latest of their item), sales and destructions aside, and wards and potions', () => {
    // 1026 undone at 3:59 leaves 3145 alone at 4:00; the 3145 undone at 28:47 is the later one.
    expect(groups(player('E8riJUhFTJ').itemEvents)).toEqual([
      [2596, [1035, 2031]],
      [240_211, [3145]],
      [388_551, [1052]],
      [531_108, [1026]],
      [676_118, [3152, 2420]],
      [1_022_363, [3157]],
      [1_087_438, [3020]],
      [1_312_751, [1058]],
      [1_722_978, [3089, 1058]],
    ]);
    // A refillable potion undone before the start potions and the trinket: only the sword stays.
    expect(groups(player('x30XM7w5oW').itemEvents)[0]).toEqual([13_397, [1036]]);
  });

  it('never shows an ignored item, for any player', () => {
    for (const p of timeline.participants) {
      const items = computeBuildOrder(p.itemEvents).flatMap((g) => g.itemIds);
      expect(items.filter((id) => buildIgnoredItems.has(id))).toEqual([]);
      expect(items.length).toBeGreaterThan(0);
    }
  });
});
