import { Link } from 'react-router';
import type { ParticipantDetail, TeamDetail } from '../../../api/types';
import { ItemRow } from '../../../components/ItemRow';
import { RankBadge } from '../../../components/RankBadge';
import { RiotIdText } from '../../../components/RiotIdText';
import { championImageUrl, profileIconUrl, useStaticDataVersion } from '../../../data/staticData';
import { uniqueKeys } from '../../../lib/keys';
import { formatFixed, formatPercent } from '../../../lib/numbers';
import { profilePath } from '../../../lib/playerLinks';
import { roleLabel } from '../../../lib/roles';
import { formatPerMinute, killParticipation } from '../../../lib/stats';
import { teamTitle } from './ObjectivesPanel';
import { kaynFormLabel, kdaRatio, multiKillBadge } from './overviewRules';

export interface ParticipantRowProps {
  participant: ParticipantDetail;
  teamWin: boolean;
  isYou: boolean;
  gameDuration: number;
}

function Identity({ participant: p, isYou }: { participant: ParticipantDetail; isYou: boolean }) {
  const version = useStaticDataVersion();
  const form = kaynFormLabel(p.championName, p.championTransform);
  return (
    <div className="min-w-0">
      {/* The badge keeps its width; the name gives way. */}
      <div className="grid grid-cols-[18px_minmax(0,1fr)_auto] gap-1.5 items-center">
        {version !== null && p.profileIcon > 0 ? (
          <img src={profileIconUrl(version, p.profileIcon)} alt="" loading="lazy" className="w-[18px] h-[18px]" />
        ) : (
          <div className="w-[18px] h-[18px] bg-bg-3" />
        )}
        <div className="truncate">
          {p.gameName && p.tagLine ? (
            <Link
              to={profilePath(p.gameName, p.tagLine)}
              className={`block text-sm font-bold hover:underline ${isYou ? 'text-cyan' : 'text-text'}`}
            >
              <RiotIdText gameName={p.gameName} tagLine={p.tagLine} tagClassName="text-faint font-normal" />
            </Link>
          ) : (
            <span className="mono text-xs text-faint">{p.puuid.slice(0, 12)}…</span>
          )}
        </div>
        <div>
          <RankBadge tier={p.tier} division={p.division} leaguePoints={p.leaguePoints} />
        </div>
      </div>
      <div className="mono text-xs text-dim pl-6 mt-1 truncate">
        {p.championName}
        {form !== null && (
          <>
            {' · '}
            <span className={form === 'SLAYER' ? 'text-cyan' : 'text-magenta'}>{form}</span>
          </>
        )}
        {' · '}
        <span className="text-faint">{roleLabel(p.position)}</span>
      </div>
    </div>
  );
}

export function ParticipantRow({ participant: p, teamWin, isYou, gameDuration }: ParticipantRowProps) {
  const version = useStaticDataVersion();
  const multi = multiKillBadge(p);
  const cs = p.totalMinionsKilled + p.neutralMinionsKilled;
  const participation = killParticipation(p.kills, p.assists, p.teamKills);
  return (
    <div
      className={`grid grid-cols-[56px_1fr_140px_170px_auto] gap-4 items-center py-3 px-[18px] mb-[3px] ${
        teamWin ? 'win-border' : 'loss-border'
      } ${isYou ? '' : 'bg-bg-2'}`}
      style={isYou ? { background: 'rgba(0,217,255,0.06)' } : undefined}
      data-puuid={p.puuid}
      data-you={isYou || undefined}
    >
      <div className="relative w-12 h-12">
        <div className="ic w-12 h-12">
          {version !== null && <img src={championImageUrl(version, p.championName)} alt={p.championName} />}
        </div>
        <div
          className="absolute -bottom-1 -right-1 w-5 h-5 flex items-center justify-center bg-bg border border-line-strong mono font-bold text-[11px]"
          title={`Niveau ${p.champLevel}`}
        >
          {p.champLevel}
        </div>
        {multi !== null && (
          <div
            className="absolute -top-1 -left-1 px-1 bg-amber text-bg display-cond text-[9px]"
            title={`${multi.count} ${multi.label}`}
          >
            {multi.label}
          </div>
        )}
      </div>

      <Identity participant={p} isYou={isYou} />

      <div>
        <div className="mono text-base">
          <span className="text-cyan">{p.kills}</span>
          <span className="text-faint">/</span>
          <span className="text-magenta">{p.deaths}</span>
          <span className="text-faint">/</span>
          <span>{p.assists}</span>
        </div>
        <div className="mono text-[11px]">
          {p.deaths === 0 ? (
            <span className="font-bold text-amber">PERFECT</span>
          ) : (
            <span>
              {formatFixed(kdaRatio(p), 2)}
              <span className="text-faint"> KDA</span>
            </span>
          )}
          {participation !== null && <span className="text-dim ml-1.5">· {formatPercent(participation)} KP</span>}
        </div>
      </div>

      <div className="mono text-dim whitespace-nowrap">
        <div className="text-xs">
          <span className="font-semibold text-text">{cs}</span> CS
          <span className="text-faint"> · {formatPerMinute(cs, gameDuration)}/min</span>
        </div>
        <div className="text-[11px] relative top-px">
          <span className="font-semibold text-text">{p.visionScore}</span> vis
          <span className="text-faint"> · {formatPerMinute(p.visionScore, gameDuration)}/min</span>
          {p.controlWardsPlaced > 0 && (
            <span
              className="text-faint"
              title={`${p.controlWardsPlaced} control ward${p.controlWardsPlaced > 1 ? 's' : ''} posées`}
            >
              {' · '}
              {p.controlWardsPlaced} pink
            </span>
          )}
        </div>
      </div>

      <ItemRow items={p.items} roleBoundItem={p.roleBoundItem} size={30} />
    </div>
  );
}

export interface TeamScoreboardProps {
  team: TeamDetail;
  gameDuration: number;
  rootPuuid: string | null;
}

export function TeamScoreboard({ team, gameDuration, rootPuuid }: TeamScoreboardProps) {
  const keys = uniqueKeys(team.participants.map((p) => p.puuid));
  return (
    <section className="px-8 pt-6" data-scoreboard={team.teamId}>
      <div className="flex items-center gap-4 mb-3.5">
        <span className={`display text-[16px] px-3.5 py-1.5 ${team.win ? 'win-bg' : 'loss-bg'}`}>
          {team.win ? 'WIN' : 'LOSS'}
        </span>
        <span className="display-cond text-[24px]">{teamTitle(team.teamId)}</span>
        <span className="flex-1 h-px bg-line" />
        <span className="eyebrow">{team.participants.length} PLAYERS</span>
      </div>
      {team.participants.map((p, i) => (
        <ParticipantRow
          key={keys[i]}
          participant={p}
          teamWin={team.win}
          isYou={rootPuuid !== null && p.puuid === rootPuuid}
          gameDuration={gameDuration}
        />
      ))}
    </section>
  );
}
