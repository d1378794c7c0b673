import { describe, expect, it, vi } from 'vitest';
import { invoke, listen } from '../../api/bridge';
import { nativeApi } from '../../api/nativeApi';
import { emit, installBridge } from './fakeBridge';

type Row = [string, () => Promise<unknown>, string, Record<string, unknown>];

// One row per command, in the order of the bridge.
const rows: Row[] = [
  ['hasApiKey', () => nativeApi.hasApiKey(), 'has_api_key', {}],
  ['setApiKey', () => nativeApi.setApiKey('RGAPI-k'), 'set_api_key', { key: 'RGAPI-k' }],
  ['getRateLimitStatus', () => nativeApi.getRateLimitStatus(), 'get_rate_limit_status', {}],
  ['getSeasons', () => nativeApi.getSeasons(), 'get_seasons', {}],
  ['getRecentTargets', () => nativeApi.getRecentTargets(6), 'get_recent_targets', { limit: 6 }],
  ['getRecentTargets without limit', () => nativeApi.getRecentTargets(), 'get_recent_targets', {}],
  ['crawlPlayer', () => nativeApi.crawlPlayer('Ab c#EUW', 'S1'), 'crawl_player', { riotId: 'Ab c#EUW', seasonCode: 'S1' }],
  ['crawlPlayer without season', () => nativeApi.crawlPlayer('Abc#EUW'), 'crawl_player', { riotId: 'Abc#EUW', seasonCode: null }],
  ['crawlPlayerByPuuid', () => nativeApi.crawlPlayerByPuuid('p1', null), 'crawl_player_by_puuid', { puuid: 'p1', seasonCode: null }],
  ['refreshPlayerIdentity', () => nativeApi.refreshPlayerIdentity('p1'), 'refresh_player_identity', { puuid: 'p1' }],
  ['resolveRiotId', () => nativeApi.resolveRiotId('Abc#EUW'), 'resolve_riot_id', { riotId: 'Abc#EUW' }],
  ['mergePlayerInto', () => nativeApi.mergePlayerInto('a', 'b'), 'merge_player_into', { fromPuuid: 'a', toPuuid: 'b' }],
  ['consolidateRiotId', () => nativeApi.consolidateRiotId('Abc#EUW'), 'consolidate_riot_id', { riotId: 'Abc#EUW' }],
  ['getProfile', () => nativeApi.getProfile('p1', 'S1'), 'get_profile', { puuid: 'p1', seasonCode: 'S1' }],
  ['getProfileByRiotId', () => nativeApi.getProfileByRiotId('Abc#EUW'), 'get_profile_by_riot_id', { riotId: 'Abc#EUW', seasonCode: null }],
  ['getCoplayers without limit', () => nativeApi.getCoplayers('p1'), 'get_coplayers', { puuid: 'p1', seasonCode: null }],
  ['getCoplayers with limit', () => nativeApi.getCoplayers('p1', 'S1', 0), 'get_coplayers', { puuid: 'p1', seasonCode: 'S1', limit: 0 }],
  ['getCoplayerMatches', () => nativeApi.getCoplayerMatches('r', 'o'), 'get_coplayer_matches', { rootPuuid: 'r', otherPuuid: 'o', seasonCode: null }],
  ['getMatchDetail', () => nativeApi.getMatchDetail('EUW1_1'), 'get_match_detail', { matchId: 'EUW1_1' }],
  ['getMatchTimeline', () => nativeApi.getMatchTimeline('EUW1_1'), 'get_match_timeline', { matchId: 'EUW1_1' }],
  ['getMatchHistory, empty season kept', () => nativeApi.getMatchHistory('p1', '', 20), 'get_match_history', { puuid: 'p1', seasonCode: '', limit: 20 }],
  ['getMatchHistory without season', () => nativeApi.getMatchHistory('p1', undefined, 5000), 'get_match_history', { puuid: 'p1', seasonCode: null, limit: 5000 }],
  ['getRoleStats', () => nativeApi.getRoleStats('p1', 'S1'), 'get_role_stats', { puuid: 'p1', seasonCode: 'S1' }],
  ['getChampionStats', () => nativeApi.getChampionStats('p1', null, 15), 'get_champion_stats', { puuid: 'p1', seasonCode: null, limit: 15 }],
  ['getLiveGame', () => nativeApi.getLiveGame('p1'), 'get_live_game', { puuid: 'p1' }],
  ['getChampSelectLobby', () => nativeApi.getChampSelectLobby(), 'get_champ_select_lobby', {}],
  ['getPerformanceStats', () => nativeApi.getPerformanceStats('p1'), 'get_performance_stats', { puuid: 'p1', seasonCode: null }],
  ['getActivityTimeline', () => nativeApi.getActivityTimeline('p1', 'S1'), 'get_activity_timeline', { puuid: 'p1', seasonCode: 'S1' }],
  ['getSynergies without counts', () => nativeApi.getSynergies('p1'), 'get_synergies', { puuid: 'p1', seasonCode: null }],
  ['getSynergies with counts', () => nativeApi.getSynergies('p1', 'S1', 3, 30), 'get_synergies', { puuid: 'p1', seasonCode: 'S1', minGames: 3, limit: 30 }],
];

