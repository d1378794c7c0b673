/*
 * Instantiates the JSON reader and writer for a whole MatchDetail, which pull in the team,
 * participant and match-part tables as they descend.
 */
#include "api/records/match_detail.hpp"

#include "json/json.hpp"

namespace pelorin::api {

Result<MatchDetail, json::Error> read_match_detail(std::string_view body) {
  return json::read<MatchDetail>(body);
}
std::string write_match_detail(const MatchDetail& value) { return json::write(value); }

}  // namespace pelorin::api
