#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "api/client.hpp"

// The request of each back-end operation: method kind, path with its query, and body. Values taken
// from arguments are percent-encoded; limits are written in decimal as given (callers clamp them).
namespace pelorin::api::calls {

using Season = std::optional<std::string>;

Call fetch_seasons();
Call fetch_recent_targets(std::int64_t limit);
Call fetch_profile(std::string_view puuid, const Season& season);
Call fetch_profile_by_riot_id(std::string_view game_name, std::string_view tag_line, const Season& season);
Call fetch_coplayers(std::string_view puuid, const Season& season, std::int64_t limit);
Call fetch_coplayer_matches(std::string_view root_puuid, std::string_view other_puuid, const Season& season);
Call fetch_match_history(std::string_view puuid, const Season& season, std::int64_t limit);
Call fetch_role_stats(std::string_view puuid, const Season& season);
Call fetch_champion_stats(std::string_view puuid, const Season& season, std::int64_t limit);
Call fetch_performance_stats(std::string_view puuid, const Season& season);
Call fetch_activity_timeline(std::string_view puuid, const Season& season);
Call fetch_synergies(std::string_view puuid, const Season& season, std::int64_t min_games, std::int64_t limit);
Call fetch_match_detail(std::string_view match_id);

// The POSTs take their body already written as compact JSON.
Call match_exists_batch(std::string body);
Call sync_player(std::string body);
Call sync_player_identity(std::string body);
Call sync_match(std::string body);
Call admin_merge(std::string body);
Call admin_consolidate(std::string body);

}  // namespace pelorin::api::calls
