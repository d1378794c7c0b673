import { useEffect, useState } from 'react';
import type { PlayerProfile } from './types';
import { nativeApi } from './nativeApi';
import { useSequenceGuard } from './useSequenceGuard';

export interface PlayerList<T> {
  /** The profile of the last load; kept when the list then failed. */
  profile: PlayerProfile | null;
  /** The last list received; the previous one stays while a new load runs. */
  list: T[];
  loading: boolean;
  error: string | null;
}

/**
 * The profile of the address's player for the season, then one list of that player's statistics.
 * Loads at mount and again when the player or the season changes; answers that belong to an
 * address the page has left are dropped.
 */
export function usePlayerList<T>(
  gameName: string,
  tagLine: string,
  seasonCode: string | null,
  fetchList: (puuid: string, seasonCode: string | null) => Promise<T[]>,
): PlayerList<T> {
  const [profile, setProfile] = useState<PlayerProfile | null>(null);
  const [list, setList] = useState<T[]>([]);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const guard = useSequenceGuard(gameName, tagLine, seasonCode);

  useEffect(() => {
    if (!gameName || !tagLine) return;
    const ticket = guard.begin('list');
    setLoading(true);
    setError(null);
    (async () => {
      try {
        const answer = await nativeApi.getProfileByRiotId(`${gameName}#${tagLine}`, seasonCode);
        if (!ticket.current()) return;
        setProfile(answer);
        const received = await fetchList(answer.puuid, seasonCode);
        if (ticket.current()) setList(received);
      } catch (err) {
        if (ticket.current()) setError(String(err));
      }
      if (ticket.current()) setLoading(false);
    })();
    // The list asked for is fixed per page; the load follows the address only.
  }, [gameName, tagLine, seasonCode, guard]);

  return { profile, list, loading, error };
}
