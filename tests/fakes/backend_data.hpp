#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "fakes/fake_world.hpp"

namespace pelorin::test {

// What the back-end was told of the world's players (puuid -> profile: identity, solo rank, last crawl),
// and the uploads of their games but the newest of each, which a crawl still finds new.
nlohmann::json world_profiles(const FakeWorld& world);
std::map<std::string, nlohmann::json> world_uploads(const FakeWorld& world);

// The back-end's data as the fake back-end serves it, counted from the match uploads it holds:
// "seasons", "recentTargets" (the players of `profiles` crawled once, the most recent first),
// "players" (puuid -> profile and statistics, for each player of `profiles`) and "matches" (id ->
// match detail).
nlohmann::json derive_backend(const nlohmann::json& profiles, const std::map<std::string, nlohmann::json>& uploads);

// What the fake back-end holds of the world when it starts.
nlohmann::json backend_data(const FakeWorld& world);

// The match-detail record of a match upload: the upload's teams in their order, each with its
// participants in upload order, under the detail's keys, with the team's kills and the solo rank of
// the players of `profiles`.
nlohmann::json match_detail_of_upload(const nlohmann::json& upload, const nlohmann::json& profiles);

}  // namespace pelorin::test
