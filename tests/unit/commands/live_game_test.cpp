/*
 * Tests get_live_game and the lobby enrichment used for a champion-select team. get_live_game
 * reads the player's active game from Riot's spectator endpoint, reads the viewed player's
 * co-players once with limit=10000, and reads one profile per participant. It then writes each
 * participant as a row with fixed keys in a fixed order. Identity and rank come from the profile,
 * and the with/against counts come from the matching co-player entry. Missing or failed back-end
 * data leaves those fields null or 0 while the game is still answered, whereas Riot failures end
 * the command with an error.
 */
#include "commands/live_game.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "command_harness.hpp"
#include "core/logging.hpp"

namespace pelorin::commands {
namespace {

using testing::backend_sample;
using testing::CommandHarness;
using testing::error_text;
using testing::ok_json;

// The exact key order of every participant row, whether it comes from a spectated game or from a
// lobby member.
const std::vector<std::string> kParticipantKeys = {
    "puuid",         "gameName",      "tagLine",     "teamId",     "championId",        "spell1Id",
    "spell2Id",      "lastCrawledAt", "tier",        "division",   "leaguePoints",      "gamesIndexed",
    "gamesWithRoot", "winsWithRoot",  "gamesVsRoot", "winsVsRoot", "lastSharedMatchId", "lastSharedPlayedAt"};

// Takes ordered_json because plain nlohmann::json sorts its keys, which would hide the order in
// which the answer was written.
std::vector<std::string> keys_in_order(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// What a row carries of a player the back-end holds no profile of and who never met the root.
void expect_unknown(const nlohmann::json& participant) {
  // For such a player the rank and last-shared fields are null, but the five counts are 0 rather
  // than null.
  for (const char* key : {"tier", "division", "leaguePoints", "lastSharedMatchId", "lastSharedPlayedAt"}) {
    EXPECT_TRUE(participant[key].is_null()) << key;
  }
  for (const char* key : {"gamesIndexed", "gamesWithRoot", "winsWithRoot", "gamesVsRoot", "winsVsRoot"}) {
    EXPECT_EQ(participant[key], 0) << key;
  }
}

// The rank and games indexed of the sample's first profile (GOLD II, 41 LP, 5 games).
void expect_sample_profile(const nlohmann::json& participant) {
  EXPECT_EQ(participant["gameName"], "Ab Cd");
  EXPECT_EQ(participant["tagLine"], "EUW");
  EXPECT_EQ(participant["tier"], "GOLD");
  EXPECT_EQ(participant["division"], "II");
  EXPECT_EQ(participant["leaguePoints"], 41);
  EXPECT_EQ(participant["gamesIndexed"], 5);
}

// What the back-end was asked, in whatever order.
std::multiset<std::string> read_targets(const test::FakeServer& server) {
  // A multiset counts a repeated target twice, so an extra read of the same profile still fails
  // the comparison.
  std::multiset<std::string> targets;
  for (const auto& request : server.requests()) targets.insert(request.target);
  return targets;
}

TEST(LiveGame, EveryParticipantIsEnrichedInRiotsOrder) {
  CommandHarness h;
  h.give_riot_key();
  const auto& player = h.riot.players()[0];
  // Only the viewed player's profile route is registered, using the first player entry of the
  // sample.
  const auto profile = backend_sample()["players"].begin().value()["profile"];
  h.backend.on("GET", "/v1/profile/" + player.puuid, test::FakeReply{200, profile.dump()});

  const auto answer = h.invoke("get_live_game", nlohmann::json{{"puuid", player.puuid}}.dump());
  // Parsed as ordered_json so that the top-level key order can be checked; the ok check comes
  // right after.
  const auto game = nlohmann::ordered_json::parse(answer.json);
  ASSERT_TRUE(answer.ok) << answer.json;
  EXPECT_EQ(keys_in_order(game), (std::vector<std::string>{"gameId", "gameMode", "queueId", "gameStartTime",
                                                           "gameLength", "mapId", "participants", "bans"}));
  EXPECT_EQ(game["gameId"], 6900000000);
  EXPECT_EQ(game["gameMode"], "CLASSIC");
  EXPECT_EQ(game["queueId"], 420);
  EXPECT_EQ(game["gameStartTime"], 1718741775217);
  EXPECT_EQ(game["gameLength"], 383);
  EXPECT_EQ(game["mapId"], 11);
  ASSERT_EQ(game["bans"].size(), 10u);
  // Bans are passed through with their fields in Riot's form, including a championId of -1.
  EXPECT_EQ(game["bans"][0].dump(), R"({"teamId":100,"championId":-1,"pickTurn":1})");

  const auto& participants = game["participants"];
  ASSERT_EQ(participants.size(), 10u);
  const auto& self = participants[0];
  EXPECT_EQ(self["puuid"], player.puuid);
  expect_sample_profile(self);
  EXPECT_EQ(self["lastCrawledAt"].dump(), profile["lastCrawledAt"].dump());
  EXPECT_EQ(self["teamId"], 100);
  EXPECT_EQ(self["championId"], 117);
  EXPECT_EQ(self["spell1Id"], 4);
  EXPECT_EQ(self["spell2Id"], 7);

  // The rows keep Riot's order; the back-end is read once for the co-players and once per row. The
  // back-end knows none of the others and no co-players: their profile fields stay null, and the
  // game is answered.
  const auto spectated = test::FakeWorld().active_game(player)["participants"];
  ASSERT_EQ(spectated.size(), participants.size());
  // The co-player read always carries limit=10000, the same value as the coplayers default in the
  // limit tests.
  std::multiset<std::string> expected_reads = {"/v1/players/" + player.puuid + "/coplayers?limit=10000"};
  for (std::size_t i = 0; i < participants.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(keys_in_order(participants[i]), kParticipantKeys);
    EXPECT_EQ(participants[i]["puuid"], spectated[i]["puuid"]);
    expected_reads.insert("/v1/profile/" + participants[i]["puuid"].get<std::string>());
    // Rows after the first have no registered profile, so their name, tag and lastCrawledAt are
    // null as well.
    if (i > 0) {
      expect_unknown(participants[i]);
      EXPECT_TRUE(participants[i]["gameName"].is_null());
      EXPECT_TRUE(participants[i]["tagLine"].is_null());
      EXPECT_TRUE(participants[i]["lastCrawledAt"].is_null());
    }
  }
  EXPECT_EQ(read_targets(h.backend), expected_reads);
}

// Co-player entries of the root for some of the given puuids, as the back-end writes them.
std::string coplayers_of(const std::vector<std::pair<std::string, std::array<int, 4>>>& counts) {
  // Each array is {gamesWith, winsWith, gamesVs, winsVs}, and totalGames is gamesWith plus
  // gamesVs; for example, {1, 0, 5, 2} gives totalGames 6.
  auto list = nlohmann::json::array();
  for (const auto& [puuid, c] : counts) {
    list.push_back({{"puuid", puuid}, {"gameName", nullptr}, {"tagLine", nullptr}, {"totalGames", c[0] + c[2]},
                    {"gamesWith", c[0]}, {"winsWith", c[1]}, {"gamesVs", c[2]}, {"winsVs", c[3]},
                    {"lastMatchId", "EUW1_42"}, {"lastPlayedAt", 1767225600000}, {"lastCrawledAt", nullptr}});
  }
  return list.dump();
}

std::size_t requests_to(const test::FakeServer& server, std::string_view path) {
  const auto all = server.requests();
  // Compares path rather than target, so the limit query string does not affect the count.
  return std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.path == path; });
}

TEST(LiveGame, CountsAgainstTheViewedPlayerComeFromOneCoPlayerRead) {
  CommandHarness h;
  h.give_riot_key();
  const auto& player = h.riot.players()[0];
  const auto args = nlohmann::json{{"puuid", player.puuid}}.dump();
  const auto coplayers_path = "/v1/players/" + player.puuid + "/coplayers";

  // A failed read leaves every count at 0 and the game is still answered; the log tells why.
  h.backend.on("GET", coplayers_path, test::FakeReply{500, "boom"});
  log::Capture capture;
  const auto before = ok_json(h.invoke("get_live_game", args));
  ASSERT_EQ(before["participants"].size(), 10u);
  for (const auto& participant : before["participants"]) expect_unknown(participant);
  std::vector<log::Event> warned;
  for (const auto& event : capture.events()) {
    if (event.level == log::Level::Warn && event.message == "co-player read failed") warned.push_back(event);
  }
  ASSERT_EQ(warned.size(), 1u);
  // The single warning carries the back-end's error text as its only field.
  EXPECT_EQ(warned[0].fields,
            (decltype(warned[0].fields){{"error", "API returned 500 Internal Server Error: boom"}}));
  const std::string mate = before["participants"][1]["puuid"];
  const std::string foe = before["participants"][6]["puuid"];

  h.backend.on("GET", coplayers_path,
               test::FakeReply{200, coplayers_of({{mate, {33, 20, 0, 0}}, {foe, {1, 0, 5, 2}}, {"elsewhere", {9, 9, 9, 9}}})});
  const auto game = ok_json(h.invoke("get_live_game", args));
  // The co-player list is read once per invocation, not once per row.
  EXPECT_EQ(requests_to(h.backend, coplayers_path), 2u);  // one per invocation
  const auto& participants = game["participants"];
  EXPECT_EQ(participants[1]["gamesWithRoot"], 33);
  EXPECT_EQ(participants[1]["winsWithRoot"], 20);
  EXPECT_EQ(participants[1]["gamesVsRoot"], 0);
  EXPECT_EQ(participants[1]["lastSharedMatchId"], "EUW1_42");
  EXPECT_EQ(participants[1]["lastSharedPlayedAt"], 1767225600000);
  EXPECT_EQ(participants[6]["gamesWithRoot"], 1);
  EXPECT_EQ(participants[6]["gamesVsRoot"], 5);
  EXPECT_EQ(participants[6]["winsVsRoot"], 2);
  // Rows with no co-player entry keep 0 counts and a null last shared match.
  for (const auto i : {0, 2, 3, 4, 5, 7, 8, 9}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(participants[i]["gamesWithRoot"], 0);
    EXPECT_EQ(participants[i]["gamesVsRoot"], 0);
    EXPECT_TRUE(participants[i]["lastSharedMatchId"].is_null());
  }
}

TEST(LiveGame, OmittedSpectatorFieldsTakeTheirDefaults) {
  CommandHarness h;
  h.give_riot_key();
  // The scripted spectator reply lacks queueId, gameStartTime and bans, and its one participant
  // has an empty puuid and no name.
  h.riot.script(test::RiotReply{200, std::nullopt,
                                std::string(R"({"gameId":5,"gameMode":"ARAM","gameType":"MATCHED","gameLength":0,)"
                                            R"("platformId":"EUW1","mapId":12,"participants":[)"
                                            R"({"puuid":"","teamId":200,"championId":1,"spell1Id":2,"spell2Id":3}]})")},
                "/lol/spectator/");
  // The whole answer is compared as text. The absent queueId becomes null, the absent
  // gameStartTime becomes 0 and the absent bans an empty array, and the row still carries every
  // key in order.
  EXPECT_EQ(h.invoke("get_live_game", R"({"puuid":"someone"})").json,
            R"({"gameId":5,"gameMode":"ARAM","queueId":null,"gameStartTime":0,"gameLength":0,"mapId":12,)"
            R"("participants":[{"puuid":"","gameName":null,"tagLine":null,"teamId":200,"championId":1,"spell1Id":2,)"
            R"("spell2Id":3,"lastCrawledAt":null,"tier":null,"division":null,"leaguePoints":null,"gamesIndexed":0,)"
            R"("gamesWithRoot":0,"winsWithRoot":0,"gamesVsRoot":0,"winsVsRoot":0,"lastSharedMatchId":null,)"
            R"("lastSharedPlayedAt":null}],"bans":[]})");
  // Even an empty puuid is looked up.
  EXPECT_EQ(read_targets(h.backend),
            (std::multiset<std::string>{"/v1/players/someone/coplayers?limit=10000", "/v1/profile/"}));
}

// A row shows the solo queue's rank wherever the profile lists it, else the flex queue's, and never
// another queue's.
TEST(LiveGame, ARowShowsTheSoloRankElseTheFlexRank) {
  CommandHarness h;
  h.give_riot_key();
  const auto& player = h.riot.players()[0];
  const auto args = nlohmann::json{{"puuid", player.puuid}}.dump();
  // Builds one entry of the profile's ranks list; wins, losses and hotStreak are the same in every
  // case.
  const auto rank = [](const char* queue, const char* tier, const char* division, int points) {
    return nlohmann::json{{"queueType", queue}, {"tier", tier},  {"division", division}, {"leaguePoints", points},
                          {"wins", 3},          {"losses", 2},   {"hotStreak", false}};
  };
  const auto solo = rank("RANKED_SOLO_5x5", "GOLD", "II", 41);
  const auto flex = rank("RANKED_FLEX_SR", "SILVER", "I", 12);
  const auto other = rank("RANKED_TFT", "DIAMOND", "IV", 90);
  const struct {
    const char* what;
    nlohmann::json ranks;
    std::string shown;
  } cases[] = {
      {"flex, then solo", {flex, solo}, "GOLD II 41"},
      {"solo, then flex", {solo, flex}, "GOLD II 41"},
      {"another queue, then flex", {other, flex}, "SILVER I 12"},
      {"flex only", {flex}, "SILVER I 12"},
      {"another queue only", {other}, "none"},
      {"no rank", nlohmann::json::array(), "none"},
  };
  // The profile is copied once, its ranks list is replaced for each case, and the route is
  // registered again with the new reply.
  auto profile = backend_sample()["players"].begin().value()["profile"];
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    profile["ranks"] = c.ranks;
    h.backend.on("GET", "/v1/profile/" + player.puuid, test::FakeReply{200, profile.dump()});
    const auto game = ok_json(h.invoke("get_live_game", args));
    ASSERT_EQ(game["participants"].size(), 10u);
    const auto& row = game["participants"][0];
    ASSERT_EQ(row["puuid"], player.puuid);
    EXPECT_EQ(row["gameName"], "Ab Cd");
    // Folds tier, division and LP into one text, so solo GOLD II with 41 LP reads "GOLD II 41" and
    // each case needs a single comparison.
    const auto shown = row["tier"].is_null() ? "none"
                                             : row["tier"].get<std::string>() + " " + row["division"].get<std::string>() +
                                                   " " + row["leaguePoints"].dump();
    EXPECT_EQ(shown, c.shown);
    // With neither a solo nor a flex entry, division and LP are null too, not only tier.
    if (c.shown == "none") {
      EXPECT_TRUE(row["division"].is_null());
      EXPECT_TRUE(row["leaguePoints"].is_null());
    }
  }
}

