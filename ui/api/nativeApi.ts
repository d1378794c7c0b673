import { invoke } from './bridge';
import type {
  ActivityTimeline,
  ChampionStat,
  ChampSelectLobby,
  CoPlayer,
  CoplayerMatch,
  CrawlSummary,
  LiveGame,
  MatchDetail,
  MatchHistoryEntry,
  MatchTimeline,
  PerformanceStats,
  PlayerProfile,
  RateLimitStatus,
  RecentTarget,
  RoleStat,
  Season,
  SynergyEntry,
} from './types';

// The native side reads an absent season and a null one alike, but the key is always sent.
const season = (code?: string | null) => code ?? null;

// A count the caller leaves out stays out of the object, so the command applies its default.
function withCounts(args: Record<string, unknown>, counts: Record<string, number | undefined>) {
  for (const [key, value] of Object.entries(counts)) {
    if (value !== undefined) args[key] = value;
  }
  return args;
}

export const nativeApi = {
  hasApiKey: () => invoke<boolean>('has_api_key', {}),
  setApiKey: (key: string) => invoke<null>('set_api_key', { key }),
  getRateLimitStatus: () => invoke<RateLimitStatus>('get_rate_limit_status', {}),
  getSeasons: () => invoke<Season[]>('get_seasons', {}),
  getRecentTargets: (limit?: number) =>
    invoke<RecentTarget[]>('get_recent_targets', withCounts({}, { limit })),
  crawlPlayer: (riotId: string, seasonCode?: string | null) =>
    invoke<CrawlSummary>('crawl_player', { riotId, seasonCode: season(seasonCode) }),
  crawlPlayerByPuuid: (puuid: string, seasonCode?: string | null) =>
    invoke<CrawlSummary>('crawl_player_by_puuid', { puuid, seasonCode: season(seasonCode) }),
  refreshPlayerIdentity: (puuid: string) =>
    invoke<[string, string]>('refresh_player_identity', { puuid }),
  resolveRiotId: (riotId: string) =>
    invoke<[string, string, string]>('resolve_riot_id', { riotId }),
  mergePlayerInto: (fromPuuid: string, toPuuid: string) =>
    invoke<number>('merge_player_into', { fromPuuid, toPuuid }),
  consolidateRiotId: (riotId: string) =>
    invoke<[number, number]>('consolidate_riot_id', { riotId }),
  getProfile: (puuid: string, seasonCode?: string | null) =>
    invoke<PlayerProfile>('get_profile', { puuid, seasonCode: season(seasonCode) }),
  getProfileByRiotId: (riotId: string, seasonCode?: string | null) =>
    invoke<PlayerProfile>('get_profile_by_riot_id', { riotId, seasonCode: season(seasonCode) }),
  getCoplayers: (puuid: string, seasonCode?: string | null, limit?: number) =>
    invoke<CoPlayer[]>(
      'get_coplayers',
      withCounts({ puuid, seasonCode: season(seasonCode) }, { limit }),
    ),
  getCoplayerMatches: (rootPuuid: string, otherPuuid: string, seasonCode?: string | null) =>
    invoke<CoplayerMatch[]>('get_coplayer_matches', {
      rootPuuid,
      otherPuuid,
      seasonCode: season(seasonCode),
    }),
  getMatchDetail: (matchId: string) => invoke<MatchDetail>('get_match_detail', { matchId }),
  getMatchTimeline: (matchId: string) => invoke<MatchTimeline>('get_match_timeline', { matchId }),
  getMatchHistory: (puuid: string, seasonCode?: string | null, limit?: number) =>
    invoke<MatchHistoryEntry[]>(
      'get_match_history',
      withCounts({ puuid, seasonCode: season(seasonCode) }, { limit }),
    ),
  getRoleStats: (puuid: string, seasonCode?: string | null) =>
    invoke<RoleStat[]>('get_role_stats', { puuid, seasonCode: season(seasonCode) }),
  getChampionStats: (puuid: string, seasonCode?: string | null, limit?: number) =>
    invoke<ChampionStat[]>(
      'get_champion_stats',
      withCounts({ puuid, seasonCode: season(seasonCode) }, { limit }),
    ),
  getLiveGame: (puuid: string) => invoke<LiveGame | null>('get_live_game', { puuid }),
  getChampSelectLobby: () => invoke<ChampSelectLobby | null>('get_champ_select_lobby', {}),
  getPerformanceStats: (puuid: string, seasonCode?: string | null) =>
    invoke<PerformanceStats>('get_performance_stats', { puuid, seasonCode: season(seasonCode) }),
  getActivityTimeline: (puuid: string, seasonCode?: string | null) =>
    invoke<ActivityTimeline>('get_activity_timeline', { puuid, seasonCode: season(seasonCode) }),
  getSynergies: (puuid: string, seasonCode?: string | null, minGames?: number, limit?: number) =>
    invoke<SynergyEntry[]>(
      'get_synergies',
      withCounts({ puuid, seasonCode: season(seasonCode) }, { minGames, limit }),
    ),
};
