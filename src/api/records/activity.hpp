/*
 * Defines the activity-timeline reply: ActivityTimeline bundles a day-of-week by hour heatmap, the
 * current streak, a league-points history and daily play totals. Each struct compares member-wise
 * through its defaulted operator==. A json::Record specialization below pairs each member with its
 * camelCase key, bound with json::required or json::optional. read_activity_timeline and
 * write_activity_timeline walk these tables down through the nested vectors and structs of the
 * whole document.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/result.hpp"
#include "json/error.hpp"
#include "json/record.hpp"

namespace pelorin::api {

// One heatmap cell: games is the count for the cell addressed by day_of_week and hour.
struct HeatmapCell {
  std::int64_t day_of_week = 0;
  std::int64_t hour = 0;
  std::int64_t games = 0;

  bool operator==(const HeatmapCell&) const = default;
};

// length only has meaning together with is_win_streak, which says which kind of run it counts.
struct StreakInfo {
  bool is_win_streak = false;
  std::int64_t length = 0;

  bool operator==(const StreakInfo&) const = default;
};

// One ranked snapshot of a queue at snapshot_at; division is the only key of it that a reply may
// leave out.
struct LpPoint {
  std::string queue_type;
  std::int64_t snapshot_at = 0;
  std::string tier;
  std::optional<std::string> division;
  std::int64_t league_points = 0;
  std::int64_t wins = 0;
  std::int64_t losses = 0;

  bool operator==(const LpPoint&) const = default;
};

struct DailyPlay {
  std::string date;
  std::int64_t seconds = 0;
  std::int64_t games = 0;
  std::int64_t wins = 0;

  bool operator==(const DailyPlay&) const = default;
};

// Every key of the whole timeline is bound with json::required, so the lists must be present even
// when they are empty.
struct ActivityTimeline {
  std::vector<HeatmapCell> heatmap;
  StreakInfo current_streak;
  std::vector<LpPoint> lp_history;
  std::int64_t total_play_seconds = 0;
  // Keyed dailyPlaySeconds, although each DailyPlay entry also carries games and wins next to
  // seconds.
  std::vector<DailyPlay> daily_play_seconds;

  bool operator==(const ActivityTimeline&) const = default;
};

// Whole documents: the reply bodies the back-end client reads and the texts the commands
// return. Defined out of line so the record tables are instantiated once.
Result<ActivityTimeline, json::Error> read_activity_timeline(std::string_view body);
std::string write_activity_timeline(const ActivityTimeline& value);

}  // namespace pelorin::api

namespace pelorin {

// name is the type name given to the json layer; fields lists each JSON key with the member it
// fills, here in member order.
template <>
struct json::Record<api::HeatmapCell> {
  using T = api::HeatmapCell;
  static constexpr std::string_view name = "HeatmapCell";
  static constexpr auto fields =
      std::make_tuple(json::required("dayOfWeek", &T::day_of_week),
                      json::required("hour", &T::hour), json::required("games", &T::games));
};

template <>
struct json::Record<api::StreakInfo> {
  using T = api::StreakInfo;
  static constexpr std::string_view name = "StreakInfo";
  static constexpr auto fields = std::make_tuple(json::required("isWinStreak", &T::is_win_streak),
                                                 json::required("length", &T::length));
};

template <>
struct json::Record<api::LpPoint> {
  using T = api::LpPoint;
  static constexpr std::string_view name = "LpPoint";
  static constexpr auto fields = std::make_tuple(
      json::required("queueType", &T::queue_type), json::required("snapshotAt", &T::snapshot_at),
      json::required("tier", &T::tier), json::optional("division", &T::division),
      json::required("leaguePoints", &T::league_points), json::required("wins", &T::wins),
      json::required("losses", &T::losses));
};

template <>
struct json::Record<api::DailyPlay> {
  using T = api::DailyPlay;
  static constexpr std::string_view name = "DailyPlay";
  static constexpr auto fields =
      std::make_tuple(json::required("date", &T::date), json::required("seconds", &T::seconds),
                      json::required("games", &T::games), json::required("wins", &T::wins));
};

template <>
struct json::Record<api::ActivityTimeline> {
  using T = api::ActivityTimeline;
  static constexpr std::string_view name = "ActivityTimeline";
  static constexpr auto fields = std::make_tuple(
      json::required("heatmap", &T::heatmap), json::required("currentStreak", &T::current_streak),
      json::required("lpHistory", &T::lp_history),
      json::required("totalPlaySeconds", &T::total_play_seconds),
      json::required("dailyPlaySeconds", &T::daily_play_seconds));
};

}  // namespace pelorin
