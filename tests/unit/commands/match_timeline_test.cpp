/*
 * Tests the get_match_timeline command through CommandHarness against a fake Riot. A successful
 * call returns a summarised timeline and sends exactly one request, routed to "europe". Each
 * failure reaches the caller as its error text. The match id is sent as a single percent-encoded
 * path segment.
 */
#include <gtest/gtest.h>

#include <string>

#include "command_harness.hpp"

namespace pelorin::commands {
namespace {

using testing::CommandHarness;
using testing::error_text;
using testing::ok_json;

TEST(MatchTimeline, TheRiotTimelineIsAnsweredSummarised) {
  CommandHarness h;
  h.give_riot_key();
  // The player's second game is made from the sample that has a timeline.
  const auto match_id = h.riot.players()[0].match_ids[1];
  const auto timeline = ok_json(h.invoke("get_match_timeline", nlohmann::json{{"matchId", match_id}}.dump()));
  EXPECT_EQ(timeline["frameIntervalMs"], 60000);
  EXPECT_GT(timeline["gameDurationMs"].get<std::int64_t>(), 0);
  EXPECT_EQ(timeline["participants"].size(), 10u);
  EXPECT_FALSE(timeline["events"].empty());
  EXPECT_FALSE(timeline["frames"].empty());
  // ASSERT rather than EXPECT, because the next two lines index requests()[0] and would read past
  // the end if no request was made.
  ASSERT_EQ(h.riot.requests().size(), 1u);
  EXPECT_EQ(h.riot.requests()[0].routing, "europe");
  EXPECT_EQ(h.riot.requests()[0].target, "/lol/match/v5/matches/" + match_id + "/timeline");
}

TEST(MatchTimeline, FailuresReachThePageAsTheirText) {
  struct Case {
    const char* name;
    bool key;
    std::optional<test::RiotReply> reply;
    std::string expected;
    std::size_t riot_requests;
  };
  // riot_requests counts the calls that reached the fake Riot. Without a key the command fails
  // before any request. The "null" and "[]" bodies decode as JSON but lack the info object, while
  // "<html>" fails to decode at all, so they give different errors.
  const Case cases[] = {
      {"no key", false, {}, "missing or invalid Riot API key", 0},
      {"unknown match", true, {}, "not found", 1},
      {"revoked key", true, test::RiotReply::status_only(401),
       "unauthorized \u2014 check your Riot API key (it may have expired)", 1},
      {"null document", true, test::RiotReply{200, std::nullopt, std::string("null")}, "timeline: missing info", 1},
      {"empty array", true, test::RiotReply{200, std::nullopt, std::string("[]")}, "timeline: missing info", 1},
      {"not JSON", true, test::RiotReply{200, std::nullopt, std::string("<html>")},
       "HTTP error: error decoding response body", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandHarness h;
    if (c.key) h.give_riot_key();
    // A case with no scripted reply leaves the fake's own answer for "EUW1_1", which the "unknown
    // match" case expects to be "not found".
    if (c.reply) h.riot.script(*c.reply);
    EXPECT_EQ(error_text(h.invoke("get_match_timeline", R"({"matchId":"EUW1_1"})")), c.expected);
    EXPECT_EQ(h.riot.requests().size(), c.riot_requests);
  }
}

TEST(MatchTimeline, TheIdIsOnePercentEncodedSegment) {
  CommandHarness h;
  h.give_riot_key();
  // The space becomes %20 and the slash %2F, so "a b/c" stays one segment instead of adding a path
  // level. The fake knows no such match and answers "not found".
  EXPECT_EQ(error_text(h.invoke("get_match_timeline", R"({"matchId":"a b/c"})")), "not found");
  ASSERT_EQ(h.riot.requests().size(), 1u);
  EXPECT_EQ(h.riot.requests()[0].target, "/lol/match/v5/matches/a%20b%2Fc/timeline");
}

}  // namespace
}  // namespace pelorin::commands
