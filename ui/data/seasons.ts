import { useCallback, useEffect, useState } from 'react';
import { useSearchParams } from 'react-router';
import { nativeApi } from '../api/nativeApi';
import type { Season } from '../api/types';

/** Stands for all seasons in the `season` query key and in season selectors. */
export const ALL_SEASONS = 'all';

// One season list per page load, shared by every component; a failure is not retried.
let cachedSeasons: Season[] | null = null;
let pendingSeasons: Promise<Season[]> | null = null;

/** The current season's code, once the season list has arrived; null before or without one. */
export function currentSeasonCode(): string | null {
  return cachedSeasons?.find((season) => season.isCurrent)?.code ?? null;
}

export function useSeasons(): Season[] {
  return useSeasonList().seasons;
}

/** The season list, with the error of its read when it failed (null otherwise). */
export function useSeasonList(): { seasons: Season[]; error: string | null } {
  const [seasons, setSeasons] = useState<Season[]>(() => cachedSeasons ?? []);
  const [error, setError] = useState<string | null>(null);
  useEffect(() => {
    if (cachedSeasons) return;
    let cancelled = false;
    pendingSeasons ??= nativeApi.getSeasons().then((list) => {
      cachedSeasons = list;
      return list;
    });
    pendingSeasons.then(
      (list) => {
        if (!cancelled) setSeasons(list);
      },
      (err: unknown) => {
        if (!cancelled) setError(String(err));
      },
    );
    return () => {
      cancelled = true;
    };
  }, []);
  return { seasons, error };
}

export interface SeasonParam {
  seasonCode: string | null;
  setSeasonCode: (code: string | null) => void;
  selectorValue: string;
}

export function useSeasonParam(): SeasonParam {
  const [params, setParams] = useSearchParams();
  const raw = params.get('season');
  const seasonCode = raw === null || raw === '' || raw === ALL_SEASONS ? null : raw;
  const setSeasonCode = useCallback(
    (code: string | null) => {
      setParams(
        (current) => {
          const next = new URLSearchParams(current);
          if (code) next.set('season', code);
          else next.delete('season');
          return next;
        },
        { replace: true },
      );
    },
    [setParams],
  );
  return { seasonCode, setSeasonCode, selectorValue: seasonCode ?? ALL_SEASONS };
}
