import { memo } from 'react';
import { Link } from 'react-router';
import type { MatchHistoryEntry } from '../api/types';
import { lookupRune, useRuneMap, type RuneEntry } from '../data/runes';
import { championImageUrl, queueLabel, summonerSpellImageUrl, useStaticDataVersion } from '../data/staticData';
import { matchPath } from '../lib/links';
import { formatPercent } from '../lib/numbers';
import { formatKda, formatPerMinute, killParticipation } from '../lib/stats';
import { formatAge, formatDuration } from '../lib/time';
import { ItemRow } from './ItemRow';

const LOADOUT_BOX = 'w-5 h-5 bg-bg-3 border border-line';

function SpellBox({ version, spellId }: { version: string | null; spellId: number | undefined }) {
  const url = version === null ? null : summonerSpellImageUrl(version, spellId);
  return (
    <div className={`${LOADOUT_BOX} overflow-hidden`} data-box="spell">
      {url !== null && <img src={url} alt="" loading="lazy" className="block w-full h-full" />}
    </div>
  );
}

function RuneBox({ rune }: { rune: RuneEntry | null }) {
  return (
    <div className={`${LOADOUT_BOX} flex items-center justify-center`} title={rune?.name} data-box="rune">
      {rune !== null && <img src={rune.iconUrl} alt="" width={18} height={18} loading="lazy" className="w-[18px] h-[18px]" />}
    </div>
  );
}

export interface MatchRowProps {
  match: MatchHistoryEntry;
  rootPuuid?: string | null | undefined;
  /** Narrower columns and items, for a row set inside another list. */
  compact?: boolean;
}

const GRID = 'grid-cols-[140px_100px_130px_130px_1fr_90px] gap-3.5';
const COMPACT_GRID = 'grid-cols-[110px_100px_130px_120px_1fr_60px] gap-2';

/** One game of a player, as a single link to its match page. */
export const MatchRow = memo(function MatchRow({ match, rootPuuid, compact = false }: MatchRowProps) {
  const version = useStaticDataVersion();
  const runes = useRuneMap();
  const { kills, deaths, assists, gameDuration, win } = match;
  const participation = killParticipation(kills, assists, match.teamKills);

  return (
    <Link
      to={matchPath(match.matchId, rootPuuid)}
      className={`grid ${compact ? COMPACT_GRID : GRID} items-center pt-3 pr-[18px] pb-3 pl-4 bg-bg-2 hover:bg-bg-3 ${win ? 'win-border' : 'loss-border'}`}
    >
      <div className="flex flex-col items-start gap-1">
        <span className={`display text-[15px] px-1.5 py-0.5 ${win ? 'win-bg' : 'loss-bg'}`}>
          {win ? 'VICTORY' : 'DEFEAT'}
        </span>
        <span className="mono text-[11px] text-dim">{queueLabel(match.queueId)}</span>
        <span className="mono text-[10px] text-faint">{formatDuration(gameDuration)}</span>
      </div>

      <div className="flex items-center gap-2">
        <div className="ic w-12 h-12 shrink-0">
          {version !== null && (
            <img src={championImageUrl(version, match.championName)} alt={match.championName} loading="lazy" />
          )}
        </div>
        <div className="grid grid-cols-2 gap-0.5">
          <SpellBox version={version} spellId={match.summonerSpells[0]} />
          <RuneBox rune={lookupRune(runes, match.primaryKeystone)} />
          <SpellBox version={version} spellId={match.summonerSpells[1]} />
          <RuneBox rune={lookupRune(runes, match.subStyle)} />
        </div>
      </div>

      <div>
        <div className="mono text-[22px] leading-none flex items-baseline gap-1">
          <span className="text-cyan">{kills}</span>
          <span className="text-faint">/</span>
          <span className="text-magenta">{deaths}</span>
          <span className="text-faint">/</span>
          <span className="text-text">{assists}</span>
        </div>
        <div className="mt-1 text-[11px]">
          {deaths === 0 ? (
            <span className="font-bold text-amber">PERFECT</span>
          ) : (
            <span className="text-dim">{formatKda(kills, deaths, assists)} KDA</span>
          )}
        </div>
      </div>

      <div className="mono text-xs grid grid-cols-[auto_auto_1fr] gap-x-1.5">
        <span className="font-semibold text-right">{match.cs}</span>
        <span className="text-dim">CS</span>
        <span className="text-faint">· {formatPerMinute(match.cs, gameDuration)}/min</span>
        <span className="font-semibold text-right">{match.visionScore}</span>
        <span className="text-dim">vis</span>
        <span className="text-faint">· {formatPerMinute(match.visionScore, gameDuration)}/min</span>
        {participation === null ? (
          <span className="text-faint text-right">—</span>
        ) : (
          <span className="font-semibold text-right">{formatPercent(participation)}</span>
        )}
        <span className="text-dim">KP</span>
        <span />
      </div>

      <ItemRow items={match.items} roleBoundItem={match.roleBoundItem} size={compact ? 24 : 28} withTooltips />

      <div className="mono text-[11px] text-faint text-right">{formatAge(match.gameCreation)}</div>
    </Link>
  );
});
