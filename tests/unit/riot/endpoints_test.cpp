/*
 * Endpoint helpers are run against the fake Riot server. Each call is checked both for the value
 * it decodes and for the routing value and target of the request it sent, read back through
 * last(). The fixture gives one client the fake's key for a whole test, so requests pile up in
 * order and last() sees the newest. Scripted replies replace the fake's usual answer to test
 * decoding failures and statuses.
 */
#include "riot/endpoints.hpp"

#include <gtest/gtest.h>

#include "fakes/fake_riot.hpp"
#include "support/fake_clock.hpp"

namespace pelorin::riot {
namespace {

using test::RiotReply;

struct Endpoints : ::testing::Test {
  test::FakeRiot riot;
  test::FakeClock clock;
  RiotClient client{riot.base_url(), clock};

  void SetUp() override { client.set_api_key_slot(riot.api_key()); }
  // Uses at(), so an index past the fake's players throws instead of reading out of range.
  const test::FakePlayer& player(std::size_t i) const { return riot.players().at(i); }
  // Routing value and target of the last request.
  std::pair<std::string, std::string> last() const {
    // Copies the request list and reads its last entry, so at least one request must have been
    // sent first.
    const auto seen = riot.requests();
    return {seen.back().routing, seen.back().target};
  }
};

TEST_F(Endpoints, AccountByRiotIdEncodesNameAndTagEach) {
  // The Riot ID's name and tag are percent-encoded separately, the space becoming %20.
  const auto account = account_by_riot_id(client, "Ab Cd", "EUW");
  ASSERT_TRUE(account.ok()) << account.error().message();
  EXPECT_EQ(account->puuid, player(0).puuid);
  EXPECT_EQ(last(), (std::pair<std::string, std::string>{"europe", "/riot/account/v1/accounts/by-riot-id/Ab%20Cd/EUW"}));

  // Each byte of a multi-byte UTF-8 character is encoded on its own in upper-case hex, while the
  // decoded game name comes back as the same bytes.
  const auto accented = account_by_riot_id(client, "\xC3\x89lodie", "FR1");
  ASSERT_TRUE(accented.ok()) << accented.error().message();
  EXPECT_EQ(accented->game_name, "\xC3\x89lodie");
  EXPECT_EQ(last().second, "/riot/account/v1/accounts/by-riot-id/%C3%89lodie/FR1");

  // A slash or number sign in the name stays inside its path segment.
  const auto unknown = account_by_riot_id(client, "a/b#c+d~e_f.g-h", "T 1");
  ASSERT_FALSE(unknown.ok());
  EXPECT_TRUE(unknown.error().is<AppError::NotFound>());
  EXPECT_EQ(last().second, "/riot/account/v1/accounts/by-riot-id/a%2Fb%23c%2Bd~e_f.g-h/T%201");
}

TEST_F(Endpoints, PuuidPathsAndRouting) {
  const auto& puuid = player(2).puuid;
  // Account lookups route to "europe" and summoner lookups to "euw1", each with the puuid as the
  // last path segment.
  const auto account = account_by_puuid(client, puuid);
  ASSERT_TRUE(account.ok()) << account.error().message();
  EXPECT_EQ(account->game_name, "Iqushi");
  EXPECT_EQ(last(), (std::pair<std::string, std::string>{"europe", "/riot/account/v1/accounts/by-puuid/" + puuid}));

  const auto summoner = summoner_by_puuid(client, puuid);
  ASSERT_TRUE(summoner.ok()) << summoner.error().message();
  EXPECT_EQ(summoner->summoner_level, player(2).summoner_level);
  EXPECT_EQ(summoner->profile_icon_id, player(2).profile_icon_id);
  EXPECT_EQ(last(), (std::pair<std::string, std::string>{"euw1", "/lol/summoner/v4/summoners/by-puuid/" + puuid}));
}

TEST(MatchIdsQuery, KeysInOrderAndAbsentOnesLeftOut) {
  // Keys come in the order start, count, queue, startTime, endTime, and absent optionals are left
  // out. SoloQ writes 420 and Flex 440, and extreme and negative values are printed in full.
  const std::pair<MatchIdsQuery, std::string> cases[] = {
      {{0, 100, std::nullopt, std::nullopt, std::nullopt}, "start=0&count=100"},
      {{0, 100, RankedQueue::SoloQ, 1767225600, 1767312000}, "start=0&count=100&queue=420&startTime=1767225600&endTime=1767312000"},
      {{100, 20, RankedQueue::Flex, std::nullopt, 5}, "start=100&count=20&queue=440&endTime=5"},
      {{0, 1, std::nullopt, -5, std::nullopt}, "start=0&count=1&startTime=-5"},
      {{4294967295u, 0, std::nullopt, INT64_MIN, INT64_MAX},
       "start=4294967295&count=0&startTime=-9223372036854775808&endTime=9223372036854775807"},
  };
  for (const auto& [query, text] : cases) EXPECT_EQ(match_ids_query_text(query), text);
}

TEST_F(Endpoints, MatchIdsMatchAndTimeline) {
  const auto& puuid = player(0).puuid;
  // Start 0 and count 100 return all of the fake player's match ids, in order.
  const auto ids = match_ids_by_puuid(client, puuid, {0, 100, std::nullopt, std::nullopt, std::nullopt});
  ASSERT_TRUE(ids.ok()) << ids.error().message();
  EXPECT_EQ(ids.value(), player(0).match_ids);
  EXPECT_EQ(last(), (std::pair<std::string, std::string>{"europe", "/lol/match/v5/matches/by-puuid/" + puuid + "/ids?start=0&count=100"}));

  // With SoloQ set, the queue key follows count in the target.
  const auto solo = match_ids_by_puuid(client, puuid, {1, 2, RankedQueue::SoloQ, std::nullopt, std::nullopt});
  ASSERT_TRUE(solo.ok());
  EXPECT_EQ(solo->size(), 2u);
  EXPECT_EQ(last().second, "/lol/match/v5/matches/by-puuid/" + puuid + "/ids?start=1&count=2&queue=420");

  const auto match = match_by_id(client, ids->at(1));
  ASSERT_TRUE(match.ok()) << match.error().message();
  EXPECT_EQ(match->metadata.match_id, ids->at(1));
  EXPECT_EQ(match->info.participants.size(), 10u);
  EXPECT_EQ(last(), (std::pair<std::string, std::string>{"europe", "/lol/match/v5/matches/" + ids->at(1)}));

  const auto timeline = timeline_by_match_id(client, ids->at(1));
  ASSERT_TRUE(timeline.ok()) << timeline.error().message();
  // The timeline comes back as a raw JSON document and is indexed directly.
  EXPECT_EQ((*timeline)["metadata"]["matchId"], ids->at(1));
  EXPECT_EQ(last().second, "/lol/match/v5/matches/" + ids->at(1) + "/timeline");
}

TEST_F(Endpoints, ReplyOfTheWrongShapeIsAnHttpDecodingError) {
  const std::pair<std::string, std::string> bodies[] = {
      {"/lol/match/v5/matches/by-puuid/", R"({"ids":[]})"},
      {"/lol/match/v5/matches/by-puuid/", R"(["a",1])"},
      {"/lol/match/v5/matches/by-puuid/", R"(["a"] x)"},
  };
  for (const auto& [prefix, body] : bodies) {
    // An object, an array holding a number, and an array followed by stray text all fail to decode
    // as an id list. Each surfaces as the HTTP decoding error.
    riot.script({200, std::nullopt, body, {}, {}}, prefix);
    const auto ids = match_ids_by_puuid(client, "p", {});
    ASSERT_FALSE(ids.ok()) << body;
    EXPECT_EQ(ids.error().message(), "HTTP error: error decoding response body") << body;
  }
  // This account body is valid JSON, yet the account decoder rejects it, and that also becomes an
  // Http error.
  riot.script({200, std::nullopt, R"({"puuid":"p","gameName":"g"})", {}, {}});
  const auto account = account_by_puuid(client, "p");
  ASSERT_FALSE(account.ok());
  EXPECT_TRUE(account.error().is<AppError::Http>());
}

TEST_F(Endpoints, TimelineAcceptsAnyJsonDocument) {
  // An empty object is accepted: the timeline helper returns the parsed document without checking
  // its shape.
  riot.script({200, std::nullopt, "{}", {}, {}});
  const auto empty = timeline_by_match_id(client, "EUW1_1");
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty->is_object() && empty->empty());

