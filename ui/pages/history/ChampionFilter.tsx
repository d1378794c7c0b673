import { useEffect, useRef, useState, type ReactNode } from 'react';
import { championImageUrl, useStaticDataVersion } from '../../data/staticData';
import { ALL_CHAMPIONS, type ChampionRecord } from '../../lib/history';
import { isWinningRate, winRate } from '../../lib/stats';

export interface ChampionFilterProps {
  /** "ALL" or a champion name. */
  value: string;
  onChange: (value: string) => void;
  /** The choices in menu order. */
  champions: readonly string[];
  stats: ReadonlyMap<string, ChampionRecord>;
}

function Rate({ record }: { record: ChampionRecord }) {
  const rate = winRate(record.wins, Math.max(1, record.games));
  return (
    <span className="mono text-[11px] text-dim">
      {record.games}G · <span className={isWinningRate(rate) ? 'text-cyan' : 'text-magenta'}>{Math.round(rate)}%</span>
    </span>
  );
}

function MenuRow({ selected, onClick, children }: { selected: boolean; onClick: () => void; children: ReactNode }) {
  return (
    <button
      type="button"
      role="option"
      aria-selected={selected}
      onClick={onClick}
      className={`w-full flex items-center gap-2 px-3 py-1.5 text-sm text-left cursor-pointer hover:bg-bg-3 ${selected ? 'text-cyan' : ''}`}
    >
      {children}
    </button>
  );
}

/** A drop-down of the window's champions with their games and win rates. */
export function ChampionFilter({ value, onChange, champions, stats }: ChampionFilterProps) {
  const [open, setOpen] = useState(false);
  const version = useStaticDataVersion();
  const root = useRef<HTMLDivElement | null>(null);

  useEffect(() => {
    if (!open) return;
    const close = (event: MouseEvent) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', close);
    return () => document.removeEventListener('mousedown', close);
  }, [open]);

  const allLabel = `Tous champions (${champions.length})`;
  const selected = value === ALL_CHAMPIONS ? undefined : stats.get(value);
  const choose = (next: string) => {
    onChange(next);
    setOpen(false);
  };

  return (
    <div ref={root} className="relative" data-testid="champion-filter">
      <button
        type="button"
        onClick={() => setOpen((o) => !o)}
        aria-expanded={open}
        className="min-w-[260px] flex items-center gap-2 px-3 py-1.5 bg-bg-3 border border-line-strong text-sm cursor-pointer hover:border-cyan"
      >
        {value !== ALL_CHAMPIONS && version !== null ? (
          <img src={championImageUrl(version, value)} alt="" width={18} height={18} className="w-[18px] h-[18px] border border-line" />
        ) : (
          <span className="w-[18px] h-[18px] inline-block" />
        )}
        <span className="flex-1 text-left">{value === ALL_CHAMPIONS ? allLabel : value}</span>
        {selected !== undefined && <Rate record={selected} />}
        <span className="text-dim">▾</span>
      </button>
      {open && (
        <div
          role="listbox"
          className="absolute left-0 top-full mt-1 z-20 min-w-[280px] max-h-[384px] overflow-y-auto bg-bg-2 border border-line-strong"
        >
          <MenuRow selected={value === ALL_CHAMPIONS} onClick={() => choose(ALL_CHAMPIONS)}>
            {allLabel}
          </MenuRow>
          {champions.map((name) => (
            <MenuRow key={name} selected={value === name} onClick={() => choose(name)}>
              {version !== null && (
                <img src={championImageUrl(version, name)} alt="" width={18} height={18} loading="lazy" className="w-[18px] h-[18px]" />
              )}
              <span className="flex-1">{name}</span>
              <Rate record={stats.get(name) ?? { games: 0, wins: 0 }} />
            </MenuRow>
          ))}
        </div>
      )}
    </div>
  );
}
