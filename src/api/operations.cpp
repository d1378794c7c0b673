/*
 * Exposes each back-end operation as one function over an ApiClient. Each takes its Call from
 * calls, sends it and decodes the reply with the matching reader, or drops the reply for syncs.
 * Request structs are written to compact JSON by their write_ functions before the call is built.
 * Reads and the exists check go without the key. Sync and admin calls are Writes, so they fail
 * with the client's write refusal when the key is missing, refused or may not go to the base
 * address.
 */
#include "api/operations.hpp"

#include "api/calls.hpp"

namespace pelorin::api {

// Any body that read_season_list refuses yields the client's one decode failure, whatever the
// reader's own reason.
AppResult<std::vector<Season>> fetch_seasons(const ApiClient& client) {
  return client.fetch<std::vector<Season>>(calls::fetch_seasons(), read_season_list);
}

AppResult<std::vector<RecentTarget>> fetch_recent_targets(const ApiClient& client, std::int64_t limit) {
  return client.fetch<std::vector<RecentTarget>>(calls::fetch_recent_targets(limit), read_recent_target_list);
}

// With no season the path carries no season parameter at all.
AppResult<PlayerProfile> fetch_profile(const ApiClient& client, std::string_view puuid, const SeasonCode& season) {
  return client.fetch<PlayerProfile>(calls::fetch_profile(puuid, season), read_player_profile);
}

// The player is looked up by name and tag instead of puuid; a 404 comes back as NotFound through
// check_api_status.
AppResult<PlayerProfile> fetch_profile_by_riot_id(const ApiClient& client, std::string_view game_name,
                                                  std::string_view tag_line, const SeasonCode& season) {
  return client.fetch<PlayerProfile>(calls::fetch_profile_by_riot_id(game_name, tag_line, season),
                                     read_player_profile);
}

// The limit goes into the query before the season: limit 10 and no season give
// "coplayers?limit=10".
AppResult<std::vector<CoPlayer>> fetch_coplayers(const ApiClient& client, std::string_view puuid,
                                                 const SeasonCode& season, std::int64_t limit) {
  return client.fetch<std::vector<CoPlayer>>(calls::fetch_coplayers(puuid, season, limit), read_co_player_list);
}

AppResult<std::vector<CoplayerMatch>> fetch_coplayer_matches(const ApiClient& client, std::string_view root_puuid,
                                                             std::string_view other_puuid, const SeasonCode& season) {
  return client.fetch<std::vector<CoplayerMatch>>(calls::fetch_coplayer_matches(root_puuid, other_puuid, season),
                                                  read_coplayer_match_list);
}

AppResult<std::vector<MatchHistoryEntry>> fetch_match_history(const ApiClient& client, std::string_view puuid,
                                                              const SeasonCode& season, std::int64_t limit) {
  return client.fetch<std::vector<MatchHistoryEntry>>(calls::fetch_match_history(puuid, season, limit),
                                                      read_match_history_entry_list);
}

AppResult<std::vector<RoleStat>> fetch_role_stats(const ApiClient& client, std::string_view puuid,
                                                  const SeasonCode& season) {
  return client.fetch<std::vector<RoleStat>>(calls::fetch_role_stats(puuid, season), read_role_stat_list);
}

AppResult<std::vector<ChampionStat>> fetch_champion_stats(const ApiClient& client, std::string_view puuid,
                                                          const SeasonCode& season, std::int64_t limit) {
  return client.fetch<std::vector<ChampionStat>>(calls::fetch_champion_stats(puuid, season, limit),
                                                 read_champion_stat_list);
}

AppResult<PerformanceStats> fetch_performance_stats(const ApiClient& client, std::string_view puuid,
                                                    const SeasonCode& season) {
  return client.fetch<PerformanceStats>(calls::fetch_performance_stats(puuid, season), read_performance_stats);
}

AppResult<ActivityTimeline> fetch_activity_timeline(const ApiClient& client, std::string_view puuid,
                                                    const SeasonCode& season) {
  return client.fetch<ActivityTimeline>(calls::fetch_activity_timeline(puuid, season), read_activity_timeline);
}

// min_games and limit are written in that order, and the season follows both.
AppResult<std::vector<SynergyEntry>> fetch_synergies(const ApiClient& client, std::string_view puuid,
                                                     const SeasonCode& season, std::int64_t min_games,
                                                     std::int64_t limit) {
  return client.fetch<std::vector<SynergyEntry>>(calls::fetch_synergies(puuid, season, min_games, limit),
                                                 read_synergy_entry_list);
}

AppResult<MatchDetail> fetch_match_detail(const ApiClient& client, std::string_view match_id) {
  return client.fetch<MatchDetail>(calls::fetch_match_detail(match_id), read_match_detail);
}

// Uses fetch, not upload, because the reply body is needed. As an Exists call it carries no key,
// and its status is checked by the HTTP client.
AppResult<Response> match_exists_batch(const ApiClient& client, const ExistsBatchRequest& body) {
  return client.fetch<Response>(calls::match_exists_batch(write_exists_batch_request(body)),
                                read_exists_batch_response);
}

// The syncs drop the reply body, so only the status decides success.
AppResult<void> sync_player(const ApiClient& client, const PlayerSyncRequest& body) {
  return client.upload(calls::sync_player(write_player_sync_request(body)));
}

AppResult<void> sync_player_identity(const ApiClient& client, const IdentitySyncRequest& body) {
  return client.upload(calls::sync_player_identity(write_identity_sync_request(body)));
}

AppResult<void> sync_match(const ApiClient& client, const MatchSyncRequest& body) {
  return client.upload(calls::sync_match(write_match_sync_request(body)));
}

// The admin calls are keyed writes like the syncs, but unlike them they decode their reply body.
AppResult<MergeResponse> admin_merge(const ApiClient& client, const MergeRequest& body) {
  return client.fetch<MergeResponse>(calls::admin_merge(write_merge_request(body)), read_merge_response);
}

AppResult<ConsolidateResponse> admin_consolidate(const ApiClient& client, const ConsolidateRequest& body) {
  return client.fetch<ConsolidateResponse>(calls::admin_consolidate(write_consolidate_request(body)),
                                           read_consolidate_response);
}

}  // namespace pelorin::api
