// The overview tab's figures: best-of choices, the MVP score, number labels and the dragon badges.
import type { ParticipantDetail, TeamDetail, TimelineEvent } from '../../../api/types';
import { formatFixed, formatFrench, NO_VALUE } from '../../../lib/numbers';
import { kda } from '../../../lib/stats';

/** The first element with the greatest key: a later one wins only when strictly greater. */
export function pickBest<T>(list: readonly T[], key: (item: T) => number): T | null {
  let best: T | null = null;
  let bestValue = 0;
  for (const item of list) {
    const value = key(item);
    if (best === null || value > bestValue) {
      best = item;
      bestValue = value;
    }
  }
  return best;
}

export const kdaRatio = (p: ParticipantDetail) => kda(p.kills, p.deaths, p.assists);

/** Kill participation (a fraction, 0 without team kills) × damage to champions + KDA × 1000. */
export function mvpScore(p: ParticipantDetail): number {
  const participation = p.teamKills > 0 ? (p.kills + p.assists) / p.teamKills : 0;
  return participation * p.totalDamageDealtToChampions + kdaRatio(p) * 1000;
}

/** "12.3k" from 10000 upwards, else the French digit grouping. */
export function formatStatNumber(value: number): string {
  return value >= 10000 ? `${formatFixed(value / 1000, 1)}k` : formatFrench(value);
}

const MULTI_KILLS: ReadonlyMap<number, string> = new Map([
  [2, 'DOUBLE'],
  [3, 'TRIPLE'],
  [4, 'QUADRA'],
  [5, 'PENTA'],
]);

export function multiKillLabel(count: number): string {
  if (count === 0 || count === 1) return NO_VALUE;
  return MULTI_KILLS.get(count) ?? `×${count}`;
}

const isDragonKill = (e: TimelineEvent) => e.kind === 'ELITE_MONSTER_KILL' && e.monsterType === 'DRAGON';
const isElder = (e: TimelineEvent) => e.monsterSubType === 'ELDER_DRAGON';

export function countElderKills(events: readonly TimelineEvent[] | null, teamId: number): number {
  if (events === null) return 0;
  return events.filter((e) => isDragonKill(e) && isElder(e) && e.killerTeamId === teamId).length;
}

const SOUL_NAMES: ReadonlyMap<string, string> = new Map([
  ['FIRE_DRAGON', 'Infernal'],
  ['AIR_DRAGON', 'Cloud'],
  ['EARTH_DRAGON', 'Mountain'],
  ['WATER_DRAGON', 'Ocean'],
  ['CHEMTECH_DRAGON', 'Chemtech'],
  ['HEXTECH_DRAGON', 'Hextech'],
]);

/** The soul of the team's fourth non-elder dragon; "Soul" for a subtype outside the table. */
export function dragonSoul(events: readonly TimelineEvent[] | null, teamId: number): string | null {
  if (events === null) return null;
  const drakes = events.filter((e) => isDragonKill(e) && !isElder(e) && e.killerTeamId === teamId);
  const fourth = drakes[3];
  if (fourth === undefined) return null;
  return (fourth.monsterSubType !== null && SOUL_NAMES.get(fourth.monsterSubType)) || 'Soul';
}

/** "OCEAN SOUL · + 2× ELDER"; empty without soul and elder. */
export function dragonBadge(elderKills: number, soul: string | null): string {
  const parts: string[] = [];
  if (soul !== null) parts.push(`${soul.toUpperCase()} SOUL`);
  if (elderKills === 1) parts.push('+ ELDER');
  else if (elderKills > 1) parts.push(`+ ${elderKills}× ELDER`);
  return parts.join(' · ');
}

export function kaynFormLabel(championName: string, championTransform: number): 'SLAYER' | 'RHAAST' | null {
  if (championName !== 'Kayn') return null;
  if (championTransform === 1) return 'SLAYER';
  if (championTransform === 2) return 'RHAAST';
  return null;
}

export interface MultiKillBadge {
  label: 'PENTA' | 'QUADRA' | 'TRIPLE';
  count: number;
}

/** The largest multi-kill of three or more the player made; double kills never show. */
export function multiKillBadge(p: ParticipantDetail): MultiKillBadge | null {
  if (p.pentaKills > 0) return { label: 'PENTA', count: p.pentaKills };
  if (p.quadraKills > 0) return { label: 'QUADRA', count: p.quadraKills };
  if (p.tripleKills > 0) return { label: 'TRIPLE', count: p.tripleKills };
  return null;
}

/** Every player, in team order and then list order. */
export const allPlayers = (teams: readonly TeamDetail[]) => teams.flatMap((t) => t.participants);

/** The MVP: among the winners, or among everyone when nobody won. */
export function pickMvp(teams: readonly TeamDetail[]): ParticipantDetail | null {
  const players = allPlayers(teams);
  const winners = players.filter((p) => p.win);
  return pickBest(winners.length > 0 ? winners : players, mvpScore);
}