describe('nativeApi argument objects', () => {
  it.each(rows)('%s', async (_label, call, cmd, args) => {
    const calls = installBridge();
    await call();
    expect(calls).toEqual([{ cmd, args }]);
    // Absent counts are left out, not sent as null.
    expect(Object.keys(calls[0]!.args)).toEqual(Object.keys(args));
  });

  it('has one method per command, 25 in all', () => {
    const commands = new Set(rows.map((row) => row[2]));
    expect(commands.size).toBe(25);
    expect(Object.keys(nativeApi)).toHaveLength(25);
  });
});

describe('invoke', () => {
  it('resolves with the value of an ok envelope, null included', async () => {
    installBridge((cmd) => (cmd === 'get_live_game' ? null : { shortUsed: 1 }));
    await expect(nativeApi.getLiveGame('p')).resolves.toBeNull();
    await expect(nativeApi.getRateLimitStatus()).resolves.toEqual({ shortUsed: 1 });
  });

  it('rejects with the error text itself, not an Error', async () => {
    installBridge(() => {
      throw 'Invalid Riot ID format — expected `gameName#tagLine`';
    });
    const rejection = await nativeApi.crawlPlayer('x', null).catch((err: unknown) => err);
    expect(rejection).toBe('Invalid Riot ID format — expected `gameName#tagLine`');
  });

  it('turns a refused message and a garbled reply into text', async () => {
    window.webkit = {
      messageHandlers: { ipc: { postMessage: () => Promise.reject(new Error('unknown command')) } },
    };
    await expect(invoke('nope', {})).rejects.toBe('unknown command');
    window.webkit = { messageHandlers: { ipc: { postMessage: () => Promise.resolve('<html>') } } };
    await expect(invoke('get_seasons', {})).rejects.toBe('invalid reply to get_seasons');
  });

  it('rejects without a native side', async () => {
    await expect(invoke('has_api_key', {})).rejects.toBe('native bridge unavailable');
  });
});

describe('listen', () => {
  it('delivers payloads to subscribers of that name until they unsubscribe', () => {
    const seen: unknown[] = [];
    const other = vi.fn();
    const stop = listen('crawl:progress', (p) => seen.push(p));
    const stopOther = listen('other', other);
    emit('crawl:progress', { phase: 'starting' });
    stop();
    emit('crawl:progress', { phase: 'profile' });
    expect(seen).toEqual([{ phase: 'starting' }]);
    expect(other).not.toHaveBeenCalled();
    stopOther();
  });

  it('keeps delivering to the others when one handler throws', () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    const good = vi.fn();
    const stopBad = listen('crawl:progress', () => {
      throw new Error('boom');
    });
    const stopGood = listen('crawl:progress', good);
    emit('crawl:progress', 1);
    expect(good).toHaveBeenCalledWith(1);
    expect(errors).toHaveBeenCalled();
    stopBad();
    stopGood();
  });
});
