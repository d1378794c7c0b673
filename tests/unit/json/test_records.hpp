#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/json.hpp"

namespace pelorin::json::testing {

// A back-end style record: required and optional fields only.
struct Entry {
  std::string queue_type;
  std::optional<std::string> division;
  std::int64_t league_points = 0;
  bool hot_streak = false;
  double avg_kda = 0;
};

// Every field defaulted, so {} and [] both read as the default.
struct Stat {
  bool first = false;
  std::int64_t kills = 0;
};

// A Riot style record whose array form may stop early at the fields that carry a default.
struct Game {
  std::int64_t game_id = 0;
  std::optional<std::int64_t> queue_id;
  std::int64_t start_time = 0;
  std::vector<Entry> entries;
  std::vector<std::int64_t> bans;
  Stat objective;
  std::optional<nlohmann::json> extra;
};

}  // namespace pelorin::json::testing

template <>
struct pelorin::json::Record<pelorin::json::testing::Entry> {
  using T = testing::Entry;
  static constexpr std::string_view name = "Entry";
  static constexpr auto fields =
      std::make_tuple(required("queueType", &T::queue_type), optional("division", &T::division),
                      required("leaguePoints", &T::league_points),
                      required("hotStreak", &T::hot_streak), required("avgKda", &T::avg_kda));
};

template <>
struct pelorin::json::Record<pelorin::json::testing::Stat> {
  using T = testing::Stat;
  static constexpr std::string_view name = "Stat";
  static constexpr auto fields =
      std::make_tuple(defaulted("first", &T::first), defaulted("kills", &T::kills));
};

template <>
struct pelorin::json::Record<pelorin::json::testing::Game> {
  using T = testing::Game;
  static constexpr std::string_view name = "Game";
  static constexpr auto fields =
      std::make_tuple(required("gameId", &T::game_id), optional_tail("queueId", &T::queue_id),
                      defaulted("startTime", &T::start_time), required("entries", &T::entries),
                      defaulted("bans", &T::bans), defaulted("objective", &T::objective),
                      optional_tail("extra", &T::extra));
};
