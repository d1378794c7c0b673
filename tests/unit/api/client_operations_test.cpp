/*
 * Checks each back-end operation against a FakeBackend. It covers the exact method,
 * percent-encoded target and Authorization header each call sends; its compact JSON body; and the
 * decoding of every read from the fake's fixture data. It also checks that uploads change what
 * later reads return, that the fake refuses uploads it cannot count and writes without its key,
 * and that scripted faults and stalls reach callers as set error texts. Each test gets its own
 * Operations fixture, which holds a fake and a client carrying that fake's key; last_request
 * returns the newest request the fake recorded.
 */
#include "api/operations.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "api/records/match_sync.hpp"
#include "fakes/fake_backend.hpp"
#include "json/json.hpp"
#include "riot/records/match.hpp"

namespace pelorin::api {
namespace {

using test::BackendFault;
using test::FakeBackend;

// The fake Riot's first generated player, whom the back-end fixtures know.
const std::string kAbCd = "Fk1000000000-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-";
// The second generated player, whom the fixtures also know. The by-Riot-ID read below finds this
// player from the name "Élodie" and tag "fr1".
const std::string kElodie = "Fk1000000001-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-";

std::string message(const AppError& error) { return error.message(); }

// A minimal upload holding only a match id and queue 420. The fake accepts it, as the upload of
// EUW1_9 below shows.
MatchSyncRequest upload_of(std::string match_id) {
  MatchSyncRequest request;
  request.match_id = std::move(match_id);
  request.queue_id = 420;
  return request;
}

class Operations : public ::testing::Test {
 protected:
  FakeBackend backend;
  // Built with the fake's own key, so writes through this client are authorised.
  ApiClient client{backend.base_url(), std::string(backend.app_key())};

