import type { ReactNode } from 'react';
import type { MatchHistoryEntry } from '../../api/types';
import { MatchRow } from '../../components/MatchRow';
import { parseIsoDate } from '../../lib/calendar';
import { dayRateTone, formatPlayTime, groupByDay, type DayGroup } from '../../lib/history';
import { uniqueKeys } from '../../lib/keys';
import { winRate } from '../../lib/stats';

const dayTitle = new Intl.DateTimeFormat('fr-FR', { weekday: 'long', day: '2-digit', month: 'long', year: 'numeric' });

const TONE_CLASS = { cyan: 'text-cyan', magenta: 'text-magenta' } as const;

function DayGroupHeader({ group }: { group: DayGroup }) {
  const games = group.matches.length;
  const date = parseIsoDate(group.day);
  const tone = dayRateTone(group.wins, games);
  return (
    <div className="flex items-center gap-2 mb-1.5" data-day={group.day}>
      <span className="display-cond text-[14px]">{date === null ? group.day : dayTitle.format(date).toUpperCase()}</span>
      <span className="text-faint">·</span>
      <span className="mono text-[11px] text-dim">
        {games} games · {group.wins}W {games - group.wins}L ·{' '}
        <span className={tone === null ? undefined : TONE_CLASS[tone]}>{Math.round(winRate(group.wins, games))}%</span>
      </span>
      <span className="text-faint">·</span>
      <span className="mono text-[11px] text-dim">{formatPlayTime(group.seconds)}</span>
      <span className="flex-1 h-px bg-line" />
    </div>
  );
}

export interface DayGroupedMatchListProps {
  matches: readonly MatchHistoryEntry[];
  rootPuuid: string | null;
  /** Drawn under the empty tile's text. */
  emptyHint?: ReactNode;
}

/** The shown games under one header per local day, newest day first. */
export function DayGroupedMatchList({ matches, rootPuuid, emptyHint }: DayGroupedMatchListProps) {
  if (matches.length === 0) {
    return (
      <div className="tile px-6 py-10 flex flex-col items-center gap-2 text-center" data-testid="history-empty">
        <div className="display text-[36px] text-dim">NO GAMES.</div>
        <div className="mono text-xs text-faint">Aucune game pour la sélection actuelle.</div>
        {emptyHint}
      </div>
    );
  }
  const groups = groupByDay(matches);
  return (
    <div className="flex flex-col gap-3">
      {groups.map((group) => {
        const keys = uniqueKeys(group.matches.map((m) => m.matchId));
        return (
          <div key={group.day} data-testid="day-group">
            <DayGroupHeader group={group} />
            <div className="flex flex-col gap-1">
              {group.matches.map((match, i) => (
                <MatchRow key={keys[i]} match={match} rootPuuid={rootPuuid} />
              ))}
            </div>
          </div>
        );
      })}
    </div>
  );
}