TEST(LiveGame, NoGameIsNullAndRiotFailuresAreErrors) {
  CommandHarness h;
  const auto& idle = h.riot.players()[1];
  const auto args = nlohmann::json{{"puuid", idle.puuid}}.dump();
  // Without a key the command is refused before any Riot request.
  EXPECT_EQ(error_text(h.invoke("get_live_game", args)), "missing or invalid Riot API key");
  EXPECT_TRUE(h.riot.requests().empty());

  h.give_riot_key();
  // The second player has no active game in the fake world, and that is answered as JSON null
  // rather than as an error.
  EXPECT_EQ(ok_json(h.invoke("get_live_game", args)), nullptr);

  // Both 401 and 403 are answered with fixed texts, and no back-end request is made after a Riot
  // failure.
  h.riot.script(test::RiotReply::status_only(401));
  EXPECT_EQ(error_text(h.invoke("get_live_game", args)),
            "unauthorized \u2014 check your Riot API key (it may have expired)");
  h.riot.script(test::RiotReply::status_only(403));
  EXPECT_EQ(error_text(h.invoke("get_live_game", args)), "forbidden");
  EXPECT_TRUE(h.backend.requests().empty());
}

TEST(LiveGame, AnUnreachableBackEndLeavesEveryProfileNull) {
  test::RefusingPort closed;
  // Every back-end read fails against a port that refuses connections, yet each row is still
  // written, with a null name.
  CommandHarness h({}, "http://127.0.0.1:" + std::to_string(closed.port()));
  h.give_riot_key();
  const auto game = ok_json(h.invoke("get_live_game", nlohmann::json{{"puuid", h.riot.players()[0].puuid}}.dump()));
  ASSERT_EQ(game["participants"].size(), 10u);
  for (const auto& participant : game["participants"]) EXPECT_TRUE(participant["gameName"].is_null());
}

