/*
 * Instantiates the whole-document JSON readers and writers for the four list replies: match
 * history, co-players, co-player matches and synergy entries. Each reader parses a JSON array into
 * a vector through json::read and answers a json::Error when that fails. Each writer turns the
 * vector back into text with json::write. Both are driven by the json::Record tables in
 * history.hpp.
 */
#include "api/records/history.hpp"

#include "json/json.hpp"

namespace pelorin::api {

Result<std::vector<MatchHistoryEntry>, json::Error> read_match_history_entry_list(
    std::string_view body) {
  return json::read<std::vector<MatchHistoryEntry>>(body);
}
std::string write_match_history_entry_list(const std::vector<MatchHistoryEntry>& value) {
  return json::write(value);
}
Result<std::vector<CoPlayer>, json::Error> read_co_player_list(std::string_view body) {
  return json::read<std::vector<CoPlayer>>(body);
}
std::string write_co_player_list(const std::vector<CoPlayer>& value) { return json::write(value); }
Result<std::vector<CoplayerMatch>, json::Error> read_coplayer_match_list(std::string_view body) {
  return json::read<std::vector<CoplayerMatch>>(body);
}
std::string write_coplayer_match_list(const std::vector<CoplayerMatch>& value) {
  return json::write(value);
}
Result<std::vector<SynergyEntry>, json::Error> read_synergy_entry_list(std::string_view body) {
  return json::read<std::vector<SynergyEntry>>(body);
}
std::string write_synergy_entry_list(const std::vector<SynergyEntry>& value) {
  return json::write(value);
}

}  // namespace pelorin::api
