import { useEffect, useState } from 'react';
import { heldFor, hold, type Held } from '../lib/heldData';
import type { PlayerProfile } from '../api/types';
import { nativeApi } from '../api/nativeApi';
import { useAddressRiotId } from './useAddressRiotId';
import { useSequenceGuard } from './useSequenceGuard';

export interface PlayerList<T> {
  /** The profile of the last load; kept when the list then failed. */
  profile: PlayerProfile | null;
  /** The last list received for this player; the previous one stays while a new season loads. */
  list: readonly T[];
  /** The season `list` was loaded for; the address's season while no list is held. */
  listSeasonCode: string | null;
  loading: boolean;
  error: string | null;
}

const NOTHING: readonly never[] = [];

/**
 * The profile of the address's player for the season, then one list of that player's statistics.
 * Loads at mount and again when the player or the season changes; answers that belong to an
 * address the page has left are dropped, and what was loaded for one player is never returned
 * for another.
 */
export function usePlayerList<T>(
  gameName: string,
  tagLine: string,
  seasonCode: string | null,
  fetchList: (puuid: string, seasonCode: string | null) => Promise<T[]>,
): PlayerList<T> {
  const [profile, setProfile] = useState<Held<PlayerProfile> | null>(null);
  const [list, setList] = useState<Held<{ items: readonly T[]; seasonCode: string | null }> | null>(null);
  // Whether a load is running; unknown (so loading) until one starts for this player.
  const [load, setLoad] = useState<Held<boolean> | null>(null);
  const [error, setError] = useState<Held<string> | null>(null);
  const riotId = useAddressRiotId(gameName, tagLine);
  const guard = useSequenceGuard(riotId, seasonCode);

  const named = gameName !== '' && tagLine !== '';
  useEffect(() => {
    if (!named) return;
    const ticket = guard.begin('list');
    const owner = { riotId };
    setLoad(hold(true, owner));
    setError(null);
    (async () => {
      try {
        const answer = await nativeApi.getProfileByRiotId(riotId, seasonCode);
        if (!ticket.current()) return;
        setProfile(hold(answer, owner));
        const received = await fetchList(answer.puuid, seasonCode);
        if (ticket.current()) setList(hold({ items: received, seasonCode }, owner));
      } catch (err) {
        if (ticket.current()) setError(hold(String(err), owner));
      }
      if (ticket.current()) setLoad(hold(false, owner));
    })();
    // The list asked for is fixed per page; the load follows the address only.
  }, [named, riotId, seasonCode, guard]);

  const address = { riotId };
  const held = heldFor(list, address);
  return {
    profile: heldFor(profile, address),
    list: held?.items ?? NOTHING,
    listSeasonCode: held === null ? seasonCode : held.seasonCode,
    loading: heldFor(load, address) ?? true,
    error: heldFor(error, address),
  };
}
