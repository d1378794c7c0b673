import { useMemo } from 'react';
import type { DailyPlay, Season } from '../../api/types';
import { SeasonSelect } from '../../components/SeasonSelect';
import { ActivityCalendar } from './ActivityCalendar';

export type CompareAccent = 'cyan' | 'amber';

const ACCENT_TEXT: Record<CompareAccent, string> = { cyan: 'text-cyan', amber: 'text-amber' };

export interface SeasonComparePanelProps {
  accent: CompareAccent;
  selectedCode: string;
  onSelect: (code: string) => void;
  seasons: readonly Season[];
  daily: readonly DailyPlay[] | null;
  season: Season | undefined;
}

/** One side of the season comparison: a season chooser over that season's calendar. */
export function SeasonComparePanel({ accent, selectedCode, onSelect, seasons, daily, season }: SeasonComparePanelProps) {
  // A running season ends when its calendar is first drawn.
  const endAt = useMemo(() => season?.endAt ?? Date.now(), [season]);
  return (
    <div className="flex-1 min-w-0" data-compare={accent}>
      <div className="flex items-center gap-3 mb-3">
        <span className={`eyebrow ${ACCENT_TEXT[accent]}`}>SAISON</span>
        {seasons.length > 0 && <SeasonSelect value={selectedCode} onChange={onSelect} includeAll={false} currentMark="" />}
      </div>
      {daily !== null && season !== undefined ? (
        <ActivityCalendar daily={daily} startAt={season.startAt} endAt={endAt} />
      ) : (
        <div className="tile p-6 mono text-sm text-dim">Chargement…</div>
      )}
    </div>
  );
}
