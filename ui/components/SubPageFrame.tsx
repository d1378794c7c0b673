import type { ReactNode } from 'react';
import { Link } from 'react-router';
import { profilePathWithSeason } from '../lib/playerLinks';
import { ProfileNav } from './ProfileNav';

/** A player sub-page's load state drawn in place of the page: the error text, or "chargement…". */
export function SubPageStatus({ error }: { error: string | null }) {
  return error !== null ? (
    <div className="max-w-[72rem] mx-auto px-8 py-12 loss-text mono text-sm wrap-anywhere">{error}</div>
  ) : (
    <div className="max-w-[72rem] mx-auto px-8 py-12 text-dim">chargement…</div>
  );
}

export interface SubPageProps {
  gameName: string;
  tagLine: string;
  /** The season selector's value, carried back to the player page. */
  selectorValue: string;
  title: string;
  /** One line about what the page lists. */
  summary: ReactNode;
  /** Drawn at the right of the header: the page's own controls. */
  controls: ReactNode;
  children: ReactNode;
}

/** A player sub-page: the profile bar, the way back to the player page, the title, then the body. */
export function SubPage({ gameName, tagLine, selectorValue, title, summary, controls, children }: SubPageProps) {
  return (
    <>
      <ProfileNav gameName={gameName} tagLine={tagLine} />
      <div className="max-w-[72rem] mx-auto px-8 pt-6 pb-12">
        <div className="flex items-end justify-between gap-6">
          <div>
            <Link
              to={profilePathWithSeason(gameName, tagLine, '', selectorValue)}
              className="mono text-xs text-dim hover:text-cyan"
            >
              ← {gameName}#{tagLine}
            </Link>
            <h1 className="display text-[56px] mt-2">{title}</h1>
            <div className="text-sm text-dim mt-2" data-testid="summary">
              {summary}
            </div>
          </div>
          <div className="flex items-center gap-3">{controls}</div>
        </div>
        {children}
      </div>
    </>
  );
}
