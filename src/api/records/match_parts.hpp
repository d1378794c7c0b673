/*
 * Defines the small value records nested in match data: an objective tally, a team's eight
 * objective tallies, a ban, a full rune page and a player's ping counters. Each has a defaulted
 * member-wise operator== and a json::Record table in which every key is required, so a nested
 * object missing any key fails to read.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"

namespace pelorin::api {

// The small records shared by the match detail, the participant detail and the match upload.

struct ObjectiveStat {
  // The upload copies first and kills unchanged from the Riot ObjectiveStatDto.
  bool first = false;
  std::int64_t kills = 0;

  bool operator==(const ObjectiveStat&) const = default;
};

struct TeamObjectives {
  ObjectiveStat champion_kills;
  ObjectiveStat towers;
  ObjectiveStat inhibitors;
  ObjectiveStat dragons;
  ObjectiveStat barons;
  ObjectiveStat heralds;
  ObjectiveStat hordes;
  ObjectiveStat atakhan;

  bool operator==(const TeamObjectives&) const = default;
};

struct TeamBan {
  std::int64_t champion_id = 0;
  std::int64_t pick_turn = 0;

  bool operator==(const TeamBan&) const = default;
};

// A full rune page: the two style ids, the perk ids chosen in each, and the three stat values for
// offense, flex and defense. The upload sets it only when the Riot page has at least two styles.
struct CompleteRunes {
  std::int64_t primary_style = 0;
  // Perk ids in the order Riot lists the selections, as perks_of builds them.
  std::vector<std::int64_t> primary_perks;
  std::int64_t sub_style = 0;
  std::vector<std::int64_t> sub_perks;
  std::int64_t stat_offense = 0;
  std::int64_t stat_flex = 0;
  std::int64_t stat_defense = 0;

  bool operator==(const CompleteRunes&) const = default;
};

// Fourteen ping counters, each copied on upload from the matching *_pings field of the Riot
// participant.
struct PingCounts {
  std::int64_t all_in = 0;
  std::int64_t assist_me = 0;
  std::int64_t basic = 0;
  std::int64_t command = 0;
  std::int64_t danger = 0;
  std::int64_t enemy_missing = 0;
  std::int64_t enemy_vision = 0;
  std::int64_t get_back = 0;
  std::int64_t hold = 0;
  std::int64_t need_vision = 0;
  std::int64_t on_my_way = 0;
  std::int64_t push = 0;
  std::int64_t retreat = 0;
  std::int64_t vision_cleared = 0;

  bool operator==(const PingCounts&) const = default;
};

}  // namespace pelorin::api

namespace pelorin {

template <>
struct json::Record<api::ObjectiveStat> {
  using T = api::ObjectiveStat;
  static constexpr std::string_view name = "ObjectiveStat";
  static constexpr auto fields =
      std::make_tuple(json::required("first", &T::first), json::required("kills", &T::kills));
};

// Key championKills feeds champion_kills; every other key is its member name in camelCase.
template <>
struct json::Record<api::TeamObjectives> {
  using T = api::TeamObjectives;
  static constexpr std::string_view name = "TeamObjectives";
  static constexpr auto fields = std::make_tuple(
      json::required("championKills", &T::champion_kills), json::required("towers", &T::towers),
      json::required("inhibitors", &T::inhibitors), json::required("dragons", &T::dragons),
      json::required("barons", &T::barons), json::required("heralds", &T::heralds),
      json::required("hordes", &T::hordes), json::required("atakhan", &T::atakhan));
};

template <>
struct json::Record<api::TeamBan> {
  using T = api::TeamBan;
  static constexpr std::string_view name = "TeamBan";
  static constexpr auto fields = std::make_tuple(json::required("championId", &T::champion_id),
                                                 json::required("pickTurn", &T::pick_turn));
};

template <>
struct json::Record<api::CompleteRunes> {
  using T = api::CompleteRunes;
  static constexpr std::string_view name = "CompleteRunes";
  static constexpr auto fields = std::make_tuple(
      json::required("primaryStyle", &T::primary_style),
      json::required("primaryPerks", &T::primary_perks), json::required("subStyle", &T::sub_style),
      json::required("subPerks", &T::sub_perks), json::required("statOffense", &T::stat_offense),
      json::required("statFlex", &T::stat_flex), json::required("statDefense", &T::stat_defense));
};

template <>
struct json::Record<api::PingCounts> {
  using T = api::PingCounts;
  static constexpr std::string_view name = "PingCounts";
  static constexpr auto fields = std::make_tuple(
      json::required("allIn", &T::all_in), json::required("assistMe", &T::assist_me),
      json::required("basic", &T::basic), json::required("command", &T::command),
      json::required("danger", &T::danger), json::required("enemyMissing", &T::enemy_missing),
      json::required("enemyVision", &T::enemy_vision), json::required("getBack", &T::get_back),
      json::required("hold", &T::hold), json::required("needVision", &T::need_vision),
      json::required("onMyWay", &T::on_my_way), json::required("push", &T::push),
      json::required("retreat", &T::retreat), json::required("visionCleared", &T::vision_cleared));
};

}  // namespace pelorin
