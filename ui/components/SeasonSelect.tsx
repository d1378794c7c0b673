import { ALL_SEASONS, useSeasons } from '../data/seasons';
import { uniqueKeys } from '../lib/keys';

export interface SeasonSelectProps {
  /** "all" or a season code. */
  value: string;
  /** Receives the chosen option's value unchanged ("all" or a code). */
  onChange: (value: string) => void;
  includeAll?: boolean;
  className?: string;
  /** Written after the current season's label. */
  currentMark?: string;
}

/** The season drop-down of the player pages: "Toutes saisons", then the seasons in list order. */
export function SeasonSelect({
  value,
  onChange,
  includeAll = true,
  className = '',
  currentMark = ' · actuelle',
}: SeasonSelectProps) {
  const seasons = useSeasons();
  const keys = uniqueKeys(seasons.map((s) => s.code));
  return (
    <select
      value={value}
      onChange={(e) => onChange(e.target.value)}
      className={`px-3 py-1.5 bg-bg-3 border border-line-strong text-text mono text-sm focus:border-cyan outline-none ${className}`}
    >
      {includeAll && <option value={ALL_SEASONS}>Toutes saisons</option>}
      {seasons.map((s, i) => (
        <option key={keys[i]} value={s.code}>
          {s.isCurrent ? `${s.label}${currentMark}` : s.label}
        </option>
      ))}
    </select>
  );
}
