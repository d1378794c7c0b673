import { useEffect, useState } from 'react';
import { nativeApi } from '../../api/nativeApi';
import type { CoplayerMatch } from '../../api/types';
import { useSequenceGuard } from '../../hooks/useSequenceGuard';
import { MatchRow } from '../../components/MatchRow';
import { uniqueKeys } from '../../lib/keys';

export interface SharedMatchesPanelProps {
  rootPuuid: string | null;
  otherPuuid: string;
  otherDisplay: string;
  seasonCode: string | null;
}

/** The matches two players shared, each marked with the side the other player was on. */
export function SharedMatchesPanel({ rootPuuid, otherPuuid, otherDisplay, seasonCode }: SharedMatchesPanelProps) {
  const [matches, setMatches] = useState<CoplayerMatch[] | null>(null);
  // Loading from the first frame, so the empty-list text never shows before the first answer.
  const [loading, setLoading] = useState(rootPuuid !== null);
  const [error, setError] = useState<string | null>(null);
  const guard = useSequenceGuard(rootPuuid, otherPuuid, seasonCode);

  useEffect(() => {
    if (rootPuuid === null) return;
    const ticket = guard.begin('shared');
    setLoading(true);
    setError(null);
    nativeApi
      .getCoplayerMatches(rootPuuid, otherPuuid, seasonCode)
      .then(
        (answer) => {
          if (ticket.current()) setMatches(answer);
        },
        (err: unknown) => {
          if (ticket.current()) setError(String(err));
        },
      )
      .finally(() => {
        if (ticket.current()) setLoading(false);
      });
  }, [rootPuuid, otherPuuid, seasonCode, guard]);

  const note = 'text-xs px-[18px] py-3';
  if (loading) return <div className={`${note} text-dim`}>Chargement des matches partagés…</div>;
  if (error !== null) return <div className={`${note} loss-text wrap-anywhere`}>{error}</div>;
  if (matches === null || matches.length === 0) return <div className={`${note} text-faint`}>Aucun match partagé.</div>;

  const withCount = matches.filter((m) => m.playedWith).length;
  const keys = uniqueKeys(matches.map((m) => m.entry.matchId));
  return (
    <div className="px-[18px] py-3">
      <div className="eyebrow text-[10px] text-faint mb-2">
        {matches.length} matches avec {otherDisplay} · {withCount} avec · {matches.length - withCount} contre
      </div>
      <div className="flex flex-col gap-1">
        {matches.map((m, i) => (
          <div key={keys[i]} className="flex items-stretch gap-2">
            <span
              title={m.playedWith ? 'Même équipe' : 'Équipe adverse'}
              className={`eyebrow text-[9px] w-[60px] shrink-0 flex items-center justify-center border ${
                m.playedWith ? 'text-cyan border-cyan' : 'text-magenta border-magenta'
              }`}
            >
              {m.playedWith ? 'AVEC' : 'CONTRE'}
            </span>
            <div className="flex-1 min-w-0">
              <MatchRow match={m.entry} rootPuuid={rootPuuid} compact />
            </div>
          </div>
        ))}
      </div>
    </div>
  );
}