lcu::TeamMember lobby_member(std::string puuid, std::int64_t champion, std::int64_t pick_intent) {
  lcu::TeamMember m;
  m.puuid = std::move(puuid);
  m.champion_id = champion;
  m.champion_pick_intent = pick_intent;
  return m;
}

TEST(LobbyEnrichment, ChampionTeamAndProfileFollowTheMember) {
  CommandHarness h;
  const auto profile = backend_sample()["players"].begin().value()["profile"];
  h.backend.on("GET", "/v1/profile/known", test::FakeReply{200, profile.dump()});
  // The shown champion is champion_id when it is positive and champion_pick_intent otherwise: 0
  // with 157 gives 157, 12 with 157 gives 12, -1 with 3 gives 3, and 5 with 0 gives 5. The team is
  // the one passed in, and spells are always 0.
  const struct {
    lcu::TeamMember member;
    std::int64_t team;
    std::int64_t champion;
    bool named;
  } cases[] = {
      {lobby_member("known", 0, 157), 100, 157, true}, {lobby_member("known", 12, 157), 200, 12, true},
      {lobby_member("unknown", 0, 0), 100, 0, false},  {lobby_member("unknown", -1, 3), 200, 3, false},
      {lobby_member("", 5, 0), 100, 5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member.puuid + " " + std::to_string(c.member.champion_id));
    // write_live_participant produces the same key layout as the rows of get_live_game.
    const auto written =
        nlohmann::ordered_json::parse(write_live_participant(enrich_lobby_member(h.state(), c.member, c.team)));
    EXPECT_EQ(keys_in_order(written), kParticipantKeys);
    EXPECT_EQ(written["puuid"], c.member.puuid);
    EXPECT_EQ(written["teamId"], c.team);
    EXPECT_EQ(written["championId"], c.champion);
    EXPECT_EQ(written["spell1Id"], 0);
    EXPECT_EQ(written["spell2Id"], 0);
    if (c.named) {
      expect_sample_profile(written);
      EXPECT_EQ(written["lastCrawledAt"].dump(), profile["lastCrawledAt"].dump());
    } else {
      EXPECT_TRUE(written["gameName"].is_null());
      EXPECT_TRUE(written["lastCrawledAt"].is_null());
      expect_unknown(written);
    }
  }
  // An empty puuid is never looked up.
  const auto requests = h.backend.requests();
  // Two reads for "known" and two for "unknown"; the member with an empty puuid causes none.
  ASSERT_EQ(requests.size(), 4u);
  for (const auto& request : requests) EXPECT_NE(request.target, "/v1/profile/");
}

}  // namespace
}  // namespace pelorin::commands
