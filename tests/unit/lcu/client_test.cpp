/*
 * Drives fetch_champ_select_session against a FakeLeagueClient, which writes a lockfile and serves
 * the champ-select endpoint. Each test sets the fake's reply, reads the lockfile as the command
 * reads it, and reduces the result with outcome to one string. That string is the error message,
 * "none", or the local cell followed by both teams. Together the tests cover the request and its
 * Basic auth, document decoding, HTTP statuses, and clients that refuse connections or never
 * answer.
 */
#include <gtest/gtest.h>

#include "fakes/fake_league_client.hpp"
#include "lcu/champ_select.hpp"
#include "lcu/client.hpp"
#include "support/fixtures.hpp"

namespace pelorin::lcu {
namespace {

using test::FakeLeagueClient;
using test::FakeReply;

// What the fake client's lockfile says, read as the command reads it.
LockfileInfo current_lockfile() { return *read_lockfile().value(); }

// "none", the error message, or the members as "cell:puuid:champion:intent" with the local cell.
std::string outcome(const AppResult<std::optional<ChampSelectSession>>& result) {
  // An error is checked first, and an ok result with no value is the no-session case.
  if (!result.ok()) return result.error().message();
  if (!result->has_value()) return "none";
  std::string out = "local " + std::to_string((*result)->local_player_cell_id);
  // my_team is listed before their_team, each after " |", so empty teams show as "local 0 | |".
  for (const auto* team : {&(*result)->my_team, &(*result)->their_team}) {
    out += " |";
    for (const auto& m : *team) {
      out += " " + std::to_string(m.cell_id) + ":" + m.puuid + ":" + std::to_string(m.champion_id) + ":" +
             std::to_string(m.champion_pick_intent);
    }
  }
  return out;
}

TEST(LeagueClientRequest, SendsBasicAuthToLoopbackAndReadsTheRealSession) {
  FakeLeagueClient client;
  client.serve_session({.body = test::read_fixture("lcu/champ-select-session.json")});
  // The lockfile is read after the fake exists, so the port and password are that fake's.
  const auto session = fetch_champ_select_session(current_lockfile());
  ASSERT_TRUE(session.ok()) << session.error().message();
  ASSERT_TRUE(session->has_value());
  EXPECT_EQ((*session)->local_player_cell_id, 1);
  ASSERT_EQ((*session)->my_team.size(), 5u);
  ASSERT_EQ((*session)->their_team.size(), 5u);
  EXPECT_EQ((*session)->my_team[1].champion_id, 117);
  EXPECT_FALSE((*session)->my_team[1].puuid.empty());
  EXPECT_TRUE((*session)->my_team[0].puuid.empty());
  EXPECT_EQ((*session)->their_team[4].cell_id, 9);

  const auto requests = client.server().requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/lol-champ-select/v1/session");
  // base64("riot:lcu pass-Word_1")
  EXPECT_EQ(requests[0].header("authorization"), std::optional<std::string>("Basic cmlvdDpsY3UgcGFzcy1Xb3JkXzE="));
  // The GET must carry no body.
  EXPECT_FALSE(requests[0].body.size());
}

// Unknown keys of any shape, missing keys (cell 0 by default) and surrounding whitespace are
// accepted. A member may come as an array, and the expected "4:q:2:3" shows cell 4, champion 2 and
// intent 3. An extra-long member array, a null puuid, repeated keys, a null list, a float cell id,
// trailing text and an empty body all give the same decoding message.
TEST(LeagueClientRequest, SessionDocuments) {
  const struct {
    std::string body;
    std::string expected;
  } cases[] = {
      {"{}", "local 0 | |"},
      {R"({"myTeam":[{"cellId":3,"puuid":"p","championId":0,"championPickIntent":7,"nick":{"x":[1,null]}}],)"
       R"("localPlayerCellId":3,"timer":null})",
       "local 3 | 3:p:0:7 |"},
      {R"({"theirTeam":[["q",1,2,3,4]]})", "local 0 | | 4:q:2:3"},
      {" {}\n\t\r ", "local 0 | |"},
      {R"({"theirTeam":[["q",1,2,3,4,"TOP",200,"extra"]]})", "LCU JSON: error decoding response body"},
      {R"({"myTeam":[{"puuid":null}]})", "LCU JSON: error decoding response body"},
      {R"({"myTeam":[],"myTeam":[]})", "LCU JSON: error decoding response body"},
      {R"({"myTeam":[{"cellId":1,"cellId":1}]})", "LCU JSON: error decoding response body"},
      {R"({"myTeam":null})", "LCU JSON: error decoding response body"},
      {R"({"localPlayerCellId":1.0})", "LCU JSON: error decoding response body"},
      {"{} x", "LCU JSON: error decoding response body"},
      {"", "LCU JSON: error decoding response body"},
  };
  // A single fake serves every case, and serve_session replaces its reply before each fetch.
  FakeLeagueClient client;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    client.serve_session({.body = c.body});
    EXPECT_EQ(outcome(fetch_champ_select_session(current_lockfile())), c.expected);
  }
}

// 404 means no session. Other failing codes give "LCU", the code, the reason phrase and the whole
// body, with the 3000 bytes not cut and invalid UTF-8 replaced, and 599 has no known phrase. A 204
// with an empty body fails as a decoding error.
TEST(LeagueClientRequest, Statuses) {
  const std::string long_body(3000, 'x');
  const struct {
    FakeReply reply;
    std::string expected;
  } cases[] = {
      {{.status = 404, .body = "{}"}, "none"},
      {{.status = 401, .body = ""}, "LCU 401 Unauthorized: "},
      {{.status = 500, .body = long_body}, "LCU 500 Internal Server Error: " + long_body},
      {{.status = 599, .body = "\xFF!", .content_type = "application/octet-stream"},
       "LCU 599 <unknown status code>: \xEF\xBF\xBD!"},
      {{.status = 204, .body = ""}, "LCU JSON: error decoding response body"},
  };
  FakeLeagueClient client;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.status);
    client.serve_session(c.reply);
    EXPECT_EQ(outcome(fetch_champ_select_session(current_lockfile())), c.expected);
  }
}

