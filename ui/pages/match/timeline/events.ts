// Rules of the timeline's event list and minimap: keys, sides, names, filters and titles.
import type { ParticipantDetail, TeamDetail, TimelineEvent } from '../../../api/types';
import { uniqueKeys } from '../../../lib/keys';
import { formatGameClock } from '../../../lib/time';

export const BLUE_TEAM = 100;
export const RED_TEAM = 200;

export const CYAN = 'var(--color-cyan)';
export const MAGENTA = 'var(--color-magenta)';
export const AMBER = 'var(--color-amber)';

/** Blue side cyan, red side magenta, anything else (or no side) amber. */
export function teamColour(team: number | null): string {
  if (team === BLUE_TEAM) return CYAN;
  if (team === RED_TEAM) return MAGENTA;
  return AMBER;
}

export type PlayerMap = ReadonlyMap<string, ParticipantDetail>;

/** Every team's participants, in team order and then list order. */
export function matchPlayers(teams: readonly TeamDetail[]): ParticipantDetail[] {
  return teams.flatMap((team) => team.participants);
}

export function playerMap(players: readonly ParticipantDetail[]): PlayerMap {
  const map = new Map<string, ParticipantDetail>();
  for (const player of players) if (!map.has(player.puuid)) map.set(player.puuid, player);
  return map;
}

/** A copy of a set of puuids with `puuid` added, or taken out when it was there. */
export function toggled(set: ReadonlySet<string>, puuid: string): Set<string> {
  const next = new Set(set);
  if (!next.delete(puuid)) next.add(puuid);
  return next;
}

export function lookupPlayer(byPuuid: PlayerMap, puuid: string | null): ParticipantDetail | undefined {
  return puuid === null ? undefined : byPuuid.get(puuid);
}

/** Names an event in the list, the hover and the row registry; equal events share one key. */
export function timelineEventKey(event: TimelineEvent): string {
  return [
    event.kind,
    event.timestampMs,
    event.killerPuuid ?? '',
    event.victimPuuid ?? '',
    event.positionX ?? 0,
    event.positionY ?? 0,
  ].join('|');
}

export interface KeyedEvent {
  event: TimelineEvent;
  /** The event's key: equal events share it. */
  key: string;
  /** Unique in the list, for React. */
  reactKey: string;
}

export function keyedEvents(events: readonly TimelineEvent[]): KeyedEvent[] {
  const keys = events.map(timelineEventKey);
  const reactKeys = uniqueKeys(keys);
  return events.map((event, i) => ({ event, key: keys[i] ?? '', reactKey: reactKeys[i] ?? '' }));
}

/** The side a list row is coloured by: the killer's, else the event's own fields. */
export function rowTeam(event: TimelineEvent, byPuuid: PlayerMap): number | null {
  const killer = lookupPlayer(byPuuid, event.killerPuuid);
  if (killer !== undefined) return killer.teamId;
  return event.killerTeamId ?? event.teamId ?? null;
}

/** The side a map marker is coloured by. */
export function markerTeam(event: TimelineEvent, byPuuid: PlayerMap): number | null {
  if (event.kind === 'CHAMPION_KILL') return lookupPlayer(byPuuid, event.killerPuuid)?.teamId ?? null;
  return event.killerTeamId;
}

export type KindFilter = 'kills' | 'objectives' | 'all';

export const KIND_FILTERS: readonly { key: KindFilter; label: string }[] = [
  { key: 'kills', label: 'Kills' },
  { key: 'objectives', label: 'Objectifs' },
  { key: 'all', label: 'Tous' },
];

/** Whether an event of `kind` passes the kind filter; an unknown filter passes nothing. */
export function passesKind(kind: string, filter: string): boolean {
  switch (filter) {
    case 'kills':
      return kind === 'CHAMPION_KILL';
    case 'objectives':
      return kind === 'ELITE_MONSTER_KILL' || kind === 'BUILDING_KILL';
    case 'all':
      return true;
    default:
      return false;
  }
}

function involves(event: TimelineEvent, selected: ReadonlySet<string>): boolean {
  return (
    (event.killerPuuid !== null && selected.has(event.killerPuuid)) ||
    (event.victimPuuid !== null && selected.has(event.victimPuuid)) ||
    event.assistPuuids.some((puuid) => selected.has(puuid))
  );
}

/** The events, in their order, that pass the kind filter and the player selection. */
export function filterEvents(
  events: readonly TimelineEvent[],
  filter: KindFilter,
  selected: ReadonlySet<string>,
): TimelineEvent[] {
  return events.filter((e) => passesKind(e.kind, filter) && (selected.size === 0 || involves(e, selected)));
}

