/*
 * Tests the identity commands through the harness: resolving a Riot ID, refreshing a player's
 * stored identity, consolidating a Riot ID and merging one puuid into another. Riot lookups run
 * first against the fake Riot, and only a successful lookup leads to a write to the fake back-end.
 * The tests therefore check each answer together with the exact requests each side received,
 * including bodies and headers.
 */
#include <gtest/gtest.h>

#include <string>

#include "command_harness.hpp"

namespace pelorin::commands {
namespace {

using testing::CommandHarness;
using testing::error_text;
using testing::ok_json;

// Shared by the cases where the ID fails the format check; these are the only cases that also
// require that no Riot request was made.
const std::string kInvalidRiotId = "Invalid Riot ID format \u2014 expected `gameName#tagLine`";

TEST(IdentityCommands, ResolveAnswersTheAccountAsRiotWritesIt) {
  CommandHarness h;
  h.give_riot_key();
  const auto& player = h.riot.players()[0];
  // Spaces around the name, the tag and '#' are trimmed, but the request path keeps the user's
  // case, with the inner space percent-encoded as %20. The answer carries Riot's spelling, "Ab Cd"
  // and "EUW".
  EXPECT_EQ(ok_json(h.invoke("resolve_riot_id", R"({"riotId":"  ab cd # euw "})")),
            nlohmann::json::array({player.puuid, "Ab Cd", "EUW"}));
  ASSERT_EQ(h.riot.requests().size(), 1u);
  EXPECT_EQ(h.riot.requests()[0].target, "/riot/account/v1/accounts/by-riot-id/ab%20cd/euw");
}

TEST(IdentityCommands, RiotFailuresEndTheCommandBeforeTheBackEnd) {
  struct Case {
    const char* command;
    const char* args;
    bool key;
    std::optional<test::RiotReply> riot;
    std::string expected;
  };
  const std::string unknown_puuid = R"({"puuid":"nobody"})";
  // Each case stops at a different Riot-side step: the format check ("EU" is refused as a tag
  // here), a missing key, a scripted 401, or a puuid or name the fake world lacks.
  const Case cases[] = {
      {"resolve_riot_id", R"({"riotId":"no hash"})", true, {}, kInvalidRiotId},
      {"consolidate_riot_id", R"({"riotId":"Ab Cd#EU"})", true, {}, kInvalidRiotId},
      {"resolve_riot_id", R"({"riotId":"Ab Cd#EUW"})", false, {}, "missing or invalid Riot API key"},
      {"refresh_player_identity", R"({"puuid":"x"})", false, {}, "missing or invalid Riot API key"},
      {"consolidate_riot_id", R"({"riotId":"Ab Cd#EUW"})", true, test::RiotReply::status_only(401),
       "unauthorized \u2014 check your Riot API key (it may have expired)"},
      {"refresh_player_identity", unknown_puuid.c_str(), true, {}, "not found"},
      {"resolve_riot_id", R"({"riotId":"Nobody#EUW"})", true, {}, "not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.args);
    // A new harness per case keeps each case's recorded requests and key state separate.
    CommandHarness h;
    if (c.key) h.give_riot_key();
    if (c.riot) h.riot.script(*c.riot);
    EXPECT_EQ(error_text(h.invoke(c.command, c.args)), c.expected);
    EXPECT_TRUE(h.backend.requests().empty());
    // Only format and key failures are certain to reach no Riot request; the other cases fail on
    // Riot's reply.
    if (!c.key || c.expected == kInvalidRiotId) {
      EXPECT_TRUE(h.riot.requests().empty());
    }
  }
}

TEST(IdentityCommands, RefreshSendsTheCurrentRiotIdWithTheApplicationKey) {
  CommandHarness h;
  h.give_riot_key();
  const auto& player = h.riot.players()[1];
  h.backend.on("POST", "/v1/sync/player-identity", test::FakeReply{204, ""});
  // The answer is the [gameName, tagLine] pair; a 204 with an empty body counts as success.
  EXPECT_EQ(ok_json(h.invoke("refresh_player_identity", nlohmann::json{{"puuid", player.puuid}}.dump())),
            nlohmann::json::array({"\xC3\x89lodie", "FR1"}));
  const auto requests = h.backend.requests();
  ASSERT_EQ(requests.size(), 1u);
  // The body is compared as text, so the key order, the "euw1" region and the unescaped name all
  // have to match exactly.
  EXPECT_EQ(requests[0].body,
            R"({"puuid":")" + player.puuid + R"(","gameName":"Élodie","tagLine":"FR1","region":"euw1"})");
  EXPECT_EQ(requests[0].header("Authorization"), std::string("Bearer ") + testing::kAppKey);
  EXPECT_EQ(requests[0].header("Content-Type"), "application/json");

  // Registering the route again replaces its reply. A 500 is answered as an error carrying the
  // status, its reason phrase and the body.
  h.backend.on("POST", "/v1/sync/player-identity", test::FakeReply{500, "db down"});
  EXPECT_EQ(error_text(h.invoke("refresh_player_identity", nlohmann::json{{"puuid", player.puuid}}.dump())),
            "API returned 500 Internal Server Error: db down");
}

TEST(IdentityCommands, ConsolidateSendsRiotsSpellingAndAnswersBothCounts) {
  CommandHarness h;
  h.give_riot_key();
  const auto& player = h.riot.players()[0];
  h.backend.on("POST", "/v1/admin/consolidate-riot-id",
               test::FakeReply{200, R"({"mergedPuuids":2,"matchesRerouted":37,"note":"extra"})"});
  // The request carries Riot's spelling and current puuid rather than the user's "AB CD#euw". Of
  // the reply only mergedPuuids and matchesRerouted are used, giving [2,37], and the extra note
  // field is ignored.
  EXPECT_EQ(h.invoke("consolidate_riot_id", R"({"riotId":"AB CD#euw"})").json, "[2,37]");
  ASSERT_EQ(h.backend.requests().size(), 1u);
  EXPECT_EQ(h.backend.requests()[0].body,
            R"({"gameName":"Ab Cd","tagLine":"EUW","currentPuuid":")" + player.puuid + R"("})");

  // A reply without matchesRerouted fails decoding, so both fields are required.
  h.backend.on("POST", "/v1/admin/consolidate-riot-id", test::FakeReply{200, R"({"mergedPuuids":2})"});
  EXPECT_EQ(error_text(h.invoke("consolidate_riot_id", R"({"riotId":"Ab Cd#EUW"})")),
            "API response decode failed: error decoding response body");
}

TEST(IdentityCommands, MergeAnswersTheReroutedCount) {
  CommandHarness h;
  h.backend.on("POST", "/v1/admin/merge", test::FakeReply{200, R"({"matchesRerouted":0})"});
  // No Riot key is given in this test: merging talks only to the back-end, with the application
  // key as bearer token.
  EXPECT_EQ(h.invoke("merge_player_into", R"({"fromPuuid":"old","toPuuid":"new"})").json, "0");
  ASSERT_EQ(h.backend.requests().size(), 1u);
  EXPECT_EQ(h.backend.requests()[0].body, R"({"fromPuuid":"old","toPuuid":"new"})");
  EXPECT_EQ(h.backend.requests()[0].header("Authorization"), std::string("Bearer ") + testing::kAppKey);

  h.backend.on("POST", "/v1/admin/merge", test::FakeReply{404, ""});
  // A 404 from the back-end is answered as "not found", the same text that a Riot miss gives.
  EXPECT_EQ(error_text(h.invoke("merge_player_into", R"({"fromPuuid":"old","toPuuid":"new"})")), "not found");
}

TEST(IdentityCommands, MergeRefusesEmptyOrEqualPuuidsBeforeSending) {
  CommandHarness h;
  h.backend.on("POST", "/v1/admin/merge", test::FakeReply{200, R"({"matchesRerouted":5})"});
  // Equal or empty puuids are refused by the command itself, while a missing key is an argument
  // error. The route would answer 5, yet it receives no request.
  const struct {
    const char* args;
    const char* expected;
  } cases[] = {
      {R"({"fromPuuid":"same","toPuuid":"same"})", "merge refused: a player cannot be merged into itself"},
      {R"({"fromPuuid":"","toPuuid":"new"})", "merge refused: both puuids must be given"},
      {R"({"fromPuuid":"old","toPuuid":""})", "merge refused: both puuids must be given"},
      {R"({"fromPuuid":"","toPuuid":""})", "merge refused: both puuids must be given"},
      {R"({"toPuuid":"new"})",
       "invalid args `fromPuuid` for command `merge_player_into`: missing required key fromPuuid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(error_text(h.invoke("merge_player_into", c.args)), c.expected);
  }
  EXPECT_TRUE(h.backend.requests().empty());
}

}  // namespace
}  // namespace pelorin::commands
