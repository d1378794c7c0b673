/*
 * Defines the six performance readers and writers out of line, each forwarding the whole body or
 * value to json::read or json::write with the record tables from performance.hpp; readers return a
 * json::Error instead of a value on failure.
 */
#include "api/records/performance.hpp"

#include "json/json.hpp"

namespace pelorin::api {

Result<std::vector<ChampionStat>, json::Error> read_champion_stat_list(std::string_view body) {
  return json::read<std::vector<ChampionStat>>(body);
}
std::string write_champion_stat_list(const std::vector<ChampionStat>& value) {
  return json::write(value);
}
Result<std::vector<RoleStat>, json::Error> read_role_stat_list(std::string_view body) {
  return json::read<std::vector<RoleStat>>(body);
}
std::string write_role_stat_list(const std::vector<RoleStat>& value) { return json::write(value); }
Result<PerformanceStats, json::Error> read_performance_stats(std::string_view body) {
  return json::read<PerformanceStats>(body);
}
std::string write_performance_stats(const PerformanceStats& value) { return json::write(value); }

}  // namespace pelorin::api