const DRAGON_NAMES: ReadonlyMap<string, readonly [string, string]> = new Map([
  ['FIRE_DRAGON', ['Drake infernal', 'DRAGON INFERNAL']],
  ['AIR_DRAGON', ['Drake des nuages', 'DRAGON DES NUAGES']],
  ['EARTH_DRAGON', ['Drake des montagnes', 'DRAGON DES MONTAGNES']],
  ['WATER_DRAGON', ['Drake des océans', 'DRAGON DES OCÉANS']],
  ['CHEMTECH_DRAGON', ['Drake chimtech', 'DRAGON CHIMTECH']],
  ['HEXTECH_DRAGON', ['Drake hextech', 'DRAGON HEXTECH']],
  ['ELDER_DRAGON', ['Dragon ancien', 'DRAGON ANCIEN']],
]);

const MONSTER_NAMES: ReadonlyMap<string, readonly [string, string]> = new Map([
  ['BARON_NASHOR', ['Baron Nashor', 'BARON NASHOR']],
  ['RIFTHERALD', ['Hérault', 'HÉRAULT']],
  ['HORDE', ['Voidgrub', 'VOIDGRUB']],
  ['ATAKHAN', ['Atakhan', 'ATAKHAN']],
]);

function monsterNames(monsterType: string | null, monsterSubType: string | null): readonly [string, string] {
  if (monsterType === null) return ['Monstre', 'MONSTRE'];
  if (monsterType === 'DRAGON') {
    return (monsterSubType === null ? undefined : DRAGON_NAMES.get(monsterSubType)) ?? ['Drake', 'DRAGON'];
  }
  return MONSTER_NAMES.get(monsterType) ?? [monsterType, monsterType];
}

export const monsterName = (monsterType: string | null, monsterSubType: string | null) =>
  monsterNames(monsterType, monsterSubType)[0];

export const monsterNameCaps = (monsterType: string | null, monsterSubType: string | null) =>
  monsterNames(monsterType, monsterSubType)[1];

const TOWER_NAMES: ReadonlyMap<string, readonly [string, string]> = new Map([
  ['OUTER_TURRET', ['Tour extérieure', 'TOUR EXTÉRIEURE']],
  ['INNER_TURRET', ['Tour intérieure', 'TOUR INTÉRIEURE']],
  ['BASE_TURRET', ['Tour de base', 'TOUR DE BASE']],
  ['NEXUS_TURRET', ['Tour nexus', 'TOUR NEXUS']],
]);

function buildingNames(buildingType: string | null, towerType: string | null): readonly [string, string] {
  if (buildingType === 'INHIBITOR_BUILDING') return ['Inhibiteur', 'INHIBITEUR'];
  return (towerType === null ? undefined : TOWER_NAMES.get(towerType)) ?? ['Structure', 'STRUCTURE'];
}

export const buildingName = (buildingType: string | null, towerType: string | null) =>
  buildingNames(buildingType, towerType)[0];

export const buildingNameCaps = (buildingType: string | null, towerType: string | null) =>
  buildingNames(buildingType, towerType)[1];

const LANE_NAMES: ReadonlyMap<string, string> = new Map([
  ['TOP_LANE', 'Top'],
  ['MID_LANE', 'Mid'],
  ['BOT_LANE', 'Bot'],
]);

export const laneName = (laneType: string | null) => (laneType === null ? undefined : LANE_NAMES.get(laneType)) ?? '—';

/** A player as the list names them: the Riot name, else "?". */
export function listName(player: ParticipantDetail | undefined): string {
  return player?.gameName ?? '?';
}

/** A player as the map titles name them: the Riot name, else the champion, else "?". */
function titleName(player: ParticipantDetail | undefined): string {
  return player?.gameName ?? player?.championName ?? '?';
}

/** The assisters' names for a row's hover title. */
export function assistNames(event: TimelineEvent, byPuuid: PlayerMap): string {
  return event.assistPuuids.map((puuid) => listName(byPuuid.get(puuid))).join(', ');
}

/** The native hover title of a map marker. */
export function markerTitle(event: TimelineEvent, byPuuid: PlayerMap): string {
  const t = formatGameClock(event.timestampMs);
  const killer = titleName(lookupPlayer(byPuuid, event.killerPuuid));
  switch (event.kind) {
    case 'CHAMPION_KILL': {
      const victim = titleName(lookupPlayer(byPuuid, event.victimPuuid));
      const n = event.assistPuuids.length;
      return `${t} — ${killer} kill ${victim}${n >= 1 ? ` (+${n} assist)` : ''}`;
    }
    case 'ELITE_MONSTER_KILL':
      return `${t} — ${monsterName(event.monsterType, event.monsterSubType)} pris par ${killer}`;
    case 'BUILDING_KILL':
      return `${t} — ${buildingName(event.buildingType, event.towerType)} (${laneName(event.laneType)}) détruite par ${killer}`;
    default:
      return t;
  }
}

/** Where the minimap draws a point: the game's y axis points up, the drawing's down. */
export const MAP_SIZE = 14882;

export function mapPoint(event: TimelineEvent): { x: number; y: number } | null {
  if (event.positionX === null || event.positionY === null) return null;
  return { x: event.positionX, y: MAP_SIZE - event.positionY };
}
