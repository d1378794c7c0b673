import { useEffect, useState } from 'react';
import { useParams } from 'react-router';
import { nativeApi } from '../../api/nativeApi';
import { useAddressRiotId } from '../../hooks/useAddressRiotId';
import { KeyRefusedAdvice } from '../../components/KeyRefusedAdvice';
import { ProfileNav } from '../../components/ProfileNav';
import { heldFor, hold, type Held } from '../../lib/heldData';
import { LiveGameView, LobbyView, NoLobbyNotice } from './LiveViews';
import { INITIAL_LIVE_STATE, startLivePoller, type LiveState } from './livePoller';

/** Reveals the players around the viewed player now: this computer's lobby, else the live game. */
export function LivePage() {
  const params = useParams();
  const gameName = params.gameName ?? '';
  const tagLine = params.tagLine ?? '';
  const riotId = useAddressRiotId(gameName, tagLine);
  // The lookups of one player; another player's address starts from the initial state.
  const [held, setHeld] = useState<Held<LiveState> | null>(null);

  useEffect(() => startLivePoller(riotId, nativeApi, (state) => setHeld(hold(state, { riotId }))), [riotId]);

  const { puuid, lobby, game, loading, error, lastUpdate } = heldFor(held, { riotId }) ?? INITIAL_LIVE_STATE;
  return (
    <>
      <ProfileNav gameName={gameName} tagLine={tagLine} />
      <div className="max-w-[1320px] mx-auto px-8 pt-6 pb-12">
        <div className="flex items-end justify-between">
          <div>
            <div className="eyebrow-cyan">LIVE LOBBY</div>
            <h1 className="display text-[48px] mt-1">REVEAL</h1>
          </div>
          {lastUpdate !== null && (
            <div className="mono text-[11px] text-faint" data-testid="updated">
              maj {Math.floor((Date.now() - lastUpdate) / 1000)} s · refresh{' '}
              {lobby !== null ? '15 s (champ select)' : '60 s (game)'}
            </div>
          )}
        </div>
        {loading && <div className="mono text-xs text-faint mt-6">Recherche d'un lobby en cours (LCU + Spectator-V5)…</div>}
        {error !== null ? (
          <div className="mt-6">
            <div className="mono text-xs text-magenta wrap-anywhere">Erreur : {error}</div>
            <KeyRefusedAdvice error={error} />
          </div>
        ) : lobby !== null ? (
          <LobbyView lobby={lobby} rootPuuid={puuid} />
        ) : game !== null ? (
          <LiveGameView game={game} rootPuuid={puuid} />
        ) : (
          !loading && <NoLobbyNotice />
        )}
      </div>
    </>
  );
}
