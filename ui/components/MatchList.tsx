import type { MatchHistoryEntry } from '../api/types';
import { uniqueKeys } from '../lib/keys';
import { MatchRow } from './MatchRow';

export interface MatchListProps {
  matches: readonly MatchHistoryEntry[];
  rootPuuid?: string | null | undefined;
}

/** The rows in the given order, or the empty state. */
export function MatchList({ matches, rootPuuid }: MatchListProps) {
  if (matches.length === 0) {
    return (
      <div className="tile px-6 py-10 flex flex-col items-center gap-2 text-center">
        <div className="display text-[48px] text-dim">NO MATCHES YET.</div>
        <div className="mono text-xs text-faint">Lance un crawl pour indexer tes parties.</div>
      </div>
    );
  }
  const keys = uniqueKeys(matches.map((m) => m.matchId));
  return (
    <div className="flex flex-col gap-1">
      {matches.map((match, i) => (
        <MatchRow key={keys[i]} match={match} rootPuuid={rootPuuid} />
      ))}
    </div>
  );
}
