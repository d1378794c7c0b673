/*
 * Runs the two crawl commands through the full command harness and checks three things: they
 * refuse bad arguments and a missing key before any request, they look the player up through the
 * shared Riot client, and they report progress through the harness's recording sink. The second
 * test holds the back-end's exists-batch answer so that two crawls of one player overlap. It then
 * releases that answer and checks that both crawls get the same answer. Progress is detected by
 * polling the sink for events whose payload has the "match_ids" phase.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "command_harness.hpp"

namespace pelorin::commands {
namespace {

using testing::CommandHarness;
using testing::error_text;

// The crawl itself is the crawler's; here only that the rows reach it with the state's clients and
// its event sink.
TEST(CrawlRows, ReachTheCrawlWithTheSharedClientsAndSink) {
  CommandHarness h;
  // Both refusals come before any Riot request or event. A Riot ID without '#' fails the format
  // check, and since no key is installed yet, the puuid crawl stops at the key check.
  EXPECT_EQ(error_text(h.invoke("crawl_player", R"({"riotId":"no hash"})")),
            "Invalid Riot ID format \u2014 expected `gameName#tagLine`");
  EXPECT_EQ(error_text(h.invoke("crawl_player_by_puuid", R"({"puuid":"x"})")), "missing or invalid Riot API key");
  EXPECT_TRUE(h.events.events().empty());
  EXPECT_TRUE(h.riot.requests().empty());

  // With a key and one current season "S1", an unknown seasonCode is refused before Riot is asked.
  // The single recorded request is the puuid lookup, which fails because the fake world has no
  // such account.
  h.give_riot_key();
  h.backend.on("GET", "/v1/seasons",
               test::FakeReply{200, R"([{"code":"S1","label":"S1","startAt":0,"endAt":null,"isCurrent":true}])"});
  EXPECT_EQ(error_text(h.invoke("crawl_player", R"({"riotId":"Ab Cd#EUW","seasonCode":"nope"})")),
            "unknown season `nope`");
  EXPECT_EQ(error_text(h.invoke("crawl_player_by_puuid", R"({"puuid":"nobody"})")), "not found");
  ASSERT_EQ(h.riot.requests().size(), 1u);
  EXPECT_EQ(h.riot.requests()[0].target, "/riot/account/v1/accounts/by-puuid/nobody");
}

// Waits until `count` "match_ids" progress events have been sent.
bool match_ids_events(const testing::RecordingSink& sink, std::size_t count) {
  // Polls every 10 ms for up to 30 seconds, taking a fresh copy of the events each round. A false
  // result means the deadline passed, and the callers turn that into a fatal assertion.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    const auto events = sink.events();
    const auto seen = std::count_if(events.begin(), events.end(), [](const auto& e) {
      return e.second.find(R"("phase":"match_ids")") != std::string::npos;
    });
    if (static_cast<std::size_t>(seen) >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(CrawlRows, ASecondCrawlOfTheRunningPlayerJoinsIt) {
  CommandHarness h;
  h.give_riot_key();
  const auto& player = h.riot.players()[0];
  h.backend.on("GET", "/v1/seasons",
               test::FakeReply{200, R"([{"code":"S1","label":"S1","startAt":0,"endAt":null,"isCurrent":true}])"});
  h.backend.on("POST", "/v1/sync/player", test::FakeReply{200, "{}"});
  h.backend.on("POST", "/v1/sync/match", test::FakeReply{200, "{}"});
  // Stalling exists-batch holds the first crawl after it has listed its match IDs. That leaves a
  // window in which the second invocation must arrive.
  h.backend.stall("POST", "/v1/matches/exists-batch");

  // The second request, by puuid, comes while the first waits on the exists-batch answer.
  auto first = h.start("crawl_player", R"({"riotId":"Ab Cd#EUW"})");
  ASSERT_TRUE(match_ids_events(h.events, 1));
  auto second = h.start("crawl_player_by_puuid", nlohmann::json{{"puuid", player.puuid}}.dump());
  // A second match_ids event means the second invocation got as far as listing match IDs while the
  // first was still held.
  ASSERT_TRUE(match_ids_events(h.events, 2));
  // Letting the stalled exists-batch replies through lets both crawls finish, so both futures can
  // resolve.
  h.backend.release();

  const auto a = CommandHarness::answer_of(first);
  const auto b = CommandHarness::answer_of(second);
  ASSERT_TRUE(a.ok) << a.json;
  // Equal answers, plus six match requests counted across both invocations together, are what show
  // that the second crawl joined the first.
  EXPECT_EQ(a.json, b.json);
  const auto seen = h.riot.requests();
  EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                          [](const auto& r) { return r.target.starts_with("/lol/match/v5/matches/EUW1_"); }),
            6);
}

}  // namespace
}  // namespace pelorin::commands
