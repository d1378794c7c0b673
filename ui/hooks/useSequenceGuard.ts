import { useLayoutEffect, useRef } from 'react';

/** Taken when a request starts; tells, when its answer arrives, whether the answer may be used. */
export interface Ticket {
  current(): boolean;
}

export interface SequenceGuard {
  /**
   * Starts a request on a channel ("profile", "sections", ...). Its ticket stays current while the
   * component is mounted, its key has not changed since, and no later request began on the channel.
   */
  begin(channel: string): Ticket;
}

interface GuardState {
  epoch: number;
  mounted: boolean;
  latest: Map<string, number>;
  counter: number;
}

/**
 * Drops answers that arrive too late. Commands run concurrently on the native side, so answers come
 * back in any order: an answer for a player, season or puuid that the page no longer shows, or one
 * overtaken by a newer request of the same kind, must not be drawn or acted on. `key` is what the
 * answers belong to, e.g. the address's player and season.
 */
export function useSequenceGuard(...key: readonly unknown[]): SequenceGuard {
  const state = useRef<GuardState>({ epoch: 0, mounted: false, latest: new Map(), counter: 0 });
  const keyText = JSON.stringify(key);

  // Committed before the effects that start requests run, so their tickets carry the new epoch.
  useLayoutEffect(() => {
    const s = state.current;
    s.epoch += 1;
    s.mounted = true;
    return () => {
      s.mounted = false;
    };
  }, [keyText]);

  const guard = useRef<SequenceGuard | null>(null);
  guard.current ??= {
    begin(channel) {
      const s = state.current;
      const epoch = s.epoch;
      const n = ++s.counter;
      s.latest.set(channel, n);
      return { current: () => s.mounted && s.epoch === epoch && s.latest.get(channel) === n };
    },
  };
  return guard.current;
}