// A 404 is "no session" from its head alone: a body that breaks off or stalls is not read.
TEST(LeagueClientRequest, NotFoundWithABrokenOrStalledBodyIsNone) {
  // A body cut short and a body that never ends must both give "none", since only the status line
  // decides.
  for (const bool stalled : {false, true}) {
    SCOPED_TRACE(stalled ? "stalled" : "broken off");
    FakeLeagueClient client;
    if (!stalled) client.server().release();
    client.server().stall_body("GET", "/lol-champ-select/v1/session", {.status = 404, .body = R"({"errorCode")"}, 4096);
    EXPECT_EQ(outcome(fetch_champ_select_session(current_lockfile())), "none");
  }
}

TEST(LeagueClientRequest, UnreachableClient) {
  FakeLeagueClient client;
  // Nothing answers on the refusing port, so the send fails and the message names the full URL.
  test::RefusingPort refusing;
  // Leading zeros of the lockfile's port are gone from the address.
  client.write_lockfile("LeagueClient:1:000" + std::to_string(refusing.port()) + ":pw:https");
  EXPECT_EQ(outcome(fetch_champ_select_session(current_lockfile())),
            "LCU request: error sending request for url (https://127.0.0.1:" + std::to_string(refusing.port()) +
                "/lol-champ-select/v1/session)");
}

TEST(LeagueClientRequest, SilentClientEndsAfterFiveSeconds) {
  FakeLeagueClient client;
  client.server().stall("GET", "/lol-champ-select/v1/session");
  const auto started = std::chrono::steady_clock::now();
  const auto result = outcome(fetch_champ_select_session(current_lockfile()));
  const auto elapsed = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(result, "LCU request: error sending request for url (https://127.0.0.1:" +
                        std::to_string(client.server().port()) + "/lol-champ-select/v1/session)");
  // The stalled endpoint never replies: at least 4.9 seconds must pass, which allows a little
  // slack below five, and under 30, so the timeout is bounded on both sides.
  EXPECT_GE(elapsed, std::chrono::milliseconds(4900));
  EXPECT_LT(elapsed, std::chrono::seconds(30));
}

}  // namespace
}  // namespace pelorin::lcu
