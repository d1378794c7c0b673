import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ChampSelectLobby, LiveGame, PlayerProfile } from '../../api/types';
import { GAME_REFRESH_MS, LOBBY_REFRESH_MS, startLivePoller, type LiveState } from '../../pages/live/livePoller';
import { deferred } from './fakeBridge';

const ME = 'puuid-me';
const lobby = (localPuuid: string | null): ChampSelectLobby => ({ myTeam: [], theirTeam: [], localPuuid });
const game = { gameId: 1, participants: [] } as unknown as LiveGame;

/** Commands whose answers the test sets, recording each call in order. */
function commands() {
  const calls: string[] = [];
  const answers = {
    lobby: (): Promise<ChampSelectLobby | null> => Promise.resolve(null),
    game: (): Promise<LiveGame | null> => Promise.resolve(null),
    profile: (): Promise<PlayerProfile> => Promise.resolve({ puuid: ME } as PlayerProfile),
  };
  return {
    calls,
    answers,
    api: {
      getProfileByRiotId: (riotId: string) => {
        calls.push(`profile ${riotId}`);
        return answers.profile();
      },
      getChampSelectLobby: () => {
        calls.push('lobby');
        return answers.lobby();
      },
      getLiveGame: (puuid: string) => {
        calls.push(`game ${puuid}`);
        return answers.game();
      },
    },
  };
}

describe('live page polling', () => {
  let states: LiveState[];
  let stop: () => void = () => {};
  const last = () => states.at(-1)!;

  beforeEach(() => {
    vi.useFakeTimers();
    states = [];
  });
  afterEach(() => stop());

  it('learns the puuid once, then asks the lobby and the live game every 60 s', async () => {
    const c = commands();
    c.answers.game = () => Promise.resolve(game);
    stop = startLivePoller('Nova#EUW', c.api, (s) => states.push(s), () => Date.now());
    await vi.advanceTimersByTimeAsync(0);
    expect(c.calls).toEqual(['profile Nova#EUW', 'lobby', `game ${ME}`]);
    expect(last()).toMatchObject({ puuid: ME, game, lobby: null, loading: false, error: null, lastUpdate: Date.now() });

    await vi.advanceTimersByTimeAsync(GAME_REFRESH_MS - 1);
    expect(c.calls).toHaveLength(3);
    await vi.advanceTimersByTimeAsync(1);
    expect(c.calls.slice(3)).toEqual(['lobby', `game ${ME}`]);
  });

  it('switches to 15 s when the player\'s lobby appears and back to 60 s at once when it goes', async () => {
    const c = commands();
    stop = startLivePoller('Nova#EUW', c.api, (s) => states.push(s));
    await vi.advanceTimersByTimeAsync(0);
    c.calls.length = 0;

    c.answers.lobby = () => Promise.resolve(lobby(ME));
    await vi.advanceTimersByTimeAsync(GAME_REFRESH_MS);
    // The switch starts a new cycle at once, which runs on the lobby's period.
    expect(c.calls).toEqual(['lobby', 'lobby']);
    expect(last()).toMatchObject({ lobby: lobby(ME), game: null });
    await vi.advanceTimersByTimeAsync(LOBBY_REFRESH_MS);
    expect(c.calls).toEqual(['lobby', 'lobby', 'lobby']);

    c.answers.lobby = () => Promise.resolve(null);
    c.answers.game = () => Promise.resolve(game);
    await vi.advanceTimersByTimeAsync(LOBBY_REFRESH_MS);
    expect(c.calls.slice(3)).toEqual(['lobby', 'lobby', `game ${ME}`]);
    expect(last()).toMatchObject({ lobby: null, game });
    await vi.advanceTimersByTimeAsync(LOBBY_REFRESH_MS);
    expect(c.calls).toHaveLength(6);
    await vi.advanceTimersByTimeAsync(GAME_REFRESH_MS - LOBBY_REFRESH_MS);
    expect(c.calls).toHaveLength(8);
  });

  it('passes over a lobby of another local player to the live game, on the 60 s period', async () => {
    const c = commands();
    c.answers.lobby = () => Promise.resolve(lobby('puuid-someone-else'));
    stop = startLivePoller('Nova#EUW', c.api, (s) => states.push(s));
    await vi.advanceTimersByTimeAsync(0);
    expect(c.calls).toEqual(['profile Nova#EUW', 'lobby', `game ${ME}`]);
    expect(last().lobby).toBeNull();
    await vi.advanceTimersByTimeAsync(LOBBY_REFRESH_MS);
    expect(c.calls).toHaveLength(3);
  });

  it('never starts a cycle while one is still waiting, and times the next from its end', async () => {
    const c = commands();
    stop = startLivePoller('Nova#EUW', c.api, (s) => states.push(s));
    await vi.advanceTimersByTimeAsync(0);
    const slow = deferred<LiveGame | null>();
    c.answers.game = () => slow.promise;
    await vi.advanceTimersByTimeAsync(GAME_REFRESH_MS);
    expect(c.calls).toHaveLength(5);
    await vi.advanceTimersByTimeAsync(3 * GAME_REFRESH_MS);
    expect(c.calls).toHaveLength(5);
    slow.resolve(game);
    await vi.advanceTimersByTimeAsync(GAME_REFRESH_MS - 1);
    expect(c.calls).toHaveLength(5);
    await vi.advanceTimersByTimeAsync(1);
    expect(c.calls.slice(5)).toEqual(['lobby', `game ${ME}`]);
  });

  it('shows a failure until the next cycle that succeeds', async () => {
    const c = commands();
    c.answers.lobby = () => Promise.reject('LCU 500: Internal Server Error');
    stop = startLivePoller('Nova#EUW', c.api, (s) => states.push(s));
    await vi.advanceTimersByTimeAsync(0);
    expect(last()).toMatchObject({ loading: false, error: 'LCU 500: Internal Server Error', lastUpdate: null });

    c.answers.lobby = () => Promise.resolve(null);
    await vi.advanceTimersByTimeAsync(GAME_REFRESH_MS);
    expect(last()).toMatchObject({ error: null, game: null, lastUpdate: Date.now() });
  });

  it('asks the profile again after it failed, and keeps the puuid once learned', async () => {
    const c = commands();
    c.answers.profile = () => Promise.reject('not found');
    stop = startLivePoller('Nova#EUW', c.api, (s) => states.push(s));
    await vi.advanceTimersByTimeAsync(0);
    expect(last()).toMatchObject({ puuid: null, error: 'not found', loading: false });
    c.answers.profile = () => Promise.resolve({ puuid: ME } as PlayerProfile);
    await vi.advanceTimersByTimeAsync(2 * GAME_REFRESH_MS);
    expect(c.calls.filter((call) => call.startsWith('profile'))).toHaveLength(2);
  });

  it('applies nothing once stopped, and runs no more timers', async () => {
    const c = commands();
    const held = deferred<ChampSelectLobby | null>();
    c.answers.lobby = () => held.promise;
    stop = startLivePoller('Nova#EUW', c.api, (s) => states.push(s));
    await vi.advanceTimersByTimeAsync(0);
    const seen = states.length;
    stop();
    held.resolve(lobby(ME));
    await vi.advanceTimersByTimeAsync(10 * GAME_REFRESH_MS);
    expect(states).toHaveLength(seen);
    expect(c.calls).toEqual(['profile Nova#EUW', 'lobby']);
  });
});
