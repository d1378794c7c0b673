/*
 * Declares the performance records that travel as JSON: per-champion and per-role totals and
 * averages, and one set of overall figures. Each struct gets a json::Record specialization below
 * that pairs camelCase JSON keys with member pointers, and the read and write functions defined in
 * performance.cpp use those tables. Every entry goes through json::required; none is optional.
 * Defaulted equality compares all members in declaration order, doubles included, by exact value.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/result.hpp"
#include "json/error.hpp"
#include "json/record.hpp"

namespace pelorin::api {

// One champion's row: counts are 64-bit integers and averages are doubles, all zero when
// default-constructed; nothing here ties wins to games or keeps any value non-negative.
struct ChampionStat {
  std::int64_t champion_id = 0;
  std::string champion_name;
  std::int64_t games = 0;
  std::int64_t wins = 0;
  std::int64_t kills = 0;
  std::int64_t deaths = 0;
  std::int64_t assists = 0;
  double avg_cs_per_min = 0;
  double avg_damage = 0;
  double avg_vision = 0;

  bool operator==(const ChampionStat&) const = default;
};

// Same shape as ChampionStat, but keyed by the position text instead of a champion id and name,
// and with no damage average.
struct RoleStat {
  std::string position;
  std::int64_t games = 0;
  std::int64_t wins = 0;
  std::int64_t kills = 0;
  std::int64_t deaths = 0;
  std::int64_t assists = 0;
  double avg_cs_per_min = 0;
  double avg_vision_score = 0;

  bool operator==(const RoleStat&) const = default;
};

// Overall figures: eight integer counters followed by nine double averages or shares; no range is
// enforced on the shares.
struct PerformanceStats {
  std::int64_t games_count = 0;
  std::int64_t penta_kills = 0;
  std::int64_t quadra_kills = 0;
  std::int64_t triple_kills = 0;
  std::int64_t double_kills = 0;
  std::int64_t first_blood_kills = 0;
  std::int64_t first_blood_assists = 0;
  std::int64_t first_tower_kills = 0;
  double avg_kill_participation = 0;
  double avg_solo_kills = 0;
  double avg_damage_per_minute = 0;
  double avg_gold_per_minute = 0;
  double magic_damage_share = 0;
  double physical_damage_share = 0;
  double true_damage_share = 0;
  double avg_pings = 0;
  double avg_control_wards = 0;

  bool operator==(const PerformanceStats&) const = default;
};

// Whole documents: the reply bodies the back-end client reads and the texts the commands
// return. Defined out of line so the record tables are instantiated once.
Result<std::vector<ChampionStat>, json::Error> read_champion_stat_list(std::string_view body);
std::string write_champion_stat_list(const std::vector<ChampionStat>& value);
Result<std::vector<RoleStat>, json::Error> read_role_stat_list(std::string_view body);
std::string write_role_stat_list(const std::vector<RoleStat>& value);
Result<PerformanceStats, json::Error> read_performance_stats(std::string_view body);
std::string write_performance_stats(const PerformanceStats& value);

}  // namespace pelorin::api

namespace pelorin {

// Maps avg_vision to the key avgVision, while RoleStat's vision member uses avgVisionScore; each
// key has to match what its own body carries.
template <>
struct json::Record<api::ChampionStat> {
  using T = api::ChampionStat;
  static constexpr std::string_view name = "ChampionStat";
  static constexpr auto fields = std::make_tuple(
      json::required("championId", &T::champion_id),
      json::required("championName", &T::champion_name), json::required("games", &T::games),
      json::required("wins", &T::wins), json::required("kills", &T::kills),
      json::required("deaths", &T::deaths), json::required("assists", &T::assists),
      json::required("avgCsPerMin", &T::avg_cs_per_min),
      json::required("avgDamage", &T::avg_damage), json::required("avgVision", &T::avg_vision));
};

template <>
struct json::Record<api::RoleStat> {
  using T = api::RoleStat;
  static constexpr std::string_view name = "RoleStat";
  // The keys line up one-to-one with RoleStat's eight members.
  static constexpr auto fields =
      std::make_tuple(json::required("position", &T::position), json::required("games", &T::games),
                      json::required("wins", &T::wins), json::required("kills", &T::kills),
                      json::required("deaths", &T::deaths), json::required("assists", &T::assists),
                      json::required("avgCsPerMin", &T::avg_cs_per_min),
                      json::required("avgVisionScore", &T::avg_vision_score));
};

template <>
struct json::Record<api::PerformanceStats> {
  using T = api::PerformanceStats;
  static constexpr std::string_view name = "PerformanceStats";
  // Seventeen entries, one per member, in the struct's own order; a member left out of this tuple
  // would have no key paired with it.
  static constexpr auto fields = std::make_tuple(
      json::required("gamesCount", &T::games_count), json::required("pentaKills", &T::penta_kills),
      json::required("quadraKills", &T::quadra_kills),
      json::required("tripleKills", &T::triple_kills),
      json::required("doubleKills", &T::double_kills),
      json::required("firstBloodKills", &T::first_blood_kills),
      json::required("firstBloodAssists", &T::first_blood_assists),
      json::required("firstTowerKills", &T::first_tower_kills),
      json::required("avgKillParticipation", &T::avg_kill_participation),
      json::required("avgSoloKills", &T::avg_solo_kills),
      json::required("avgDamagePerMinute", &T::avg_damage_per_minute),
      json::required("avgGoldPerMinute", &T::avg_gold_per_minute),
      json::required("magicDamageShare", &T::magic_damage_share),
      json::required("physicalDamageShare", &T::physical_damage_share),
      json::required("trueDamageShare", &T::true_damage_share),
      json::required("avgPings", &T::avg_pings),
      json::required("avgControlWards", &T::avg_control_wards));
};

}  // namespace pelorin
