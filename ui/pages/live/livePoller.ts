import type { ChampSelectLobby, LiveGame, PlayerProfile } from '../../api/types';

export const LOBBY_REFRESH_MS = 15_000;
export const GAME_REFRESH_MS = 60_000;

/** What the live page draws. */
export interface LiveState {
  /** The viewed player's puuid, once learned. */
  puuid: string | null;
  lobby: ChampSelectLobby | null;
  game: LiveGame | null;
  /** No cycle has ended yet. */
  loading: boolean;
  error: string | null;
  /** Epoch ms of the last successful cycle. */
  lastUpdate: number | null;
}

export const INITIAL_LIVE_STATE: LiveState = {
  puuid: null,
  lobby: null,
  game: null,
  loading: true,
  error: null,
  lastUpdate: null,
};

export interface LiveCommands {
  getProfileByRiotId(riotId: string, seasonCode: null): Promise<PlayerProfile>;
  getChampSelectLobby(): Promise<ChampSelectLobby | null>;
  getLiveGame(puuid: string): Promise<LiveGame | null>;
}

/**
 * Looks up, for one player, the lobby of this computer's League client, else the player's live
 * game, and does it again on a timer: every 15 s while a lobby is shown, every 60 s otherwise.
 *
 * The next cycle is timed from the end of the previous one, so cycles never overlap however slow
 * the commands are. Learning the puuid, or a lobby appearing or going, abandons the running cycle
 * (it applies nothing after its current request) and starts a new one at once with the period
 * that now applies. Returns the function that stops polling.
 */
export function startLivePoller(
  riotId: string,
  commands: LiveCommands,
  onChange: (state: LiveState) => void,
  now: () => number = Date.now,
): () => void {
  let state = INITIAL_LIVE_STATE;
  let generation = 0;
  let timer: ReturnType<typeof setTimeout> | undefined;

  const apply = (patch: Partial<LiveState>) => {
    state = { ...state, ...patch };
    onChange(state);
  };

  const restart = () => {
    clearTimeout(timer);
    generation += 1;
    void cycle(generation);
  };

  async function cycle(run: number) {
    const abandoned = () => run !== generation;
    try {
      if (state.puuid === null) {
        const profile = await commands.getProfileByRiotId(riotId, null);
        if (abandoned()) return;
        apply({ puuid: profile.puuid });
        restart();
        return;
      }
      const puuid = state.puuid;
      const lobby = await commands.getChampSelectLobby();
      if (abandoned()) return;
      // A lobby of someone else logged into this computer's client is not the viewed player's.
      if (lobby !== null && lobby.localPuuid === puuid) {
        const switched = state.lobby === null;
        apply({ lobby, game: null, loading: false, error: null, lastUpdate: now() });
        if (switched) {
          restart();
          return;
        }
      } else if (state.lobby !== null) {
        apply({ lobby: null });
        restart();
        return;
      } else {
        const game = await commands.getLiveGame(puuid);
        if (abandoned()) return;
        apply({ game, loading: false, error: null, lastUpdate: now() });
      }
    } catch (err) {
      if (abandoned()) return;
      apply({ loading: false, error: String(err) });
    }
    timer = setTimeout(() => void cycle(run), state.lobby !== null ? LOBBY_REFRESH_MS : GAME_REFRESH_MS);
  }

  restart();
  return () => {
    clearTimeout(timer);
    generation += 1;
  };
}
