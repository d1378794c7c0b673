import { Link } from 'react-router';
import type { ChampSelectLobby, LiveGame, LiveParticipant } from '../../api/types';
import { RankBadge } from '../../components/RankBadge';
import { RiotIdText } from '../../components/RiotIdText';
import { championIconUrlById, queueLabel, summonerSpellImageUrl, useStaticDataVersion } from '../../data/staticData';
import { uniqueKeys } from '../../lib/keys';
import { matchPath } from '../../lib/links';
import { profilePath } from '../../lib/playerLinks';
import { isWinningRate, winRate } from '../../lib/stats';
import { formatDuration, liveElapsedSeconds } from '../../lib/time';

export type Accent = 'var(--color-cyan)' | 'var(--color-magenta)';
const CYAN: Accent = 'var(--color-cyan)';
const MAGENTA: Accent = 'var(--color-magenta)';

/** A player's profile; the puuid lets the profile page find an account renamed since. */
export function liveProfilePath(gameName: string, tagLine: string, puuid: string): string {
  return `${profilePath(gameName, tagLine)}?puuid=${encodeURIComponent(puuid)}`;
}

/**
 * Row keys of a team: the puuid, or "cell-" and the champion for a member the client does not
 * reveal. Several unrevealed members can share a champion id (0 before they pick), so the keys are
 * made unique.
 */
export function participantKeys(participants: readonly LiveParticipant[]): string[] {
  return uniqueKeys(participants.map((p) => (p.puuid !== '' ? p.puuid : `cell-${p.championId}`)));
}

export function SpellIcon({ spellId, version }: { spellId: number; version: string | null }) {
  const url = version !== null && spellId > 0 ? summonerSpellImageUrl(version, spellId) : null;
  return (
    <div className="w-[18px] h-[18px] border border-line overflow-hidden" data-spell={spellId}>
      {url !== null && <img src={url} alt="" loading="lazy" className="block w-full h-full" />}
    </div>
  );
}

/**
 * " · {p}% WR" of a shared record, in the win tone from 50 % and the loss tone below. The tone
 * follows the rounded figure: on these few games a "50%" in the loss tone reads as a contradiction.
 */
function SharedWinRate({ wins, games }: { wins: number; games: number }) {
  const shown = Math.round(winRate(wins, games));
  return <span className={isWinningRate(shown) ? 'text-cyan' : 'text-magenta'}> · {shown}% WR</span>;
}

export interface LiveParticipantRowProps {
  participant: LiveParticipant;
  rootPuuid: string | null;
  accent: Accent;
}

export function LiveParticipantRow({ participant: p, rootPuuid, accent }: LiveParticipantRowProps) {
  const version = useStaticDataVersion();
  const isRoot = rootPuuid !== null && p.puuid === rootPuuid;
  const named = p.gameName !== null && p.gameName !== '' && p.tagLine !== null && p.tagLine !== '';
  const profile = named ? liveProfilePath(p.gameName ?? '', p.tagLine ?? '', p.puuid) : null;
  return (
    <div
      className="grid grid-cols-[56px_1fr_auto] items-center gap-3 py-2.5 px-3.5 border-l-[3px]"
      style={{ borderLeftColor: accent, background: isRoot ? 'rgba(0,217,255,0.08)' : 'var(--color-bg-2)' }}
      data-participant={p.puuid}
    >
      <div className="w-12 flex flex-col items-center gap-[3px]">
        <div className="ic w-11 h-11">
          {p.championId > 0 && <img src={championIconUrlById(p.championId)} alt="" loading="lazy" />}
        </div>
        {(p.spell1Id > 0 || p.spell2Id > 0) && (
          <div className="flex gap-0.5">
            <SpellIcon spellId={p.spell1Id} version={version} />
            <SpellIcon spellId={p.spell2Id} version={version} />
          </div>
        )}
      </div>
      <div className="min-w-0">
        <div className="flex items-baseline gap-2">
          {profile !== null ? (
            <Link to={profile} className={`min-w-0 font-bold text-[14px] hover:underline ${isRoot ? 'text-cyan' : ''}`}>
              <RiotIdText gameName={p.gameName ?? ''} tagLine={p.tagLine ?? ''} tagClassName="text-faint font-normal" />
            </Link>
          ) : (
            <span className="mono text-xs text-faint">
              {p.puuid !== '' ? `${p.puuid.slice(0, 12)}… (inconnu)` : '(non révélé)'}
            </span>
          )}
          {/* The name gives way to the mark and the rank, which keep their width. */}
          {isRoot && <span className="eyebrow-cyan text-[9px] shrink-0 whitespace-nowrap">· TOI</span>}
          <span className="shrink-0 whitespace-nowrap">
            <RankBadge tier={p.tier} division={p.division} leaguePoints={p.leaguePoints} />
          </span>
        </div>
        <div className="mono text-[10px] mt-1 flex flex-wrap gap-x-2">
          {p.gamesIndexed > 0 ? (
            <span className="text-dim">{p.gamesIndexed} games indexées</span>
          ) : (
            <span className="text-faint">jamais indexé</span>
          )}
          {p.gamesWithRoot > 0 && (
            <span>
              <span className="text-cyan font-semibold">↗ {p.gamesWithRoot} avec</span>
              <SharedWinRate wins={p.winsWithRoot} games={p.gamesWithRoot} />
            </span>
          )}
          {p.gamesVsRoot > 0 && (
            <span>
              <span className="text-magenta font-semibold">↘ {p.gamesVsRoot} contre</span>
              <SharedWinRate wins={p.winsVsRoot} games={p.gamesVsRoot} />
            </span>
          )}
          {!isRoot && p.puuid !== '' && p.gamesWithRoot === 0 && p.gamesVsRoot === 0 && (
            <span className="text-faint">jamais croisé</span>
          )}
        </div>
      </div>
      <div className="text-right flex flex-col items-end gap-1">
        {p.lastSharedMatchId !== null && p.lastSharedMatchId !== '' && rootPuuid !== null && (
          <Link
            to={matchPath(p.lastSharedMatchId, rootPuuid)}
            title="Voir le dernier match qu'on a partagé"
            className="eyebrow text-[9px] text-faint hover:text-cyan"
          >
            DERNIÈRE GAME →
          </Link>
        )}
        {profile !== null && (
          <Link to={profile} className="eyebrow text-[9px] text-faint hover:text-cyan">
            PROFIL →
          </Link>
        )}
      </div>
    </div>
  );
}

