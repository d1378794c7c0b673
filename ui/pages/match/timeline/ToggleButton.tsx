import type { ReactNode } from 'react';

export interface ToggleButtonProps {
  chosen: boolean;
  onClick: () => void;
  /** The larger look of the timeline's sub-tab buttons. */
  large?: boolean;
  children: ReactNode;
}

/** A choice button: cyan and tinted when chosen, faint on the panel colour otherwise. */
export function ToggleButton({ chosen, onClick, large = false, children }: ToggleButtonProps) {
  const idle = large ? 'var(--color-line-strong)' : 'var(--color-line)';
  return (
    <button
      type="button"
      aria-pressed={chosen}
      onClick={onClick}
      className={`eyebrow border border-solid cursor-pointer ${chosen ? 'text-cyan' : 'text-faint hover:text-text'}`}
      style={{
        fontSize: large ? 11 : 10,
        padding: large ? '6px 14px' : '4px 10px',
        borderColor: chosen ? 'var(--color-cyan)' : idle,
        background: chosen ? 'rgba(0,217,255,0.08)' : 'var(--color-bg-2)',
      }}
    >
      {children}
    </button>
  );
}
