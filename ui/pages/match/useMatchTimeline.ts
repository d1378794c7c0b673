import { useEffect, useState } from 'react';
import { nativeApi } from '../../api/nativeApi';
import type { MatchTimeline } from '../../api/types';

// Timelines are fetched from Riot and never change: one request per match for the life of the
// loaded page, shared by every tab. A failed request stays in the in-flight table, so later users
// get the same failure without asking Riot again before a reload.
const finished = new Map<string, MatchTimeline>();
const inFlight = new Map<string, Promise<MatchTimeline>>();

function request(matchId: string): Promise<MatchTimeline> {
  let pending = inFlight.get(matchId);
  if (pending === undefined) {
    pending = nativeApi.getMatchTimeline(matchId).then((timeline) => {
      finished.set(matchId, timeline);
      inFlight.delete(matchId);
      return timeline;
    });
    inFlight.set(matchId, pending);
  }
  return pending;
}

export interface MatchTimelineState {
  data: MatchTimeline | null;
  loading: boolean;
  error: string | null;
}

const IDLE: MatchTimelineState = { data: null, loading: false, error: null };

export function useMatchTimeline(matchId: string | null | undefined): MatchTimelineState {
  const [state, setState] = useState<MatchTimelineState>(() => ({
    ...IDLE,
    data: matchId ? (finished.get(matchId) ?? null) : null,
  }));

  useEffect(() => {
    if (!matchId) {
      setState(IDLE);
      return;
    }
    const done = finished.get(matchId);
    if (done !== undefined) {
      setState({ data: done, loading: false, error: null });
      return;
    }
    // Another match's timeline is not shown while this one loads.
    setState({ data: null, loading: true, error: null });
    let current = true;
    request(matchId).then(
      (timeline) => {
        if (current) setState({ data: timeline, loading: false, error: null });
      },
      (err: unknown) => {
        if (current) setState({ data: null, loading: false, error: String(err) });
      },
    );
    return () => {
      current = false;
    };
  }, [matchId]);

  return state;
}