  // EXPECT_FALSE records a failure and carries on. The empty RecordedRequest then lets callers
  // compare fields instead of calling back() on an empty list.
  test::RecordedRequest last_request() const {
    const auto requests = backend.requests();
    EXPECT_FALSE(requests.empty());
    return requests.empty() ? test::RecordedRequest{} : requests.back();
  }
};

TEST_F(Operations, EachSendsItsMethodTargetAndKeyExactly) {
  struct Case {
    std::string name;
    std::function<void()> call;
    std::string method;
    std::string target;
    bool key;
  };
  // odd holds '/', '#', a space, 'é' as two UTF-8 bytes, '_' and '~'. odd_enc shows '_' and '~'
  // kept and every other such byte as %XX. Because '/' becomes %2F, odd stays one path segment.
  const std::string odd = "a/b#c d_\xC3\xA9~";
  const std::string odd_enc = "a%2Fb%23c%20d_%C3%A9~";
  // Only the sync and admin writes carry the key; the exists-batch POST does not. A nullopt season
  // leaves out the parameter, while an empty one still sends "season=". A Riot ID is sent as name
  // '#' tag, with the '#' encoded as %23.
  const Case cases[] = {
      {"seasons", [&] { (void)fetch_seasons(client); }, "GET", "/v1/seasons", false},
      {"recent targets", [&] { (void)fetch_recent_targets(client, 7); }, "GET", "/v1/recent-targets?limit=7", false},
      {"profile, no season", [&] { (void)fetch_profile(client, odd, std::nullopt); }, "GET", "/v1/profile/" + odd_enc,
       false},
      {"profile, empty season", [&] { (void)fetch_profile(client, "P", ""); }, "GET", "/v1/profile/P?season=", false},
      {"profile, season", [&] { (void)fetch_profile(client, "P", "2025 S1"); }, "GET",
       "/v1/profile/P?season=2025%20S1", false},
      {"profile by Riot ID", [&] { (void)fetch_profile_by_riot_id(client, "Jo \xC3\xA9", "EUW", "S1"); }, "GET",
       "/v1/profile/by-riot-id?riotId=Jo%20%C3%A9%23EUW&season=S1", false},
      {"profile by Riot ID, no season", [&] { (void)fetch_profile_by_riot_id(client, "A B", "EUW", std::nullopt); },
       "GET", "/v1/profile/by-riot-id?riotId=A%20B%23EUW", false},
      {"coplayers", [&] { (void)fetch_coplayers(client, odd, "", 50); }, "GET",
       "/v1/players/" + odd_enc + "/coplayers?limit=50&season=", false},
      {"coplayer matches", [&] { (void)fetch_coplayer_matches(client, "R", odd, "S 1"); }, "GET",
       "/v1/players/R/coplayer-matches?other=" + odd_enc + "&season=S%201", false},
      {"match history", [&] { (void)fetch_match_history(client, "P", "2025", 20); }, "GET",
       "/v1/players/P/match-history?limit=20&season=2025", false},
      {"role stats", [&] { (void)fetch_role_stats(client, "P", "S14 Split 1"); }, "GET",
       "/v1/players/P/role-stats?season=S14%20Split%201", false},
      {"role stats, empty season", [&] { (void)fetch_role_stats(client, "P", ""); }, "GET",
       "/v1/players/P/role-stats?season=", false},
      {"role stats, no season", [&] { (void)fetch_role_stats(client, "P", std::nullopt); }, "GET",
       "/v1/players/P/role-stats", false},
      {"champion stats", [&] { (void)fetch_champion_stats(client, "P", std::nullopt, -1); }, "GET",
       "/v1/players/P/champion-stats?limit=-1", false},
      {"performance stats", [&] { (void)fetch_performance_stats(client, odd, "x"); }, "GET",
       "/v1/players/" + odd_enc + "/performance-stats?season=x", false},
      {"activity timeline", [&] { (void)fetch_activity_timeline(client, "P", std::nullopt); }, "GET",
       "/v1/players/P/activity-timeline", false},
      {"synergies", [&] { (void)fetch_synergies(client, "P", std::nullopt, 5, 30); }, "GET",
       "/v1/players/P/synergies?minGames=5&limit=30", false},
      {"synergies, season", [&] { (void)fetch_synergies(client, "P", "S", 5, 30); }, "GET",
       "/v1/players/P/synergies?minGames=5&limit=30&season=S", false},
      {"match detail", [&] { (void)fetch_match_detail(client, "EUW1_1/2"); }, "GET", "/v1/matches/EUW1_1%2F2", false},
      {"exists batch", [&] { (void)match_exists_batch(client, {{"A", "B"}}); }, "POST", "/v1/matches/exists-batch",
       false},
      {"sync player", [&] { (void)sync_player(client, {"p", "g", "t", "euw1", 1, 2}); }, "POST", "/v1/sync/player",
       true},
      {"sync identity", [&] { (void)sync_player_identity(client, {"p", "g", "t", "euw1"}); }, "POST",
       "/v1/sync/player-identity", true},
      {"sync match", [&] { (void)sync_match(client, upload_of("M")); }, "POST", "/v1/sync/match",
       true},
      {"merge", [&] { (void)admin_merge(client, {"a", "b"}); }, "POST", "/v1/admin/merge", true},
      {"consolidate", [&] { (void)admin_consolidate(client, {"g", "t", "c"}); }, "POST",
       "/v1/admin/consolidate-riot-id", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Counting before each call proves that each operation sends exactly one request.
    const auto before = backend.requests().size();
    c.call();
    const auto requests = backend.requests();
    ASSERT_EQ(requests.size(), before + 1);
    const auto& request = requests.back();
    EXPECT_EQ(request.method, c.method);
    EXPECT_EQ(request.target, c.target);
    // Writes must send "Bearer " followed by the key; every other call must send no Authorization
    // header at all.
    EXPECT_EQ(request.header("Authorization"), c.key ? std::optional("Bearer " + backend.app_key()) : std::nullopt);
    // POSTs declare a JSON body, and GETs must send an empty body.
    if (c.method == "POST") {
      EXPECT_EQ(request.header("Content-Type"), "application/json");
    } else {
      EXPECT_TRUE(request.body.empty());
    }
  }
}

TEST_F(Operations, BodiesAreTheCompactRecords) {
  ASSERT_TRUE(match_exists_batch(client, {{"EUW1_1", "EUW1_2"}}).ok());
  // Compact means no whitespace, camelCase field names, and fields in the order shown.
  EXPECT_EQ(last_request().body, R"({"matchIds":["EUW1_1","EUW1_2"]})");
  (void)sync_player(client, {"p", "G", "T", "euw1", 30, 1386});
  EXPECT_EQ(last_request().body,
            R"({"puuid":"p","gameName":"G","tagLine":"T","region":"euw1","summonerLevel":30,"profileIconId":1386})");
  (void)admin_merge(client, {"a", "b"});
  EXPECT_EQ(last_request().body, R"({"fromPuuid":"a","toPuuid":"b"})");
}

TEST_F(Operations, EveryReadDecodesTheFixturePlayer) {
  auto seasons = fetch_seasons(client);
  ASSERT_TRUE(seasons.ok()) << message(seasons.error());
  // The fixture holds two seasons, and the first is marked current.
  ASSERT_EQ(seasons->size(), 2u);
  EXPECT_TRUE((*seasons)[0].is_current);
  EXPECT_EQ((*seasons)[1].code, "S14 Split 1");

  auto recent = fetch_recent_targets(client, 2);
  ASSERT_TRUE(recent.ok()) << message(recent.error());
  EXPECT_EQ(recent->size(), 2u);

  auto profile = fetch_profile(client, kAbCd, "2026");
  ASSERT_TRUE(profile.ok()) << message(profile.error());
  EXPECT_EQ(profile->game_name, "Ab Cd");
  EXPECT_EQ(profile->summoner_level, 30);
  auto by_id = fetch_profile_by_riot_id(client, "\xC3\x89lodie", "fr1", std::nullopt);
  ASSERT_TRUE(by_id.ok()) << message(by_id.error());
  EXPECT_EQ(by_id->puuid, kElodie);

  auto coplayers = fetch_coplayers(client, kAbCd, std::nullopt, 100);
  ASSERT_TRUE(coplayers.ok()) << message(coplayers.error());
  const auto elodie = std::find_if(coplayers->begin(), coplayers->end(), [](const auto& c) { return c.puuid == kElodie; });
  ASSERT_NE(elodie, coplayers->end());
  auto together = fetch_coplayer_matches(client, kAbCd, kElodie, std::nullopt);
  ASSERT_TRUE(together.ok()) << message(together.error());
  // The coplayer-matches list must be as long as the total_games the coplayer list gave for
  // Élodie, so the two endpoints agree.
  EXPECT_EQ(together->size(), static_cast<std::size_t>(elodie->total_games));
  auto history = fetch_match_history(client, kAbCd, std::nullopt, 1);
  ASSERT_TRUE(history.ok()) << message(history.error());
  EXPECT_EQ(history->size(), 1u);
  EXPECT_TRUE(fetch_role_stats(client, kAbCd, std::nullopt).ok());
  EXPECT_TRUE(fetch_champion_stats(client, kAbCd, std::nullopt, 5).ok());
  EXPECT_TRUE(fetch_performance_stats(client, kAbCd, std::nullopt).ok());
  auto activity = fetch_activity_timeline(client, kAbCd, std::nullopt);
  ASSERT_TRUE(activity.ok()) << message(activity.error());
  // The five games the back-end holds: three flex games of 30:43 and two solo ones of 23:29.
  EXPECT_EQ(activity->total_play_seconds, 3 * 1843 + 2 * 1409);
  auto synergies = fetch_synergies(client, kAbCd, std::nullopt, 3, 10);
  ASSERT_TRUE(synergies.ok()) << message(synergies.error());
  EXPECT_EQ(synergies->size(), 4u);  // the flex game's four teammates, with Ab Cd in all three
  auto match = fetch_match_detail(client, "EUW1_7000000001");
  ASSERT_TRUE(match.ok()) << message(match.error());
  EXPECT_EQ(match->teams.size(), 2u);

  auto missing = fetch_profile(client, "nobody", std::nullopt);
  ASSERT_FALSE(missing.ok());
  // An unknown puuid comes back as the NotFound error kind, not as a generic failure.
  EXPECT_TRUE(missing.error().is<AppError::NotFound>());
}

TEST_F(Operations, UploadsAreKeptAndAnsweredFrom) {
  const auto now_ms = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  // The times before and after the upload bound last_crawled_at, which shows the fake stamps the
  // upload time in milliseconds.
  const auto before = now_ms();
  ASSERT_TRUE(sync_player(client, {"new-puuid", "New", "ONE", "euw1", 12, 7}).ok());
  const auto after = now_ms();
  auto profile = fetch_profile(client, "new-puuid", std::nullopt);
  ASSERT_TRUE(profile.ok()) << message(profile.error());
  EXPECT_EQ(profile->game_name, "New");
  // A crawl uploads its player first: from then on the player is crawled, and the most recent target.
  ASSERT_TRUE(profile->last_crawled_at.has_value());
  EXPECT_GE(*profile->last_crawled_at, before);
  EXPECT_LE(*profile->last_crawled_at, after);
  const auto targets = fetch_recent_targets(client, 1);
  ASSERT_TRUE(targets.ok()) << message(targets.error());
  ASSERT_EQ(targets->size(), 1u);
  // The new player becomes the single most recent target, with the same timestamp its profile
  // shows.
  EXPECT_EQ(targets->front(), (RecentTarget{"new-puuid", "New", "ONE", *profile->last_crawled_at, "UNRANKED", 0}));

  ASSERT_TRUE(sync_match(client, upload_of("EUW1_9")).ok());
  auto existing = match_exists_batch(client, {{"EUW1_1", "EUW1_9", "EUW1_7000000001"}});
  ASSERT_TRUE(existing.ok()) << message(existing.error());
  // Only held ids come back: EUW1_1 is unknown, EUW1_9 was just uploaded, and EUW1_7000000001
  // comes from the fixtures.
  EXPECT_EQ(existing->existing, (std::vector<std::string>{"EUW1_9", "EUW1_7000000001"}));
  // uploaded_players and uploaded_matches list only uploads, not fixture data.
  EXPECT_EQ(backend.uploaded_players(), std::vector<std::string>{"new-puuid"});
  EXPECT_EQ(backend.uploaded_matches(), std::vector<std::string>{"EUW1_9"});

  ASSERT_TRUE(sync_player_identity(client, {"new-puuid", "Renamed", "TWO", "euw1"}).ok());
  // After the identity sync, the player is found by the new Riot ID.
  profile = fetch_profile_by_riot_id(client, "Renamed", "TWO", std::nullopt);
  ASSERT_TRUE(profile.ok()) << message(profile.error());

  auto merged = admin_merge(client, {"new-puuid", kAbCd});
  ASSERT_TRUE(merged.ok()) << message(merged.error());
  EXPECT_EQ(merged->matches_rerouted, 0);
  auto consolidated = admin_consolidate(client, {"Ab Cd", "EUW", kAbCd});
  ASSERT_TRUE(consolidated.ok()) << message(consolidated.error());
  EXPECT_EQ(consolidated->merged_puuids, 0);
}

// The fake counts its statistics from the uploads it holds, so an upload it could not count is
// refused whole and what it serves stays as it was. Only the statistics of a player it holds a
// profile of read some fields: without one of those, a stranger's row can be counted and a held
// player's cannot, and the stranger cannot be given a profile while such a game is held.
TEST_F(Operations, TheFakeRefusesWhatItCouldNotCountAndServesTheRest) {
  const test::FakeWorld world;
  // The first player's first match id; the fake does not hold that game yet.
  const auto& newest = world.matches().at(world.players()[0].match_ids[0]);  // a game the fake does not hold
  const auto riot_match = json::read<riot::MatchDto>(world.match(newest).dump());
  ASSERT_TRUE(riot_match);
  // The upload is built by the program's own code, then parsed so single fields can be removed
  // from it.
  const auto upload = nlohmann::json::parse(write_match_sync_request(build_match_sync_request(riot_match->info, newest.id)));
  std::string stranger;
  // The stranger is a participant the world does not know; when there are several, the last one
  // wins.
  for (const auto& participant : upload["participants"]) {
    if (!world.player_by_puuid(participant["puuid"].get<std::string>())) stranger = participant["puuid"];
  }
  ASSERT_FALSE(stranger.empty());
  const auto without_first_blood = [&](const std::string& puuid) {
    auto changed = upload;
    for (auto& participant : changed["participants"]) {
      if (participant["puuid"] == puuid) participant.erase("firstBloodKill");
    }
    // The changed body goes through client.send as a raw write call, because sync_match would
    // rebuild a complete body.
    return Call{RequestKind::Write, "/v1/sync/match", changed.dump()};
  };
  const std::string refused = R"(API returned 400 Bad Request: {"error":"the body lacks a field"})";

  // Removing firstBloodKill from Ab Cd's row gets a 400, and the game is not held afterwards.
  auto sent = client.send(without_first_blood(kAbCd));
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(message(sent.error()), refused);
  auto existing = match_exists_batch(client, {{newest.id}});
  ASSERT_TRUE(existing.ok()) << message(existing.error());
  EXPECT_TRUE(existing->existing.empty());

  // The same removal from the stranger's row is accepted, since the fake holds no profile of the
  // stranger.
  sent = client.send(without_first_blood(stranger));
  ASSERT_TRUE(sent.ok()) << message(sent.error());
  // While that game is held, giving the stranger a profile is refused with the same 400.
  const auto player = sync_player(client, {stranger, "Stranger", "ONE", "euw1", 1, 1});
  ASSERT_FALSE(player.ok());
  EXPECT_EQ(message(player.error()), refused);

  const auto history = fetch_match_history(client, kAbCd, std::nullopt, 100);
  ASSERT_TRUE(history.ok()) << message(history.error());
  ASSERT_FALSE(history->empty());
  // The accepted game is the newest one, so it heads Ab Cd's history.
  EXPECT_EQ(history->front().match_id, newest.id);
  const auto profile = fetch_profile(client, stranger, std::nullopt);
  ASSERT_FALSE(profile.ok());
  EXPECT_TRUE(profile.error().is<AppError::NotFound>());
  EXPECT_EQ(backend.uploaded_matches(), std::vector<std::string>{newest.id});
  EXPECT_TRUE(backend.uploaded_players().empty());
}

TEST_F(Operations, TheFakeRefusesAWriteWithoutItsKey) {
  // An empty key fails before anything is sent. Sixty-four 'f's are well formed but not the fake's
  // key, so the fake answers 401.
  for (const auto& key : {std::string(), std::string(64, 'f')}) {
    ApiClient keyless(backend.base_url(), key);
    auto sent = sync_player(keyless, {"p", "g", "t", "euw1", 1, 1});
    ASSERT_FALSE(sent.ok());
    if (key.empty()) {
      EXPECT_TRUE(message(sent.error()).starts_with("API request failed: no application key is set"));
    } else {
      EXPECT_EQ(message(sent.error()), R"(API returned 401 Unauthorized: {"error":"unauthorized"})");
    }
  }
  EXPECT_TRUE(backend.uploaded_players().empty());
}

TEST_F(Operations, ScriptedFaultsReachTheCallerAsTheirTexts) {
  const std::string profile_path = "/v1/profile/" + kAbCd;

  // A scripted fault applies to the next matching request only, as the second read shows.
  backend.fail(BackendFault::NotFound, "GET", "/v1/seasons");
  auto seasons = fetch_seasons(client);
  ASSERT_FALSE(seasons.ok());
  EXPECT_TRUE(seasons.error().is<AppError::NotFound>());
  EXPECT_TRUE(fetch_seasons(client).ok()) << "a script is used up";

  backend.fail(BackendFault::ServerError, "GET", profile_path);
  auto profile = fetch_profile(client, kAbCd, std::nullopt);
  ASSERT_FALSE(profile.ok());
  // The fake's 500 body of 500 'E's is quoted whole in the message.
  EXPECT_EQ(message(profile.error()), "API returned 500 Internal Server Error: " + std::string(500, 'E'));

  // Malformed and duplicate-key bodies give the same decode error on an object endpoint and on an
  // array endpoint.
  for (const auto fault : {BackendFault::Malformed, BackendFault::DuplicateKey}) {
    backend.fail(fault, "GET", profile_path);
    profile = fetch_profile(client, kAbCd, std::nullopt);
    ASSERT_FALSE(profile.ok());
    EXPECT_EQ(message(profile.error()), "API response decode failed: error decoding response body");
    backend.fail(fault, "GET", "/v1/seasons");
    seasons = fetch_seasons(client);
    ASSERT_FALSE(seasons.ok());
    EXPECT_EQ(message(seasons.error()), "API response decode failed: error decoding response body");
  }

  // The duplicate-key body is otherwise the normal answer, so only the repeated key can refuse it.
  backend.fail(BackendFault::DuplicateKey, "GET", "/v1/seasons");
  // A raw send performs no decoding, so the duplicated "code" key can be seen in the body itself.
  auto raw = client.send(Call{RequestKind::Get, "/v1/seasons", {}});
  ASSERT_TRUE(raw.ok());
  EXPECT_TRUE(raw->body.starts_with(R"([{"code":"2026","code":"2026","endAt":null,)")) << raw->body;

  backend.fail(BackendFault::ServerError, "POST", "/v1/matches/exists-batch");
  auto existing = match_exists_batch(client, {{"EUW1_1"}});
  ASSERT_FALSE(existing.ok());
  // This failing POST reports the HTTP status and URL rather than "API returned" with the body.
  EXPECT_EQ(message(existing.error()),
            "API request failed: HTTP status server error (500 Internal Server Error) for url (" + backend.base_url() +
                "/v1/matches/exists-batch)");
  backend.fail(BackendFault::NotFound, "POST", "/v1/matches/exists-batch");
  existing = match_exists_batch(client, {{"EUW1_1"}});
  ASSERT_FALSE(existing.ok());
  // A 404 on this POST is not mapped to NotFound the way a read's 404 is.
  EXPECT_FALSE(existing.error().is<AppError::NotFound>());
}

TEST_F(Operations, AStalledReplyEndsAtTheClientsTimeOut) {
  // A 200 ms timeout, so the stalled reply ends the call quickly.
  ApiClient impatient(backend.base_url(), std::string(backend.app_key()), std::chrono::milliseconds(200));
  backend.fail(BackendFault::Stall, "GET", "/v1/seasons");
  auto seasons = fetch_seasons(impatient);
  ASSERT_FALSE(seasons.ok());
  EXPECT_EQ(message(seasons.error()),
            "API request failed: error sending request for url (" + backend.base_url() + "/v1/seasons)");
  // After release the fake answers normally again, and the same client succeeds.
  backend.release();
  EXPECT_TRUE(fetch_seasons(impatient).ok());
}

}  // namespace
}  // namespace pelorin::api
