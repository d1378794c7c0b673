/*
 * Builds each back-end request as a Call (kind, path with query, and body) without sending
 * anything. GETs go through get and keyed POSTs through write. The exists check is built directly
 * with its own kind, so it carries no key. Puuids, Riot ids and match ids are percent-encoded. The
 * season is added by with_season when the path has no query yet, and by and_season after an
 * existing query.
 */
#include "api/calls.hpp"

#include <utility>

#include "http/text.hpp"

namespace pelorin::api::calls {
namespace {

using http::percent_encode;

Call get(std::string path) { return Call{RequestKind::Get, std::move(path), {}}; }
Call write(std::string path, std::string body) { return Call{RequestKind::Write, std::move(path), std::move(body)}; }

// The endpoint is appended unencoded, so it may open its own query, as "coplayers?limit=" does.
std::string player(std::string_view puuid, std::string_view endpoint) {
  return "/v1/players/" + percent_encode(puuid) + "/" + std::string(endpoint);
}

}  // namespace

Call fetch_seasons() { return get("/v1/seasons"); }

Call fetch_recent_targets(std::int64_t limit) { return get("/v1/recent-targets?limit=" + std::to_string(limit)); }

Call fetch_profile(std::string_view puuid, const Season& season) {
  return get(with_season("/v1/profile/" + percent_encode(puuid), season));
}

Call fetch_profile_by_riot_id(std::string_view game_name, std::string_view tag_line, const Season& season) {
  // Name and tag are joined with "#" into one value and encoded together as the riotId parameter.
  const auto riot_id = std::string(game_name) + "#" + std::string(tag_line);
  return get(and_season("/v1/profile/by-riot-id?riotId=" + percent_encode(riot_id), season));
}

Call fetch_coplayers(std::string_view puuid, const Season& season, std::int64_t limit) {
  // and_season is needed because "limit=" already opened the query: limit 20 and season "S1" give
  // "/v1/players/{puuid}/coplayers?limit=20&season=S1".
  return get(and_season(player(puuid, "coplayers?limit=") + std::to_string(limit), season));
}

Call fetch_coplayer_matches(std::string_view root_puuid, std::string_view other_puuid, const Season& season) {
  return get(and_season(player(root_puuid, "coplayer-matches?other=") + percent_encode(other_puuid), season));
}

Call fetch_match_history(std::string_view puuid, const Season& season, std::int64_t limit) {
  return get(and_season(player(puuid, "match-history?limit=") + std::to_string(limit), season));
}

Call fetch_role_stats(std::string_view puuid, const Season& season) {
  return get(with_season(player(puuid, "role-stats"), season));
}

Call fetch_champion_stats(std::string_view puuid, const Season& season, std::int64_t limit) {
  return get(and_season(player(puuid, "champion-stats?limit=") + std::to_string(limit), season));
}

Call fetch_performance_stats(std::string_view puuid, const Season& season) {
  return get(with_season(player(puuid, "performance-stats"), season));
}

Call fetch_activity_timeline(std::string_view puuid, const Season& season) {
  return get(with_season(player(puuid, "activity-timeline"), season));
}

Call fetch_synergies(std::string_view puuid, const Season& season, std::int64_t min_games, std::int64_t limit) {
  return get(and_season(
      player(puuid, "synergies?minGames=") + std::to_string(min_games) + "&limit=" + std::to_string(limit), season));
}

Call fetch_match_detail(std::string_view match_id) { return get("/v1/matches/" + percent_encode(match_id)); }

Call match_exists_batch(std::string body) {
  // Exists is a POST that carries no key, so ApiClient::send sends it even when writes are
  // refused.
  return Call{RequestKind::Exists, "/v1/matches/exists-batch", std::move(body)};
}

Call sync_player(std::string body) { return write("/v1/sync/player", std::move(body)); }
Call sync_player_identity(std::string body) { return write("/v1/sync/player-identity", std::move(body)); }
Call sync_match(std::string body) { return write("/v1/sync/match", std::move(body)); }
// The admin operations are Write calls, so they carry the key and fail with the same refusals as
// the syncs.
Call admin_merge(std::string body) { return write("/v1/admin/merge", std::move(body)); }
Call admin_consolidate(std::string body) { return write("/v1/admin/consolidate-riot-id", std::move(body)); }

}  // namespace pelorin::api::calls
