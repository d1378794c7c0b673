#include <gtest/gtest.h>

#include "command_harness.hpp"

namespace pelorin::commands {
namespace {

using testing::CommandHarness;
using testing::error_text;

// The crawl itself is the crawler's; here only that the rows reach it with the state's clients and
// its event sink.
TEST(CrawlRows, ReachTheCrawlWithTheSharedClientsAndSink) {
  CommandHarness h;
  EXPECT_EQ(error_text(h.invoke("crawl_player", R"({"riotId":"no hash"})")),
            "Invalid Riot ID format \u2014 expected `gameName#tagLine`");
  EXPECT_EQ(error_text(h.invoke("crawl_player_by_puuid", R"({"puuid":"x"})")), "missing or invalid Riot API key");
  EXPECT_TRUE(h.events.events().empty());
  EXPECT_TRUE(h.riot.requests().empty());

  h.give_riot_key();
  h.backend.on("GET", "/v1/seasons",
               test::FakeReply{200, R"([{"code":"S1","label":"S1","startAt":0,"endAt":null,"isCurrent":true}])"});
  EXPECT_EQ(error_text(h.invoke("crawl_player", R"({"riotId":"Ab Cd#EUW","seasonCode":"nope"})")),
            "unknown season `nope`");
  EXPECT_EQ(error_text(h.invoke("crawl_player_by_puuid", R"({"puuid":"nobody"})")), "not found");
  ASSERT_EQ(h.riot.requests().size(), 1u);
  EXPECT_EQ(h.riot.requests()[0].target, "/riot/account/v1/accounts/by-puuid/nobody");
}

}  // namespace
}  // namespace pelorin::commands
