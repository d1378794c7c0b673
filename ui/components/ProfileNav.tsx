import { Link, useLocation } from 'react-router';
import { profilePath } from '../lib/playerLinks';
import { RiotIdText } from './RiotIdText';

interface Tab {
  label: string;
  suffix: string;
  marked: (pathname: string) => boolean;
}

const TABS: readonly Tab[] = [
  { label: 'OVERVIEW', suffix: '', marked: (p) => /^\/p\/[^/]+\/[^/]+\/?$/.test(p) },
  { label: 'CHAMPIONS', suffix: '/champions', marked: (p) => p.endsWith('/champions') },
  { label: 'HISTORIQUE', suffix: '/lp-gains', marked: (p) => p.endsWith('/lp-gains') },
  { label: 'CO-JOUEURS', suffix: '/coplayers', marked: (p) => p.endsWith('/coplayers') },
  { label: 'LIVE', suffix: '/live', marked: (p) => p.endsWith('/live') },
];

export interface ProfileNavProps {
  gameName: string;
  tagLine: string;
}

/** The bar between a player's pages; the tabs carry the address's season from page to page. */
export function ProfileNav({ gameName, tagLine }: ProfileNavProps) {
  const { pathname, search } = useLocation();
  const season = new URLSearchParams(search).get('season');
  const query = season === null ? '' : `?season=${encodeURIComponent(season)}`;
  return (
    <nav className="bg-bg-2 border-b border-line">
      <div className="max-w-[1320px] mx-auto px-8 flex items-stretch gap-6">
        {/* The name gives way to the tabs, which keep their one line. */}
        <div className="display text-[22px] py-3 min-w-0">
          <RiotIdText gameName={gameName.toUpperCase()} tagLine={tagLine} />
        </div>
        <div className="w-px shrink-0 bg-line-strong my-3" />
        {TABS.map((tab) => {
          const marked = tab.marked(pathname);
          return (
            <Link
              key={tab.label}
              to={profilePath(gameName, tagLine, tab.suffix) + query}
              aria-current={marked ? 'page' : undefined}
              className={`eyebrow flex items-center shrink-0 whitespace-nowrap border-b-[3px] ${
                marked ? 'text-text border-cyan' : 'text-dim hover:text-text border-transparent'
              }`}
            >
              {tab.label}
            </Link>
          );
        })}
      </div>
    </nav>
  );
}
