import type { KeyboardEvent } from 'react';
import { Link } from 'react-router';
import type { CoPlayer } from '../../api/types';
import { NO_VALUE, formatRounded } from '../../lib/numbers';
import { profilePathWithSeason } from '../../lib/playerLinks';
import { isWinningRate, winRate } from '../../lib/stats';
import { coplayerDisplayName } from './coplayerList';
import { SharedMatchesPanel } from './SharedMatchesPanel';

export const COPLAYER_COLUMNS = 7;

function WinLoss({ wins, games }: { wins: number; games: number }) {
  return <td className="px-3 py-2.5 text-right mono text-dim">{games > 0 ? `${wins}-${games - wins}` : NO_VALUE}</td>;
}

function RateCell({ wins, games }: { wins: number; games: number }) {
  if (games === 0) return <td className="px-3 py-2.5 text-right mono text-faint">{NO_VALUE}</td>;
  const rate = winRate(wins, games);
  return (
    <td className={`px-3 py-2.5 text-right mono ${isWinningRate(rate) ? 'win-text' : 'loss-text'}`}>
      {formatRounded(rate)}%
    </td>
  );
}

export interface CoplayerRowProps {
  coplayer: CoPlayer;
  selectorValue: string;
  expanded: boolean;
  onToggle: () => void;
  rootPuuid: string | null;
  seasonCode: string | null;
}

export function CoplayerRow({ coplayer, selectorValue, expanded, onToggle, rootPuuid, seasonCode }: CoplayerRowProps) {
  const { puuid, gameName, tagLine } = coplayer;
  // The row opens from the keyboard as it does on a click; keys on the name's link stay the link's.
  const onKeyDown = (event: KeyboardEvent<HTMLTableRowElement>) => {
    if (event.target !== event.currentTarget || (event.key !== 'Enter' && event.key !== ' ')) return;
    event.preventDefault();
    onToggle();
  };
  return (
    <>
      <tr
        onClick={onToggle}
        onKeyDown={onKeyDown}
        tabIndex={0}
        aria-expanded={expanded}
        data-puuid={puuid}
        className={`cursor-pointer border-b border-line transition-colors duration-[120ms] outline-none focus-visible:bg-bg-3 [&:focus-visible>td:first-child]:shadow-[inset_2px_0_0_var(--color-cyan)] ${
          expanded ? 'bg-bg-3' : 'hover:bg-bg-2'
        }`}
      >
        <td className="px-3 py-2.5">
          {gameName !== null && tagLine !== null ? (
            <Link
              to={`${profilePathWithSeason(gameName, tagLine, '', selectorValue)}&puuid=${encodeURIComponent(puuid)}`}
              onClick={(e) => e.stopPropagation()}
              className="font-medium hover:text-cyan"
            >
              {gameName}
              <span className="text-faint">#{tagLine}</span>
            </Link>
          ) : (
            <span className="mono text-xs text-faint">{puuid.slice(0, 12)}…</span>
          )}
        </td>
        <td className="px-3 py-2.5 text-right mono">{coplayer.totalGames}</td>
        <WinLoss wins={coplayer.winsWith} games={coplayer.gamesWith} />
        <RateCell wins={coplayer.winsWith} games={coplayer.gamesWith} />
        <WinLoss wins={coplayer.winsVs} games={coplayer.gamesVs} />
        <RateCell wins={coplayer.winsVs} games={coplayer.gamesVs} />
        <td className="px-3 py-2.5 text-right text-faint">{expanded ? '▾' : '▸'}</td>
      </tr>
      {expanded && (
        <tr className="bg-bg-3 border-b border-line">
          <td colSpan={COPLAYER_COLUMNS} className="p-0">
            {/* Zero wide to the table's sizing, so its match rows never widen the table past the
                window: narrower than they are, they scroll sideways in here. */}
            <div className="w-0 min-w-full overflow-x-auto">
              <SharedMatchesPanel
                rootPuuid={rootPuuid}
                otherPuuid={puuid}
                otherDisplay={coplayerDisplayName(coplayer)}
                seasonCode={seasonCode}
              />
            </div>
          </td>
        </tr>
      )}
    </>
  );
}
