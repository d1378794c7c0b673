/*
 * Tests for the champ-select lobby. local_player_puuid picks the local member, and build_lobby
 * enriches each member through a callback and tags it with a team id. The get_champ_select_lobby
 * command reads the session from a fake league client and looks up profiles on the fake back-end.
 * It then adds counts against the local player, taken from a single co-player read. With no client
 * or no session the command answers null, and client failures reach the page as text.
 */
#include "commands/champ_select_lobby.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "fakes/fake_league_client.hpp"
#include "support/fixtures.hpp"
#include "unit/commands/command_harness.hpp"

namespace pelorin::commands {
namespace {

using testing::CommandHarness;
using testing::ok_json;

// Sets only puuid and cell; every other member field keeps its default.
lcu::TeamMember member(std::string puuid, std::int64_t cell) {
  lcu::TeamMember m;
  m.puuid = std::move(puuid);
  m.cell_id = cell;
  return m;
}

// Sessions are built as {myTeam, theirTeam, localPlayerCellId}. The first myTeam member on the
// local cell decides, so an empty puuid there gives no local player even if a later member on that
// cell has one. A cell found only in theirTeam matches nothing.
TEST(ChampSelectLobby, LocalPlayerRule) {
  const struct {
    const char* what;
    lcu::ChampSelectSession session;
    std::optional<std::string> local;
  } cases[] = {
      {"empty teams", {}, std::nullopt},
      {"the member on the local cell", {{member("a", 0), member("b", 3)}, {}, 3}, "b"},
      {"no cell anywhere: both are 0", {{member("a", 0)}, {}, 0}, "a"},
      {"the first on the cell decides, even without puuid", {{member("", 2), member("b", 2)}, {}, 2}, std::nullopt},
      {"the first on the cell decides", {{member("a", 2), member("b", 2)}, {}, 2}, "a"},
      {"their team is never searched", {{member("a", 1)}, {member("z", 7)}, 7}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(local_player_puuid(c.session), c.local);
  }
}

// The enricher runs over my team first and then theirs, in list order, with team id 100 and 200,
// and members with an empty puuid are included. ordered_json keeps the written key order, which
// must be myTeam, theirTeam, localPuuid.
TEST(ChampSelectLobby, MembersEnrichedInOrderWithTheirTeamIds) {
  const lcu::ChampSelectSession session{{member("a", 1), member("b", 2)}, {member("c", 6), member("", 7)}, 2};
  std::vector<std::string> calls;
  const auto lobby = build_lobby(session, [&](const lcu::TeamMember& m, std::int64_t team) {
    calls.push_back(m.puuid + "/" + std::to_string(team));
    LiveParticipant p;
    p.puuid = m.puuid;
    p.team_id = team;
    return p;
  });
  EXPECT_EQ(calls, (std::vector<std::string>{"a/100", "b/100", "c/200", "/200"}));
  EXPECT_EQ(lobby.local_puuid, std::optional<std::string>("b"));
  ASSERT_EQ(lobby.their_team.size(), 2u);
  EXPECT_EQ(lobby.their_team[1].team_id, 200);
  const auto written = nlohmann::ordered_json::parse(json::write(lobby));
  std::vector<std::string> keys;
  for (const auto& item : written.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"myTeam", "theirTeam", "localPuuid"}));
}

// With LOCALAPPDATA unset and no fake client created, the command answers null. A client without a
// session also gives a successful null, after one client request and no back-end request.
TEST(ChampSelectLobbyCommand, NullWithoutAClientOrASession) {
  CommandHarness h;
  ::unsetenv("LOCALAPPDATA");
  EXPECT_EQ(h.invoke("get_champ_select_lobby").json, "null");

  test::FakeLeagueClient client;  // answers 404 until a session is set
  const auto answer = h.invoke("get_champ_select_lobby");
  EXPECT_TRUE(answer.ok);
  EXPECT_EQ(answer.json, "null");
  EXPECT_EQ(client.server().requests().size(), 1u);
  EXPECT_TRUE(h.backend.requests().empty());
}

// In the fixture, member 0 of my team has an empty puuid, so it gets no lookup and its gameName
// stays null, while member 1 is the local player. teamId and championId are copied for all ten
// members.
TEST(ChampSelectLobbyCommand, RealSessionWithProfiles) {
  CommandHarness h;
  const auto sample = nlohmann::json::parse(test::read_fixture("lcu/champ-select-session.json"));
  const std::string local = sample["myTeam"][1]["puuid"];
  const auto profile = testing::backend_sample()["players"].begin().value()["profile"];
  h.backend.on("GET", "/v1/profile/" + local, test::FakeReply{200, profile.dump()});

  test::FakeLeagueClient client;
  client.serve_session({.body = sample.dump()});
  const auto lobby = ok_json(h.invoke("get_champ_select_lobby"));
  EXPECT_EQ(lobby["localPuuid"], local);
  ASSERT_EQ(lobby["myTeam"].size(), 5u);
  ASSERT_EQ(lobby["theirTeam"].size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(lobby["myTeam"][i]["teamId"], 100);
    EXPECT_EQ(lobby["theirTeam"][i]["teamId"], 200);
    EXPECT_EQ(lobby["myTeam"][i]["championId"], sample["myTeam"][i]["championId"]);
    EXPECT_EQ(lobby["theirTeam"][i]["championId"], sample["theirTeam"][i]["championId"]);
  }
  EXPECT_EQ(lobby["myTeam"][1]["gameName"], "Ab Cd");
  EXPECT_EQ(lobby["myTeam"][0]["puuid"], "");
  EXPECT_TRUE(lobby["myTeam"][0]["gameName"].is_null());
  // Only the one member with a puuid is looked up, and the local player's co-players are read.
  std::multiset<std::string> reads;
  for (const auto& request : h.backend.requests()) reads.insert(request.path);
  EXPECT_EQ(reads, (std::multiset<std::string>{"/v1/profile/" + local, "/v1/players/" + local + "/coplayers"}));
}

// A profile that answers 404 leaves its member in place with a null gameName instead of failing
// the command.
TEST(ChampSelectLobbyCommand, FailedLookupsKeepTheOrder) {
  CommandHarness h;  // the back-end answers 404 to every profile
  test::FakeLeagueClient client;
  client.serve_session({.body = R"({"myTeam":[{"puuid":"p1","cellId":0},{"puuid":"p2","cellId":1}],)"
                                R"("theirTeam":[{"puuid":"p3"}],"localPlayerCellId":1})"});
  const auto lobby = ok_json(h.invoke("get_champ_select_lobby"));
  EXPECT_EQ(lobby["myTeam"][0]["puuid"], "p1");
  EXPECT_EQ(lobby["myTeam"][1]["puuid"], "p2");
  EXPECT_EQ(lobby["theirTeam"][0]["puuid"], "p3");
  EXPECT_TRUE(lobby["myTeam"][1]["gameName"].is_null());
  EXPECT_EQ(lobby["localPuuid"], "p2");
  EXPECT_EQ(h.backend.requests().size(), 4u);  // three profiles and the local player's co-players
}

// p1's gamesWith 4 and winsWith 3 become its gamesWithRoot and winsWithRoot. p2 is the local
// player and is not in the reply, so it counts 0. p3 takes gamesVs 2 and winsVs 1. p4 is missing
// from the reply and counts 0. In the second session, cell 4 matches no member.
TEST(ChampSelectLobbyCommand, CountsAgainstTheLocalPlayerComeFromOneCoPlayerRead) {
  CommandHarness h;  // profiles answer 404
  h.backend.on("GET", "/v1/players/p2/coplayers",
               test::FakeReply{200, R"([{"puuid":"p1","gameName":null,"tagLine":null,"totalGames":4,"gamesWith":4,)"
                                    R"("winsWith":3,"gamesVs":0,"winsVs":0,"lastMatchId":"EUW1_9","lastPlayedAt":5,)"
                                    R"("lastCrawledAt":null},{"puuid":"p3","gameName":"X","tagLine":"Y","totalGames":2,)"
                                    R"("gamesWith":0,"winsWith":0,"gamesVs":2,"winsVs":1,"lastMatchId":"EUW1_8",)"
                                    R"("lastPlayedAt":4,"lastCrawledAt":null}])"});
  test::FakeLeagueClient client;
  client.serve_session({.body = R"({"myTeam":[{"puuid":"p1","cellId":0},{"puuid":"p2","cellId":1}],)"
                                R"("theirTeam":[{"puuid":"p3"},{"puuid":"p4"}],"localPlayerCellId":1})"});
  const auto lobby = ok_json(h.invoke("get_champ_select_lobby"));
  EXPECT_EQ(lobby["myTeam"][0]["gamesWithRoot"], 4);
  EXPECT_EQ(lobby["myTeam"][0]["winsWithRoot"], 3);
  EXPECT_EQ(lobby["myTeam"][0]["lastSharedMatchId"], "EUW1_9");
  EXPECT_EQ(lobby["myTeam"][1]["gamesWithRoot"], 0);
  EXPECT_EQ(lobby["theirTeam"][0]["gamesVsRoot"], 2);
  EXPECT_EQ(lobby["theirTeam"][0]["winsVsRoot"], 1);
  EXPECT_EQ(lobby["theirTeam"][1]["gamesVsRoot"], 0);
  const auto requests = h.backend.requests();
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                          [](const auto& r) { return r.path.ends_with("/coplayers"); }),
            1);

  // Without a local player there is no one to count against, and no read.
  client.serve_session({.body = R"({"myTeam":[{"puuid":"p1","cellId":0}],"theirTeam":[],"localPlayerCellId":4})"});
  const auto anonymous = ok_json(h.invoke("get_champ_select_lobby"));
  EXPECT_EQ(anonymous["myTeam"][0]["gamesWithRoot"], 0);
  const auto after = h.backend.requests();
  EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const auto& r) { return r.path.ends_with("/coplayers"); }), 1);
}

// A client 500 comes back as a JSON string holding the status line and the body. A lockfile with
// only four fields makes the command fail with the client's own lockfile error.
TEST(ChampSelectLobbyCommand, ClientFailuresReachThePage) {
  CommandHarness h;
  test::FakeLeagueClient client;
  client.serve_session({.status = 500, .body = "boom"});
  EXPECT_EQ(h.invoke("get_champ_select_lobby").json, "\"LCU 500 Internal Server Error: boom\"");
  client.write_lockfile("only:four:fields:here");
  const auto answer = h.invoke("get_champ_select_lobby");
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.json, "\"lockfile invalide\"");
}

}  // namespace
}  // namespace pelorin::commands
