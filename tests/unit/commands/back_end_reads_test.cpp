/*
 * Tests for the back-end read commands, run through CommandHarness, whose fake back-end records
 * every request it gets. normal_reads lists each read with its arguments, the route the fake
 * answers, the exact target it must receive (percent-encoded query included) and the sample reply.
 * The first two tests reuse that table to check that replies pass through unchanged and that
 * failure texts are right. Later tests pin limit clamping, argument errors raised before any
 * request, exact command-name matching, and that the command table holds each name once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "command_harness.hpp"
#include "commands/table.hpp"

namespace pelorin::commands {
namespace {

using testing::backend_sample;
using testing::CommandHarness;
using testing::error_text;
using testing::ok_json;

// Fake puuids; kOther keys the co-player-match entry in the sample data.
const std::string kPuuid = "Fk1000000000-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-";
const std::string kOther = "Fk1000000001-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-";

const nlohmann::json& player() { return backend_sample()["players"][kPuuid]; }

// path is what the fake back-end is told to answer; target adds the query string the command must
// build.
struct Read {
  const char* command;
  std::string args;
  std::string path;    // the route, without the query
  std::string target;  // what the back-end must receive
  nlohmann::json reply;
};

std::vector<Read> normal_reads() {
  const auto puuid = nlohmann::json(kPuuid).dump();
  const auto& p = player();
  return {
      {"get_seasons", "{}", "/v1/seasons", "/v1/seasons", backend_sample()["seasons"]},
      {"get_recent_targets", "{}", "/v1/recent-targets", "/v1/recent-targets?limit=6",
       backend_sample()["recentTargets"]},
      {"get_profile", R"({"puuid":)" + puuid + R"(,"seasonCode":"S1"})", "/v1/profile/" + kPuuid,
       "/v1/profile/" + kPuuid + "?season=S1", p["profile"]},
      {"get_profile_by_riot_id", R"({"riotId":" Jo \u00e9 # euw "})", "/v1/profile/by-riot-id",
       "/v1/profile/by-riot-id?riotId=Jo%20%C3%A9%23euw", p["profile"]},
      {"get_profile_by_riot_id", R"({"riotId":"Jo \u00e9#EUW","seasonCode":""})", "/v1/profile/by-riot-id",
       "/v1/profile/by-riot-id?riotId=Jo%20%C3%A9%23EUW&season=", p["profile"]},
      {"get_coplayers", R"({"puuid":)" + puuid + "}", "/v1/players/" + kPuuid + "/coplayers",
       "/v1/players/" + kPuuid + "/coplayers?limit=10000", p["coplayers"]},
      {"get_coplayer_matches", R"({"rootPuuid":)" + puuid + R"(,"otherPuuid":"a/b c","seasonCode":"2025 S1"})",
       "/v1/players/" + kPuuid + "/coplayer-matches",
       "/v1/players/" + kPuuid + "/coplayer-matches?other=a%2Fb%20c&season=2025%20S1", p["coplayerMatches"][kOther]},
      {"get_match_detail", R"({"matchId":"EUW1_7000000001"})", "/v1/matches/EUW1_7000000001",
       "/v1/matches/EUW1_7000000001", backend_sample()["matches"]["EUW1_7000000001"]},
      {"get_match_history", R"({"puuid":)" + puuid + R"(,"seasonCode":"2026"})",
       "/v1/players/" + kPuuid + "/match-history", "/v1/players/" + kPuuid + "/match-history?limit=20&season=2026",
       p["matchHistory"]},
      {"get_role_stats", R"({"puuid":)" + puuid + R"(,"seasonCode":"2025 S1"})",
       "/v1/players/" + kPuuid + "/role-stats", "/v1/players/" + kPuuid + "/role-stats?season=2025%20S1",
       p["roleStats"]},
      {"get_champion_stats", R"({"puuid":)" + puuid + "}", "/v1/players/" + kPuuid + "/champion-stats",
       "/v1/players/" + kPuuid + "/champion-stats?limit=15", p["championStats"]},
      {"get_synergies", R"({"puuid":)" + puuid + R"(,"seasonCode":"2026"})", "/v1/players/" + kPuuid + "/synergies",
       "/v1/players/" + kPuuid + "/synergies?minGames=5&limit=30&season=2026", p["synergies"]},
      {"get_activity_timeline", R"({"puuid":)" + puuid + "}", "/v1/players/" + kPuuid + "/activity-timeline",
       "/v1/players/" + kPuuid + "/activity-timeline", p["activityTimeline"]},
      {"get_performance_stats", R"({"puuid":)" + puuid + "}", "/v1/players/" + kPuuid + "/performance-stats",
       "/v1/players/" + kPuuid + "/performance-stats", p["performanceStats"]},
  };
}

// A fresh harness for each read makes requests() hold only that command's call. The reply must
// come back equal to the JSON served, and no Authorization header may be sent.
TEST(BackEndReads, EachSendsItsRequestAndAnswersTheReplyUnchanged) {
  for (const auto& read : normal_reads()) {
    SCOPED_TRACE(std::string(read.command) + " " + read.args);
    CommandHarness h;
    h.backend.on("GET", read.path, test::FakeReply{200, read.reply.dump()});
    EXPECT_EQ(ok_json(h.invoke(read.command, read.args)), read.reply);
    const auto requests = h.backend.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, read.target);
    EXPECT_FALSE(requests[0].header("Authorization"));
  }
}

// A 404 answers "not found" whatever its body says; other failing statuses report the status line
// and the raw body; a 200 of the wrong shape fails decoding. Exactly one request per case means a
// failure is never retried.
TEST(BackEndReads, FailuresReachThePageAsTheirText) {
  struct Failure {
    const char* name;
    test::FakeReply reply;
    std::string expected;
  } failures[] = {
      {"not found", {404, R"({"error":"no such player"})"}, "not found"},
      {"server error", {500, "boom"}, "API returned 500 Internal Server Error: boom"},
      {"not the record", {200, R"({"unexpected":true})"}, "API response decode failed: error decoding response body"},
  };
  for (const auto& read : normal_reads()) {
    for (const auto& failure : failures) {
      SCOPED_TRACE(std::string(read.command) + ": " + failure.name);
      CommandHarness h;
      h.backend.on("GET", read.path, failure.reply);
      EXPECT_EQ(error_text(h.invoke(read.command, read.args)), failure.expected);
      EXPECT_EQ(h.backend.requests().size(), 1u);
    }
  }
}

// The second on() call for the same path answers the second invoke, so a null body is checked in
// place of the list and is refused as a decode failure.
TEST(BackEndReads, EmptyListsStayEmptyAndNullIsNoList) {
  CommandHarness h;
  const auto path = "/v1/players/" + kPuuid + "/role-stats";
  h.backend.on("GET", path, test::FakeReply{200, "[]"});
  const auto args = nlohmann::json{{"puuid", kPuuid}}.dump();
  EXPECT_EQ(h.invoke("get_role_stats", args).json, "[]");
  h.backend.on("GET", path, test::FakeReply{200, "null"});
  EXPECT_EQ(error_text(h.invoke("get_role_stats", args)), "API response decode failed: error decoding response body");
}

// Only the prefix is checked, since the rest of the text comes from the connection error;
// rfind(..., 0) == 0 tests for a prefix.
TEST(BackEndReads, AnUnreachableBackEndIsARequestFailure) {
  test::RefusingPort closed;
  CommandHarness h({}, "http://127.0.0.1:" + std::to_string(closed.port()));
  const auto text = error_text(h.invoke("get_seasons"));
  EXPECT_EQ(text.rfind("API request failed: ", 0), 0u) << text;
}

// The table pins these ranges: recent targets 1..50, default 6; match history 1..10000; champion
// stats up to 200, default 15; synergies minGames 1..50 and limit 1..200; co-players at least 1
// with no upper bound up to the largest i64. Keys are case-sensitive, so "Limit" is ignored and
// the default applies. Only integral JSON integers are accepted: 6.0, strings, booleans and values
// past the i64 range are refused.
TEST(BackEndReads, LimitsAreClampedOrRefusedBeforeAnyRequest) {
  const auto player_path = [](const char* endpoint) { return "/v1/players/" + kPuuid + "/" + endpoint; };
  const std::string bad_limit = "invalid type: expected a signed 64-bit integer";
  struct Clamp {
    const char* command;
    const char* limits;  // the integer arguments, spliced into the arguments object
    std::string path;
    std::string query_or_error;  // the query sent, or a part of the argument error
  } clamps[] = {
      {"get_recent_targets", R"("limit":0)", "/v1/recent-targets", "limit=1"},
      {"get_recent_targets", R"("limit":-5)", "/v1/recent-targets", "limit=1"},
      {"get_recent_targets", R"("limit":50)", "/v1/recent-targets", "limit=50"},
      {"get_recent_targets", R"("limit":1000000)", "/v1/recent-targets", "limit=50"},
      {"get_recent_targets", R"("limit":null)", "/v1/recent-targets", "limit=6"},
      {"get_recent_targets", R"("Limit":3)", "/v1/recent-targets", "limit=6"},
      {"get_recent_targets", R"("limit":9223372036854775807)", "/v1/recent-targets", "limit=50"},
      {"get_recent_targets", R"("limit":9223372036854775808)", "/v1/recent-targets", bad_limit},
      {"get_recent_targets", R"("limit":6.0)", "/v1/recent-targets", bad_limit},
      {"get_recent_targets", R"("limit":6.5)", "/v1/recent-targets", bad_limit},
      {"get_recent_targets", R"("limit":"6")", "/v1/recent-targets", bad_limit},
      {"get_recent_targets", R"("limit":true)", "/v1/recent-targets", bad_limit},
      {"get_match_history", R"("limit":0)", player_path("match-history"), "limit=1"},
      {"get_match_history", R"("limit":-5)", player_path("match-history"), "limit=1"},
      {"get_match_history", R"("limit":5000)", player_path("match-history"), "limit=5000"},
      {"get_match_history", R"("limit":10001)", player_path("match-history"), "limit=10000"},
      {"get_match_history", R"("limit":6.0)", player_path("match-history"), bad_limit},
      {"get_champion_stats", R"("limit":null)", player_path("champion-stats"), "limit=15"},
      {"get_champion_stats", R"("limit":201)", player_path("champion-stats"), "limit=200"},
      {"get_champion_stats", R"("limit":"6")", player_path("champion-stats"), bad_limit},
      {"get_synergies", R"("minGames":0,"limit":500)", player_path("synergies"), "minGames=1&limit=200"},
      {"get_synergies", R"("minGames":51,"limit":0)", player_path("synergies"), "minGames=50&limit=1"},
      {"get_synergies", R"("minGames":null)", player_path("synergies"), "minGames=5&limit=30"},
      {"get_synergies", R"("minGames":2.5,"limit":"x")", player_path("synergies"), "`minGames`"},
      {"get_coplayers", R"("limit":50000)", player_path("coplayers"), "limit=50000"},
      {"get_coplayers", R"("limit":-1)", player_path("coplayers"), "limit=1"},
      {"get_coplayers", R"("limit":9223372036854775807)", player_path("coplayers"), "limit=9223372036854775807"},
      {"get_coplayers", R"("limit":9223372036854775808)", player_path("coplayers"), bad_limit},
  };
  // Every argument object carries puuid; get_recent_targets still succeeds with it, so unneeded
  // keys are ignored.
  for (const auto& clamp : clamps) {
    const std::string args = R"({"puuid":")" + kPuuid + R"(",)" + clamp.limits + "}";
    SCOPED_TRACE(std::string(clamp.command) + " " + args);
    CommandHarness h;
    h.backend.on("GET", clamp.path, test::FakeReply{200, "[]"});
    const auto answer = h.invoke(clamp.command, args);
    const auto requests = h.backend.requests();
    // An expected value containing '=' is a query to compare; anything else is an error fragment,
    // and then nothing may have been sent.
    if (clamp.query_or_error.find('=') != std::string::npos) {
      EXPECT_TRUE(answer.ok) << answer.json;
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0].query, clamp.query_or_error);
    } else {
      const auto text = error_text(answer);
      EXPECT_NE(text.find(clamp.query_or_error), std::string::npos) << text;
      EXPECT_NE(text.find(clamp.command), std::string::npos) << text;
      EXPECT_TRUE(requests.empty());
    }
  }
}

// One harness serves all the cases, so the final check proves none of them sent a request. A null
// puuid is reported as missing, like an absent one. The two game-name/tag-line format errors have
// no "invalid args" prefix.
TEST(BackEndReads, ArgumentErrorsNameTheFirstBadArgumentAndSendNothing) {
  CommandHarness h;
  const struct {
    const char* command;
    const char* args;
    const char* expected;
  } cases[] = {
      {"get_profile", "{}", "invalid args `puuid` for command `get_profile`: missing required key puuid"},
      {"get_profile", R"({"puuid":null})",
       "invalid args `puuid` for command `get_profile`: missing required key puuid"},
      {"get_profile", R"({"puuid":42})",
       "invalid args `puuid` for command `get_profile`: invalid type: expected a string"},
      {"get_profile", R"({"puuid":"abc","seasonCode":3})",
       "invalid args `seasonCode` for command `get_profile`: invalid type: expected a string"},
      {"get_synergies", R"({"minGames":2.5})",
       "invalid args `puuid` for command `get_synergies`: missing required key puuid"},
      {"get_coplayer_matches", R"({"rootPuuid":"a"})",
       "invalid args `otherPuuid` for command `get_coplayer_matches`: missing required key otherPuuid"},
      {"get_match_detail", "not json",
       "invalid args `matchId` for command `get_match_detail`: the arguments are not JSON"},
      {"get_profile_by_riot_id", R"({"riotId":"Jo#EU"})", "Invalid Riot ID format \u2014 expected `gameName#tagLine`"},
      {"get_profile_by_riot_id", R"({"riotId":""})", "Invalid Riot ID format \u2014 expected `gameName#tagLine`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.args);
    EXPECT_EQ(error_text(h.invoke(c.command, c.args)), c.expected);
  }
  EXPECT_TRUE(h.backend.requests().empty());
}

// An empty puuid leaves an empty path segment ("//"), a '/' in the puuid is sent as %2F, and a
// null seasonCode adds no season parameter.
TEST(BackEndReads, EmptyTextArgumentsAreSentAsGiven) {
  CommandHarness h;
  h.backend.on("GET", "/v1/players//role-stats", test::FakeReply{200, "[]"});
  EXPECT_EQ(h.invoke("get_role_stats", R"({"puuid":""})").json, "[]");
  h.backend.on("GET", "/v1/profile/a%2Fb", test::FakeReply{200, player()["profile"].dump()});
  EXPECT_TRUE(h.invoke("get_profile", R"({"puuid":"a/b","seasonCode":null})").ok);
  ASSERT_EQ(h.backend.requests().size(), 2u);
  EXPECT_EQ(h.backend.requests()[1].target, "/v1/profile/a%2Fb");
}

// Names match exactly: changes in case, a trailing space, an empty name or a bare prefix like
// "crawl" all yield an invalid start. Commands without arguments ignore whatever they get,
// including text that is not JSON; the default harness has no API key.
TEST(CommandTable, NamesMatchExactlyAndArgumentFreeCommandsTakeAnyArguments) {
  CommandHarness h;
  for (const char* name : {"get_seasonz", "Get_Seasons", "get_seasons ", "", "crawl"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(h.start(name, "{}").valid());
  }
  h.backend.on("GET", "/v1/seasons", test::FakeReply{200, "[]"});
  for (const char* args : {"{}", "[]", "null", R"({"limit":"x"})", "not json"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(h.invoke("get_seasons", args).json, "[]");
    EXPECT_EQ(h.invoke("has_api_key", args).json, "false");
    EXPECT_TRUE(h.invoke("get_rate_limit_status", args).ok);
  }
}

// Sorting and then adjacent_find catches duplicate names. The expected list is in byte order ('_'
// sorts before letters), so a new command's name must go in at its sorted place.
TEST(CommandTable, HoldsEveryCommandOnce) {
  CommandHarness h;
  const auto table = command_table(h.state());
  std::vector<std::string> names;
  for (const auto& command : table) names.emplace_back(command.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  const std::vector<std::string> expected = {"consolidate_riot_id",   "crawl_player",
                                             "crawl_player_by_puuid", "get_activity_timeline",
                                             "get_champ_select_lobby", "get_champion_stats",
                                             "get_coplayer_matches",
                                             "get_coplayers",         "get_live_game",
                                             "get_match_detail",      "get_match_history",
                                             "get_match_timeline",    "get_performance_stats",
                                             "get_profile",           "get_profile_by_riot_id",
                                             "get_rate_limit_status", "get_recent_targets",
                                             "get_role_stats",        "get_seasons",
                                             "get_synergies",         "has_api_key",
                                             "merge_player_into",     "refresh_player_identity",
                                             "resolve_riot_id",       "set_api_key"};
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace pelorin::commands
