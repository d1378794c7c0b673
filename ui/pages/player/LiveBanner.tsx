import { useEffect, useState } from 'react';
import { Link } from 'react-router';
import { nativeApi } from '../../api/nativeApi';
import type { LiveGame, LiveParticipant } from '../../api/types';
import { useSequenceGuard } from '../../hooks/useSequenceGuard';
import { ChampionIcon } from '../../components/ChampionIcon';
import { RiotIdText } from '../../components/RiotIdText';
import { queueLabel } from '../../data/staticData';
import { heldFor, hold, type Held } from '../../lib/heldData';
import { uniqueKeys } from '../../lib/keys';
import { profilePath } from '../../lib/playerLinks';
import { formatDuration, liveElapsedSeconds } from '../../lib/time';

export const LIVE_POLL_MS = 60_000;

export interface LiveTeamListProps {
  label: string;
  participants: readonly LiveParticipant[];
  rootPuuid: string;
}

export function LiveTeamList({ label, participants, rootPuuid }: LiveTeamListProps) {
  // Unrevealed players all have the empty puuid.
  const keys = uniqueKeys(participants.map((p) => p.puuid));
  return (
    <div>
      <div className="eyebrow text-[10px] mb-2">{label}</div>
      <div className="flex flex-col gap-1">
        {participants.map((p, i) => {
          const named = p.gameName !== null && p.tagLine !== null;
          return (
            <div
              key={keys[i]}
              className={`flex items-center gap-2 px-2 py-1 border ${
                p.puuid === rootPuuid ? 'bg-gold/10 border-gold-dim/40' : 'border-transparent'
              }`}
            >
              <ChampionIcon championId={p.championId} size={28} />
              {named ? (
                <Link to={profilePath(p.gameName ?? '', p.tagLine ?? '')} className="min-w-0 text-sm hover:text-cyan">
                  <RiotIdText gameName={p.gameName ?? ''} tagLine={p.tagLine ?? ''} />
                </Link>
              ) : (
                <span className="mono text-xs text-faint">{p.puuid.slice(0, 10)}…</span>
              )}
              {named && p.lastCrawledAt === null && (
                <span className="text-gold-dim" title="Non crawlé">
                  ◇
                </span>
              )}
            </div>
          );
        })}
      </div>
    </div>
  );
}

/** Whether the player is in a game now, polled every minute; draws nothing otherwise. */
export function LiveBanner({ puuid }: { puuid: string }) {
  // The last answer, with the puuid it was asked for: a game stored for one player is never drawn
  // for another. Its value is null while the player is not in a game.
  const [stored, setStored] = useState<Held<LiveGame | null> | null>(null);
  const guard = useSequenceGuard(puuid);

  useEffect(() => {
    const poll = () => {
      const ticket = guard.begin('live');
      // A failed poll keeps what is shown; the next one tries again.
      nativeApi.getLiveGame(puuid).then(
        (answer) => {
          if (ticket.current()) setStored(hold(answer, { puuid }));
        },
        () => {},
      );
    };
    poll();
    const timer = setInterval(poll, LIVE_POLL_MS);
    return () => clearInterval(timer);
  }, [puuid, guard]);

  const game = heldFor(stored, { puuid });
  if (game === null) return null;
  const viewed = game.participants.find((p) => p.puuid === puuid);
  const elapsed = formatDuration(liveElapsedSeconds(game.gameStartTime, game.gameLength));
  return (
    <div className="mt-4 border border-loss/60 bg-loss/10 px-5 py-4" data-testid="live-banner">
      <div className="flex items-start justify-between">
        <div>
          <div className="flex items-center gap-2 text-xs uppercase font-semibold text-loss">
            <span className="w-2 h-2 rounded-full bg-loss animate-pulse" />
            En partie
          </div>
          <div className="mono text-sm mt-1">
            {queueLabel(game.queueId ?? 0)}
            {viewed !== undefined && <span className="text-dim"> · #{viewed.championId}</span>}
          </div>
        </div>
        <div className="mono text-[32px] leading-none">{elapsed}</div>
      </div>
      <div className="grid grid-cols-2 gap-6 mt-4">
        <LiveTeamList
          label="Équipe bleue"
          participants={game.participants.filter((p) => p.teamId === 100)}
          rootPuuid={puuid}
        />
        <LiveTeamList
          label="Équipe rouge"
          participants={game.participants.filter((p) => p.teamId === 200)}
          rootPuuid={puuid}
        />
      </div>
    </div>
  );
}
