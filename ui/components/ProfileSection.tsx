import type { ReactNode } from 'react';
import { Link } from 'react-router';

export interface ProfileSectionProps {
  id: string;
  title: string;
  kicker?: ReactNode;
  rightLabel?: string;
  rightTo?: string;
  /** Controls drawn at the right of the title line. */
  aside?: ReactNode;
  children: ReactNode;
}

/** A numbered section of a player's page: its header line, then its content. */
export function ProfileSection({ id, title, kicker, rightLabel, rightTo, aside, children }: ProfileSectionProps) {
  const right = rightLabel === undefined ? null : `${rightLabel.toUpperCase()} →`;
  return (
    <section className="mt-12" data-section={id}>
      <header className="flex items-baseline gap-3 mb-4">
        <span className="mono text-xs text-cyan">{id}</span>
        <h2 className="display-cond text-[28px] m-0 uppercase">{title}</h2>
        {kicker !== undefined && <span className="eyebrow">// {kicker}</span>}
        <span className="flex-1" />
        {aside}
        {right !== null &&
          (rightTo === undefined ? (
            <span className="eyebrow-cyan">{right}</span>
          ) : (
            <Link to={rightTo} className="eyebrow-cyan hover:underline">
              {right}
            </Link>
          ))}
      </header>
      {children}
    </section>
  );
}
