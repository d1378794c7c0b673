/*
 * Declares the calls the program makes to its back-end. Each takes the ApiClient by const
 * reference plus the keys of one query or one upload body, and answers an AppResult holding either
 * the reply record from api/records or an AppError. The fetch calls take a puuid, match id or Riot
 * ID, with an optional SeasonCode and, for lists, a signed 64-bit limit. The upload calls take
 * request records built elsewhere, such as the MatchSyncRequest that build_match_sync_request
 * assembles. No shared state is declared here.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/client.hpp"
#include "api/records/activity.hpp"
#include "api/records/history.hpp"
#include "api/records/match_detail.hpp"
#include "api/records/match_sync.hpp"
#include "api/records/performance.hpp"
#include "api/records/profile.hpp"
#include "api/records/replies.hpp"
#include "api/records/requests.hpp"

// One function per endpoint of the back-end. Each sends exactly one request (no retry, no waiting)
// and answers the reply record, nothing for the uploads, or the AppError of the failed step.
namespace pelorin::api {

using SeasonCode = std::optional<std::string>;

AppResult<std::vector<Season>> fetch_seasons(const ApiClient& client);
AppResult<std::vector<RecentTarget>> fetch_recent_targets(const ApiClient& client, std::int64_t limit);
// SeasonCode is an optional string; std::nullopt is how a caller says it has no season code to
// pass.
AppResult<PlayerProfile> fetch_profile(const ApiClient& client, std::string_view puuid, const SeasonCode& season);
// Answers the same PlayerProfile as fetch_profile, but names the player by game name and tag line,
// passed as two separate views, instead of by puuid.
AppResult<PlayerProfile> fetch_profile_by_riot_id(const ApiClient& client, std::string_view game_name,
                                                  std::string_view tag_line, const SeasonCode& season);
AppResult<std::vector<CoPlayer>> fetch_coplayers(const ApiClient& client, std::string_view puuid,
                                                 const SeasonCode& season, std::int64_t limit);
// Takes two puuids, root_puuid and other_puuid. Each CoplayerMatch answered wraps a
// MatchHistoryEntry with played_with and the other player's champion name.
AppResult<std::vector<CoplayerMatch>> fetch_coplayer_matches(const ApiClient& client, std::string_view root_puuid,
                                                             std::string_view other_puuid, const SeasonCode& season);
AppResult<std::vector<MatchHistoryEntry>> fetch_match_history(const ApiClient& client, std::string_view puuid,
                                                              const SeasonCode& season, std::int64_t limit);
AppResult<std::vector<RoleStat>> fetch_role_stats(const ApiClient& client, std::string_view puuid,
                                                  const SeasonCode& season);
AppResult<std::vector<ChampionStat>> fetch_champion_stats(const ApiClient& client, std::string_view puuid,
                                                          const SeasonCode& season, std::int64_t limit);
AppResult<PerformanceStats> fetch_performance_stats(const ApiClient& client, std::string_view puuid,
                                                    const SeasonCode& season);
AppResult<ActivityTimeline> fetch_activity_timeline(const ApiClient& client, std::string_view puuid,
                                                    const SeasonCode& season);
// Takes both min_games and limit besides the season, and all of them go into the one request.
AppResult<std::vector<SynergyEntry>> fetch_synergies(const ApiClient& client, std::string_view puuid,
                                                     const SeasonCode& season, std::int64_t min_games,
                                                     std::int64_t limit);
AppResult<MatchDetail> fetch_match_detail(const ApiClient& client, std::string_view match_id);

// All the ids go in one request; the reply names those the back-end already holds.
AppResult<Response> match_exists_batch(const ApiClient& client, const ExistsBatchRequest& body);

// The three sync uploads answer AppResult<void>: success carries no value, so only the error side
// holds information.
AppResult<void> sync_player(const ApiClient& client, const PlayerSyncRequest& body);
AppResult<void> sync_player_identity(const ApiClient& client, const IdentitySyncRequest& body);
AppResult<void> sync_match(const ApiClient& client, const MatchSyncRequest& body);
// Unlike the syncs, the admin calls answer a reply record.
AppResult<MergeResponse> admin_merge(const ApiClient& client, const MergeRequest& body);
AppResult<ConsolidateResponse> admin_consolidate(const ApiClient& client, const ConsolidateRequest& body);

}  // namespace pelorin::api
