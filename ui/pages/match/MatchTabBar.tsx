import { MATCH_TABS, type MatchTabKey } from './matchFrame';

export interface MatchTabBarProps {
  active: MatchTabKey;
  onSelect: (key: MatchTabKey) => void;
}

export function MatchTabBar({ active, onSelect }: MatchTabBarProps) {
  return (
    <div className="flex px-8 border-b border-line-strong" role="tablist">
      {MATCH_TABS.map(({ key, label }) => {
        const selected = key === active;
        return (
          <button
            key={key}
            type="button"
            role="tab"
            aria-selected={selected}
            data-tab={key}
            onClick={() => onSelect(key)}
            className={`px-3.5 py-3 text-xs font-bold tracking-[0.1em] cursor-pointer border-b-[3px] ${
              selected ? 'text-text border-cyan' : 'text-dim border-transparent hover:text-text'
            }`}
          >
            {label}
          </button>
        );
      })}
    </div>
  );
}