export interface LiveTeamColumnProps {
  label: string;
  accent: Accent;
  participants: readonly LiveParticipant[];
  rootPuuid: string | null;
}

export function LiveTeamColumn({ label, accent, participants, rootPuuid }: LiveTeamColumnProps) {
  const keys = participantKeys(participants);
  return (
    <div className="flex-1 min-w-0" data-team={label}>
      <div className="eyebrow text-[11px] mb-2" style={{ color: accent }}>
        {label}
      </div>
      <div className="flex flex-col gap-1.5">
        {participants.map((p, i) => (
          <LiveParticipantRow key={keys[i]} participant={p} rootPuuid={rootPuuid} accent={accent} />
        ))}
      </div>
    </div>
  );
}

export function LobbyView({ lobby, rootPuuid }: { lobby: ChampSelectLobby; rootPuuid: string | null }) {
  return (
    <div className="mt-6" data-testid="lobby">
      <div className="eyebrow-cyan text-[11px] mb-3">EN CHAMP SELECT · TON ÉQUIPE</div>
      <LiveTeamColumn label="ÉQUIPE BLEUE" accent={CYAN} participants={lobby.myTeam} rootPuuid={rootPuuid} />
      {lobby.theirTeam.length > 0 && (
        <>
          <div className="eyebrow text-[11px] text-magenta mt-6 mb-3">ÉQUIPE ADVERSE</div>
          <LiveTeamColumn label="ÉQUIPE ROUGE" accent={MAGENTA} participants={lobby.theirTeam} rootPuuid={rootPuuid} />
        </>
      )}
      <p className="mono text-[10px] leading-[1.4] text-faint mt-4">
        Note : en ranked / blind pick, Riot ne révèle pas l'équipe adverse pendant le champ select. Elle sera
        disponible une fois la game lancée.
      </p>
    </div>
  );
}

export function LiveGameView({ game, rootPuuid }: { game: LiveGame; rootPuuid: string | null }) {
  const clock = formatDuration(liveElapsedSeconds(game.gameStartTime, game.gameLength));
  return (
    <div className="mt-6" data-testid="live-game">
      <div className="flex items-baseline gap-4 mb-4">
        <span className="eyebrow-cyan text-[11px]">EN PARTIE</span>
        <span className="mono text-[14px]">{queueLabel(game.queueId ?? 0)}</span>
        <span className="display mono text-[22px] tabular-nums" data-testid="clock">
          {clock}
        </span>
      </div>
      <div className="flex gap-[18px]">
        <LiveTeamColumn
          label="ÉQUIPE BLEUE"
          accent={CYAN}
          participants={game.participants.filter((p) => p.teamId === 100)}
          rootPuuid={rootPuuid}
        />
        <LiveTeamColumn
          label="ÉQUIPE ROUGE"
          accent={MAGENTA}
          participants={game.participants.filter((p) => p.teamId === 200)}
          rootPuuid={rootPuuid}
        />
      </div>
    </div>
  );
}

export function NoLobbyNotice() {
  return (
    <div className="tile mt-6 px-6 py-12 flex flex-col items-center text-center" data-testid="no-lobby">
      <div className="display text-[32px] text-faint">PAS DE LOBBY</div>
      <div className="mono text-[11px] text-faint mt-3">
        Lance LoL et entre en champ select ou en partie pour révéler les joueurs.
        <br />
        Le champ select nécessite que le client League soit ouvert sur cet ordinateur.
      </div>
    </div>
  );
}
