import { sameRiotId } from './riotId';

// What a page loaded belongs to one player. Pages keep it with the player it was loaded for and
// read it back for the player the address names now: a reload of the same player (a season
// change, a refresh) finds it and keeps it drawn; an address that names another player finds
// nothing, so the page shows its loading view rather than the previous player under the new name.

/** What names a player: the Riot ID an address gives ("gameName#tagLine"), and its puuid. */
export interface PlayerRef {
  riotId?: string | null;
  puuid?: string | null;
}

/** A value with the player it was loaded for, or the action with the player it was started for. */
export interface Held<T> {
  value: T;
  owner: PlayerRef;
}

export function hold<T>(value: T, owner: PlayerRef): Held<T> {
  return { value, owner };
}

/**
 * Whether two references name the same player: the same Riot ID, or the same puuid (an address
 * whose `puuid` key names the player of a stale Riot ID, while its rename is being recovered).
 */
export function samePlayer(a: PlayerRef, b: PlayerRef): boolean {
  return (!!a.riotId && !!b.riotId && sameRiotId(a.riotId, b.riotId)) || (!!a.puuid && a.puuid === b.puuid);
}

/** The held value while `address` names the player it belongs to; null otherwise. */
export function heldFor<T>(held: Held<T> | null, address: PlayerRef): T | null {
  return held !== null && samePlayer(held.owner, address) ? held.value : null;
}
