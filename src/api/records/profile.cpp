/*
 * Defines the profile, season-list and recent-target-list readers and writers, each a one-line
 * forward to json::read or json::write using the record specializations in profile.hpp; a failed
 * read comes back as json::Error.
 */
#include "api/records/profile.hpp"

#include "json/json.hpp"

namespace pelorin::api {

Result<PlayerProfile, json::Error> read_player_profile(std::string_view body) {
  return json::read<PlayerProfile>(body);
}
std::string write_player_profile(const PlayerProfile& value) { return json::write(value); }
Result<std::vector<Season>, json::Error> read_season_list(std::string_view body) {
  return json::read<std::vector<Season>>(body);
}
std::string write_season_list(const std::vector<Season>& value) { return json::write(value); }
Result<std::vector<RecentTarget>, json::Error> read_recent_target_list(std::string_view body) {
  return json::read<std::vector<RecentTarget>>(body);
}
std::string write_recent_target_list(const std::vector<RecentTarget>& value) {
  return json::write(value);
}

}  // namespace pelorin::api
