/*
 * Checks the readers and writers of per-champion, per-role and overall performance statistics, and
 * of the activity timeline. Each case goes through check, which reads with json::read and then
 * either compares the written text or looks for an error fragment. Each block then reads once more
 * with the record's named reader and writer to show they give the same text. The cases fix how
 * floats are written, how integers and floats are told apart, how optional and unknown keys are
 * treated and what non-finite numbers become.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "api/records/activity.hpp"
#include "api/records/performance.hpp"
#include "unit/api/record_cases.hpp"

namespace pelorin::api {
namespace {

using testing::as_array;
using testing::Case;
using testing::with;
using testing::without;

// Floats appear in the form the writer emits, 25000.0 for an integral value and 0.1 unchanged, so
// the object case can expect its own input back. The negative kills count is accepted as read.
const std::string kChampion =
    R"({"championId":103,"championName":"Ahri","games":10,"wins":6,"kills":-2,"deaths":40,)"
    R"("assists":70,"avgCsPerMin":7.25,"avgDamage":25000.0,"avgVision":0.1})";
// avgVisionScore is 20.0 here. The reordered case gives 20 and still expects 20.0 back.
const std::string kRole =
    R"({"position":"MIDDLE","games":12,"wins":7,"kills":80,"deaths":50,"assists":90,)"
    R"("avgCsPerMin":7.5,"avgVisionScore":20.0})";
// Seventeen statistics. The array form with avgControlWards dropped has sixteen and fails.
const std::string kPerformance =
    R"({"gamesCount":55,"pentaKills":1,"quadraKills":2,"tripleKills":3,"doubleKills":4,)"
    R"("firstBloodKills":5,"firstBloodAssists":6,"firstTowerKills":7,"avgKillParticipation":0.55,)"
    R"("avgSoloKills":1.5,"avgDamagePerMinute":812.3,"avgGoldPerMinute":401.0,)"
    R"("magicDamageShare":0.25,"physicalDamageShare":0.7,"trueDamageShare":0.05,"avgPings":12.0,)"
    R"("avgControlWards":2.5})";
// division is the one LP point key the cases treat as optional: absent or null, it is written as
// null. tier and losses are required.
const std::string kLpPoint =
    R"({"queueType":"RANKED_SOLO_5x5","snapshotAt":1700000000000,"tier":"GOLD","division":"II",)"
    R"("leaguePoints":57,"wins":30,"losses":25})";
// A heatmap cell with day 9 and hour -1, and a daily entry whose date is arbitrary text, show that
// these values are stored as read, without range or format checks.
const std::string kActivity =
    R"({"heatmap":[{"dayOfWeek":9,"hour":-1,"games":3},{"dayOfWeek":0,"hour":23,"games":1}],)"
    R"("currentStreak":{"isWinStreak":true,"length":3},"lpHistory":[)" +
    kLpPoint +
    R"(],"totalPlaySeconds":86400,"dailyPlaySeconds":[{"date":"2025-03-07",)"
    R"("seconds":3600,"games":2,"wins":1},{"date":"not a day","seconds":0,"games":0,"wins":0}]})";

// The outcome is decided by the expected text. Text starting with { or [ is a document the read
// must round-trip to, and anything else is a fragment the error message must contain. No error
// fragment used here starts with either character.
template <class T>
void check(const Case& c) {
  SCOPED_TRACE(c.name);
  auto result = json::read<T>(c.input);
  if (c.expected.starts_with("{") || c.expected.starts_with("[")) {
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(json::write(*result), c.expected);
  } else {
    // The result is written only when the read wrongly succeeded, to show what it accepted.
    ASSERT_FALSE(result.ok()) << json::write(*result);
    EXPECT_NE(result.error().message.find(c.expected), std::string::npos) << result.error().message;
  }
}

TEST(PerformanceRecords, ChampionRoleAndPerformanceStatistics) {
  // An integer is accepted where a float is expected and is written back with .0. 10.0 is rejected
  // where an integer is expected, and an error in the third list element still fails the whole
  // list.
  const Case champions[] = {
      {"object, floats in shortest form", "[" + kChampion + "]", "[" + kChampion + "]"},
      {"integral float read from an integer", "[" + with(kChampion, "avgDamage", "25000") + "]",
       "[" + kChampion + "]"},
      {"array form", "[" + as_array(kChampion) + "]", "[" + kChampion + "]"},
      {"empty reply", "[]", "[]"},
      {"avgVision absent", "[" + without(kChampion, "avgVision") + "]",
       "missing field `avgVision`"},
      {"championId and games absent",
       "[" + without(without(kChampion, "games"), "championId") + "]",
       "missing field `championId`"},
      {"games as 10.0", "[" + with(kChampion, "games", "10.0") + "]", "i64"},
      {"third element lacks wins",
       "[" + kChampion + "," + kChampion + "," + without(kChampion, "wins") + "]",
       "missing field `wins`"},
  };
  // Reads and writes through the generic json functions. The named list functions called next must
  // give the same text.
  for (const auto& c : champions) check<std::vector<ChampionStat>>(c);
  auto read_back = read_champion_stat_list("[" + kChampion + "]");
  ASSERT_TRUE(read_back.ok());
  EXPECT_EQ(write_champion_stat_list(*read_back), "[" + kChampion + "]");

  // Keys match exactly, so "Games" differs from "games" and is skipped as unknown. The first
  // element's keys come in reverse order and are written back in declaration order.
  const Case roles[] = {
      {"other order and an unknown key",
       R"([{"avgVisionScore":20,"Games":1,"avgCsPerMin":7.5,"assists":90,"deaths":50,"kills":80,)"
       R"("wins":7,"games":12,"position":"MIDDLE"},)" +
           kRole + "]",
       "[" + kRole + "," + kRole + "]"},
      {"array form of 8", "[" + as_array(kRole) + "]", "[" + kRole + "]"},
      {"array form of 7", "[" + as_array(without(kRole, "avgVisionScore")) + "]",
       "invalid length 7, expected struct RoleStat with 8 elements"},
      {"array form of 9", "[" + as_array(with(kRole, "z", "0")) + "]", "struct RoleStat with 8"},
      {"position null", "[" + with(kRole, "position", "null") + "]", "expected a string"},
      {"position absent", "[" + without(kRole, "position") + "]", "missing field `position`"},
  };
  for (const auto& c : roles) check<std::vector<RoleStat>>(c);
  auto roles_read = read_role_stat_list("[" + kRole + "]");
  ASSERT_TRUE(roles_read.ok());
  EXPECT_EQ(write_role_stat_list(*roles_read), "[" + kRole + "]");

  // A duplicate key fails even when both values are equal. 1e0 is rejected as an integer although
  // it equals one.
  const Case performance[] = {
      {"object", kPerformance, kPerformance},
      {"array form", as_array(kPerformance), kPerformance},
      {"avgPings as 0", with(kPerformance, "avgPings", "0"), with(kPerformance, "avgPings", "0.0")},
      {"avgControlWards absent", without(kPerformance, "avgControlWards"),
       "missing field `avgControlWards`"},
      {"gamesCount and avgPings absent", without(without(kPerformance, "avgPings"), "gamesCount"),
       "missing field `gamesCount`"},
      {"avgPings twice, equal values", R"({"avgPings":12.0,)" + kPerformance.substr(1),
       "duplicate field `avgPings`"},
      {"pentaKills as 1e0", with(kPerformance, "pentaKills", "1e0"), "i64"},
      {"null", "null", "expected struct PerformanceStats"},
      {"array form of 16", as_array(without(kPerformance, "avgControlWards")),
       "invalid length 16, expected struct PerformanceStats with 17 elements"},
  };
  for (const auto& c : performance) check<PerformanceStats>(c);

  auto stats = read_performance_stats(kPerformance);
  ASSERT_TRUE(stats.ok());
  EXPECT_DOUBLE_EQ(stats->magic_damage_share, 0.25);
  // NaN and infinity have no JSON number form. The writer puts null in their places and keeps the
  // neighbouring keys in order.
  stats->true_damage_share = std::numeric_limits<double>::quiet_NaN();
  stats->avg_pings = std::numeric_limits<double>::infinity();
  const std::string written = write_performance_stats(*stats);
  EXPECT_NE(written.find(R"("trueDamageShare":null,"avgPings":null,)"), std::string::npos)
      << written;
}

TEST(ActivityRecords, TimelineWithItsLists) {
  // The text with division set to null is both the expectation for a missing division and the base
  // of the unknown-key case.
  const std::string no_division = with(kLpPoint, "division", "null");
  const std::string empty = R"({"heatmap":[],"currentStreak":{"isWinStreak":false,"length":0},)"
                            R"("lpHistory":[],"totalPlaySeconds":0,"dailyPlaySeconds":[]})";
  // Nested records accept array form too: the streak as [true,3] and each LP point as an array of
  // its seven values.
  const Case cases[] = {
      {"object, lists kept in their order", kActivity, kActivity},
      {"array forms at every level",
       as_array(with(with(kActivity, "currentStreak", "[true,3]"), "lpHistory",
                     "[" + as_array(kLpPoint) + "]")),
       kActivity},
      {"empty lists", empty, empty},
      {"division absent", with(kActivity, "lpHistory", "[" + without(kLpPoint, "division") + "]"),
       with(kActivity, "lpHistory", "[" + no_division + "]")},
      {"division null, unknown key skipped",
       with(kActivity, "lpHistory", "[" + with(no_division, "rank", R"({"x":[]})") + "]"),
       with(kActivity, "lpHistory", "[" + no_division + "]")},
      {"currentStreak absent", without(kActivity, "currentStreak"),
       "missing field `currentStreak`"},
      {"heatmap null", with(kActivity, "heatmap", "null"), "expected a sequence"},
      {"heatmap cell without games", with(kActivity, "heatmap", R"([{"dayOfWeek":1,"hour":2}])"),
       "missing field `games`"},
      {"lp point without tier", with(kActivity, "lpHistory", "[" + without(kLpPoint, "tier") + "]"),
       "missing field `tier`"},
      {"lp point without losses",
       with(kActivity, "lpHistory", "[" + without(kLpPoint, "losses") + "]"),
       "missing field `losses`"},
      {"lp point array of 6",
       with(kActivity, "lpHistory", "[" + as_array(without(kLpPoint, "losses")) + "]"),
       "invalid length 6, expected struct LpPoint with 7 elements"},
      {"daily play without wins",
       with(kActivity, "dailyPlaySeconds", R"([{"date":"2025-03-07","seconds":1,"games":1}])"),
       "missing field `wins`"},
      {"isWinStreak as a string",
       with(kActivity, "currentStreak", R"({"isWinStreak":"yes","length":3})"),
       "expected a boolean"},
      {"totalPlaySeconds as 1.5", with(kActivity, "totalPlaySeconds", "1.5"), "i64"},
  };
  for (const auto& c : cases) check<ActivityTimeline>(c);

  auto timeline = read_activity_timeline(kActivity);
  ASSERT_TRUE(timeline.ok());
  EXPECT_TRUE(timeline->current_streak.is_win_streak);
  // The out-of-range day 9 is kept as read, not clamped or rejected.
  EXPECT_EQ(timeline->heatmap.at(0).day_of_week, 9);
  EXPECT_EQ(timeline->daily_play_seconds.at(0).date, "2025-03-07");
  EXPECT_EQ(write_activity_timeline(*timeline), kActivity);
}

}  // namespace
}  // namespace pelorin::api