  riot.script(RiotReply::malformed_body());
  const auto broken = timeline_by_match_id(client, "EUW1_1");
  ASSERT_FALSE(broken.ok());
  EXPECT_TRUE(broken.error().is<AppError::Http>());
}

TEST_F(Endpoints, ActiveGameNotFoundMeansNoGame) {
  const auto in_game = active_game_by_summoner(client, player(0).puuid);
  ASSERT_TRUE(in_game.ok()) << in_game.error().message();
  ASSERT_TRUE(in_game->has_value());
  EXPECT_EQ((*in_game)->participants.at(0).puuid, player(0).puuid);
  EXPECT_EQ(last(), (std::pair<std::string, std::string>{"euw1", "/lol/spectator/v5/active-games/by-summoner/" + player(0).puuid}));

  const auto before = riot.requests().size();
  // The fake has no active game for the second player. Its not-found answer becomes an empty
  // optional after one request, with no retry.
  const auto idle = active_game_by_summoner(client, player(1).puuid);
  ASSERT_TRUE(idle.ok());
  EXPECT_FALSE(idle->has_value());
  EXPECT_EQ(riot.requests().size(), before + 1);

  // Only not-found means no game; a 403 still surfaces as Forbidden.
  riot.script(RiotReply::status_only(403));
  const auto forbidden = active_game_by_summoner(client, player(1).puuid);
  ASSERT_FALSE(forbidden.ok());
  EXPECT_TRUE(forbidden.error().is<AppError::Forbidden>());
}

}  // namespace
}  // namespace pelorin::riot
