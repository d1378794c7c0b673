#include "crawler/crawl.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "commands/crawl.hpp"
#include "riot/riot_get.hpp"
#include "support/fake_clock.hpp"
#include "support/fast_clock.hpp"
#include "core/logging.hpp"
#include "fakes/fake_riot.hpp"
#include "support/fake_server.hpp"
#include "support/gzip.hpp"
#include "support/loopback_proxy.hpp"

namespace pelorin::crawler {
namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;
using test::FakeReply;
using test::RecordedRequest;
using test::RiotReply;

constexpr const char* kAppKey = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// The back-end's four crawl operations on loopback, with switchable faults.
struct Backend {
  test::FakeServer server;
  std::mutex mutex;
  std::string seasons = R"([{"code":"S2025","label":"Saison 2025","startAt":1704067200000,"endAt":1735689599999,"isCurrent":false},)"
                        R"({"code":"S2026","label":"Saison 2026","startAt":1735689600000,"endAt":null,"isCurrent":true},)"
                        R"({"code":"S2026b","label":"Doublon","startAt":0,"endAt":null,"isCurrent":true}])";
  std::vector<std::string> stored;
  int exists_status = 200;
  int player_status = 200;
  std::map<std::string, int> match_status;
  std::map<std::string, Clock::time_point> upload_ends;

  Backend() {
    server.on("GET", "/v1/seasons", [this](const RecordedRequest&) {
      std::lock_guard lock(mutex);
      return FakeReply{200, seasons};
    });
    server.on("POST", "/v1/sync/player", [this](const RecordedRequest&) {
      std::lock_guard lock(mutex);
      return FakeReply{player_status, player_status == 200 ? "{}" : R"({"error":"no such player"})"};
    });
    server.on("POST", "/v1/matches/exists-batch", [this](const RecordedRequest&) {
      std::lock_guard lock(mutex);
      return FakeReply{exists_status, json{{"existing", stored}}.dump()};
    });
    server.on("POST", "/v1/sync/match", [this](const RecordedRequest& request) {
      const auto id = json::parse(request.body).at("matchId").get<std::string>();
      std::lock_guard lock(mutex);
      upload_ends[id] = Clock::now();
      const auto status = match_status.contains(id) ? match_status[id] : 200;
      return FakeReply{status, status == 200 ? "{}" : R"({"error":"bad key"})"};
    });
  }

  std::vector<RecordedRequest> requests_to(std::string_view path) const {
    std::vector<RecordedRequest> out;
    for (auto& request : server.requests()) {
      if (request.path == path) out.push_back(request);
    }
    return out;
  }
};

struct RecordingSink final : runtime::EventSink {
  std::mutex mutex;
  std::vector<std::string> payloads;
  void emit(std::string_view event, std::string payload) override {
    EXPECT_EQ(event, "crawl:progress");
    std::lock_guard lock(mutex);
    payloads.push_back(std::move(payload));
  }
};

std::string progress(const std::optional<std::string>& puuid, std::string_view phase, std::uint64_t done,
                     std::uint64_t total, const std::optional<std::string>& message = std::nullopt) {
  using ordered = nlohmann::ordered_json;
  return ordered{{"puuid", puuid ? ordered(*puuid) : ordered()}, {"phase", phase}, {"done", done}, {"total", total},
                 {"message", message ? ordered(*message) : ordered()}}
      .dump();
}

std::vector<log::Event> crawler_events(const std::vector<log::Event>& events, std::string_view message) {
  std::vector<log::Event> out;
  for (const auto& event : events) {
    if (event.target == "pelorin_lib::crawler" && event.message == message) out.push_back(event);
  }
  return out;
}

// One fake Riot, one back-end and the clients that reach them.
struct CrawlEnv {
  explicit CrawlEnv(test::FakeRiotOptions options = {}) : fake(options) { riot.set_api_key_slot(fake.api_key()); }

  test::FakeRiot fake;
  Backend backend;
  riot::RiotClient riot{fake.base_url()};
  api::ApiClient api{backend.server.base_url(), kAppKey};
  RecordingSink sink;

  const test::FakePlayer& player() const { return fake.players().at(0); }

  AppResult<CrawlSummary> run(std::string_view name = "ab cd", std::string_view tag = "euw",
                              std::optional<std::string> season = std::nullopt) {
    return crawl(&sink, api, riot, name, tag, season);
  }
  std::vector<std::string> uploaded_ids() const {
    std::vector<std::string> ids;
    for (const auto& request : backend.requests_to("/v1/sync/match")) {
      ids.push_back(json::parse(request.body).at("matchId"));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  std::size_t riot_requests_to(std::string_view prefix) const {
    const auto seen = fake.requests();
    return std::count_if(seen.begin(), seen.end(), [&](const auto& r) { return r.target.starts_with(prefix); });
  }
};

struct Crawl : ::testing::Test, CrawlEnv {};

TEST_F(Crawl, UploadsTheNewMatchesAndReportsEveryStepInOrder) {
  const auto& ids = player().match_ids;  // EUW1_7000000000 to ..005, newest first
  backend.stored = {ids[1], ids[3], "EUW1_1"};  // an id that is no candidate changes nothing
  log::Capture capture;
  const auto summary = run();
  ASSERT_TRUE(summary.ok()) << summary.error().message();

  EXPECT_EQ(summary->puuid, player().puuid);
  EXPECT_EQ(summary->game_name, "Ab Cd");  // Riot's form, not the one typed
  EXPECT_EQ(summary->tag_line, "EUW");
  EXPECT_EQ(summary->new_matches, 4);
  EXPECT_EQ(summary->skipped_existing, 2);
  EXPECT_EQ(summary->failed_matches, 0);
  EXPECT_GE(summary->duration_ms, 0);

  // The player upload carries Riot's form of the Riot ID and the summoner's numbers, with the key.
  const auto player_uploads = backend.requests_to("/v1/sync/player");
  ASSERT_EQ(player_uploads.size(), 1u);
  EXPECT_EQ(json::parse(player_uploads[0].body),
            json({{"puuid", player().puuid}, {"gameName", "Ab Cd"}, {"tagLine", "EUW"}, {"region", "euw1"},
                  {"summonerLevel", player().summoner_level}, {"profileIconId", player().profile_icon_id}}));
  EXPECT_EQ(player_uploads[0].header("Authorization"), std::string("Bearer ") + kAppKey);

  // One exists-batch query with every candidate, sorted, and no key.
  const auto exists = backend.requests_to("/v1/matches/exists-batch");
  ASSERT_EQ(exists.size(), 1u);
  auto sorted = ids;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(json::parse(exists[0].body), json({{"matchIds", sorted}}));
  EXPECT_FALSE(exists[0].header("Authorization"));

  EXPECT_EQ(uploaded_ids(), (std::vector<std::string>{ids[0], ids[2], ids[4], ids[5]}));
  for (const auto& upload : backend.requests_to("/v1/sync/match")) {
    EXPECT_EQ(upload.header("Authorization"), std::string("Bearer ") + kAppKey);
  }

  const auto& puuid = player().puuid;
  std::vector<std::string> expected = {progress(std::nullopt, "starting", 0, 0, "Saison : Saison 2026"),
                                       progress(puuid, "profile", 0, 0), progress(puuid, "match_ids", 0, 0),
                                       progress(puuid, "matches", 0, 4)};
  for (std::uint64_t done = 1; done <= 4; ++done) expected.push_back(progress(puuid, "matches", done, 4));
  expected.push_back(progress(puuid, "done", 4, 4));
  EXPECT_EQ(sink.payloads, expected);

  const auto events = capture.events();
  const auto started = crawler_events(events, "starting crawl");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].fields, (decltype(started[0].fields){{"game_name", "ab cd"}, {"tag_line", "euw"}, {"season", "S2026"}}));
  const auto candidates = crawler_events(events, "candidate match IDs");
  ASSERT_EQ(candidates.size(), 1u);
  EXPECT_EQ(candidates[0].fields, (decltype(candidates[0].fields){{"count", "6"}, {"season", "S2026"}}));
  const auto filtered = crawler_events(events, "filtered out matches already in DB");
  ASSERT_EQ(filtered.size(), 1u);
  EXPECT_EQ(filtered[0].fields, (decltype(filtered[0].fields){{"to_fetch", "4"}, {"skipped_existing", "2"}}));
  const auto complete = crawler_events(events, "crawl complete");
  ASSERT_EQ(complete.size(), 1u);
  EXPECT_EQ(complete[0].fields.at(1), (std::pair<std::string, std::string>{"new_matches", "4"}));
  EXPECT_EQ(complete[0].fields.at(2), (std::pair<std::string, std::string>{"failed", "0"}));
  EXPECT_EQ(complete[0].fields.at(3).first, "duration_ms");
  // The Riot key never reaches a log line.
  EXPECT_EQ(capture.text().find(fake.api_key()), std::string::npos);
  EXPECT_EQ(capture.text().find(kAppKey), std::string::npos);
}

TEST_F(Crawl, AFailedIdPageCostsOnlyItsChunk) {
  // The first page asked is the solo queue's; the flex queue is still collected.
  fake.script(RiotReply::status_only(404), "/lol/match/v5/matches/by-puuid/", 1);
  log::Capture capture;
  const auto summary = run();
  ASSERT_TRUE(summary.ok()) << summary.error().message();

  const auto& ids = player().match_ids;  // even positions are solo queue games, odd ones flex
  EXPECT_EQ(uploaded_ids(), (std::vector<std::string>{ids[1], ids[3], ids[5]}));
  EXPECT_EQ(summary->new_matches, 3);
  EXPECT_EQ(summary->failed_id_pages, 1);
  const auto warned = crawler_events(capture.events(), "failed to fetch match ids page");
  ASSERT_EQ(warned.size(), 1u);
  EXPECT_EQ(warned[0].fields, (decltype(warned[0].fields){{"queue", "SoloQ"}, {"error", "not found"}}));
  EXPECT_EQ(sink.payloads.back(), progress(player().puuid, "done", 3, 3));
}

TEST_F(Crawl, AFailedExistsQueryFetchesEveryCandidate) {
  backend.exists_status = 500;
  backend.stored = {player().match_ids[0]};
  log::Capture capture;
  const auto summary = run();
  ASSERT_TRUE(summary.ok()) << summary.error().message();
  EXPECT_EQ(summary->new_matches, 6);
  EXPECT_EQ(summary->skipped_existing, 0);
  EXPECT_EQ(uploaded_ids().size(), 6u);
  const auto warned = crawler_events(capture.events(), "match_exists_batch failed — fetching all matches");
  ASSERT_EQ(warned.size(), 1u);
  EXPECT_EQ(warned[0].fields.at(0).first, "error");
  EXPECT_TRUE(warned[0].fields.at(0).second.starts_with("API request failed: ")) << warned[0].fields.at(0).second;
}

TEST_F(Crawl, FailedMatchesAreCountedAndTheCrawlStillSucceeds) {
  const auto& ids = player().match_ids;
  fake.script(RiotReply::status_only(404), "/lol/match/v5/matches/" + ids[2], 1);
  backend.match_status[ids[4]] = 401;
  log::Capture capture;
  const auto summary = run();
  ASSERT_TRUE(summary.ok()) << summary.error().message();
  EXPECT_EQ(summary->new_matches, 4);
  EXPECT_EQ(summary->failed_matches, 2);
  EXPECT_EQ(summary->skipped_existing, 0);

  const auto events = capture.events();
  const auto fetch_failed = crawler_events(events, "fetch failed");
  ASSERT_EQ(fetch_failed.size(), 1u);
  EXPECT_EQ(fetch_failed[0].fields, (decltype(fetch_failed[0].fields){{"match_id", ids[2]}, {"error", "not found"}}));
  const auto sync_failed = crawler_events(events, "sync failed");
  ASSERT_EQ(sync_failed.size(), 1u);
  EXPECT_EQ(sync_failed[0].fields,
            (decltype(sync_failed[0].fields){{"match_id", ids[4]}, {"error", R"(API returned 401 Unauthorized: {"error":"bad key"})"}}));
  // Every match still ends in its event.
  EXPECT_EQ(sink.payloads.size(), 4u + 6u + 1u);
  EXPECT_EQ(sink.payloads.back(), progress(player().puuid, "done", 6, 6));
}

TEST_F(Crawl, FailuresUpToThePlayerUploadEndTheCrawl) {
  struct Case {
    const char* name;
    std::function<void(CrawlEnv&)> arrange;
    std::optional<std::string> season;
    std::string error;
    std::size_t events;        // progress events sent, the last "failed" one included
    std::size_t riot_requests; // Riot requests made
  };
  const Case cases[] = {
      {"unknown season (case counts)", [](CrawlEnv&) {}, "s2026", "unknown season `s2026`", 0, 0},
      {"empty list, no code", [](CrawlEnv& c) { c.backend.seasons = "[]"; }, std::nullopt, "no season configured", 0, 0},
      {"empty list, a code", [](CrawlEnv& c) { c.backend.seasons = "[]"; }, "S2026", "unknown season `S2026`", 0, 0},
      {"no key", [](CrawlEnv& c) { c.riot = riot::RiotClient(c.fake.base_url()); }, std::nullopt,
       "missing or invalid Riot API key", 2, 0},
      {"unknown player", [](CrawlEnv& c) { c.fake.script(RiotReply::status_only(404), "/riot/account/", 1); },
       std::nullopt, "not found", 2, 1},
      {"player upload 404", [](CrawlEnv& c) { c.backend.player_status = 404; }, std::nullopt, "not found", 3, 2},
      {"player upload 500", [](CrawlEnv& c) { c.backend.player_status = 500; }, std::nullopt,
       R"(API returned 500 Internal Server Error: {"error":"no such player"})", 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CrawlEnv fresh;
    c.arrange(fresh);
    const auto result = fresh.run("Ab Cd", "EUW", c.season);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message(), c.error);
    ASSERT_EQ(fresh.sink.payloads.size(), c.events);
    if (c.events > 0) {
      // The page learns that the crawl ended, from where it stood: before or after the account.
      const auto puuid = c.events > 2 ? std::optional(fresh.player().puuid) : std::nullopt;
      EXPECT_EQ(fresh.sink.payloads.back(), progress(puuid, "failed", 0, 0, c.error));
    }
    EXPECT_EQ(fresh.fake.requests().size(), c.riot_requests);
    EXPECT_TRUE(fresh.backend.requests_to("/v1/matches/exists-batch").empty());
  }
}

TEST_F(Crawl, AChosenSeasonBoundsTheIdPagesAndAnEmptyWindowAsksNoPage) {
  backend.seasons = R"([{"code":"S2026","label":"Saison 2026","startAt":1735689600000,"endAt":1767225600000,"isCurrent":true},)"
                    R"({"code":"OLD","label":"Vieille","startAt":1000,"endAt":1000,"isCurrent":false}])";
  const auto current = run();
  ASSERT_TRUE(current.ok()) << current.error().message();
  std::vector<std::string> pages;
  for (const auto& seen : fake.requests()) {
    if (seen.target.find("/ids?") != std::string::npos) pages.push_back(seen.target);
  }
  ASSERT_FALSE(pages.empty());
  for (const auto& page : pages) {
    EXPECT_NE(page.find("startTime=1735689600&endTime=1767225600"), std::string::npos) << page;
  }

  const auto pages_before = riot_requests_to("/lol/match/v5/matches/by-puuid/");
  sink.payloads.clear();
  const auto empty = run("Ab Cd", "EUW", "OLD");
  ASSERT_TRUE(empty.ok()) << empty.error().message();
  EXPECT_EQ(riot_requests_to("/lol/match/v5/matches/by-puuid/"), pages_before);
  EXPECT_EQ(*empty, (CrawlSummary{player().puuid, "Ab Cd", "EUW", 0, 0, 0, 0, empty->duration_ms}));
  EXPECT_EQ(sink.payloads.back(), progress(player().puuid, "done", 0, 0));
  EXPECT_EQ(backend.requests_to("/v1/matches/exists-batch").size(), 1u);  // only the first crawl's
}

struct CrawlOf25 : ::testing::Test, CrawlEnv {
  CrawlOf25() : CrawlEnv(test::FakeRiotOptions{.world = {.players = 1, .matches_per_player = 25}}) {}
};

TEST_F(CrawlOf25, NeverHasMoreThanTenMatchesInFlight) {
  // Slow match replies keep the slots busy long enough for an eleventh job to show if one started.
  fake.script(RiotReply::stalled(std::chrono::milliseconds(300)), "/lol/match/v5/matches/EUW1_", -1);
  const auto summary = run();
  ASSERT_TRUE(summary.ok()) << summary.error().message();
  EXPECT_EQ(summary->new_matches, 25);

  // A match is in flight from its first Riot request's arrival (a loaded machine may draw a 429
  // and a retry) until its upload has been answered.
  std::vector<std::pair<Clock::time_point, int>> changes;
  std::set<std::string> started;
  for (const auto& seen : fake.requests()) {
    if (seen.target.starts_with("/lol/match/v5/matches/EUW1_") && started.insert(seen.target).second) {
      changes.emplace_back(seen.arrival, +1);
    }
  }
  for (const auto& [id, end] : backend.upload_ends) changes.emplace_back(end, -1);
  ASSERT_EQ(changes.size(), 50u);
  std::sort(changes.begin(), changes.end());
  int in_flight = 0, peak = 0;
  for (const auto& change : changes) peak = std::max(peak, in_flight += change.second);
  // Exactly ten at once is shown by the stage's own test; here the loaded loopback server may let a
  // request arrive late, so only the bound and real overlap are asserted.
  EXPECT_LE(peak, 10);
  EXPECT_GT(peak, 1);

  ASSERT_EQ(sink.payloads.size(), 4u + 25u + 1u);
  for (std::uint64_t done = 1; done <= 25; ++done) {
    EXPECT_EQ(sink.payloads[3 + done], progress(player().puuid, "matches", done, 25));
  }
}

// Real time against the fake's strict windows, every new connection to Riot arriving 200 ms late as
// over a real network (a crawl opens up to ten at once): a place counts from when its reply came
// back, so however late a request reaches Riot, Riot never sees more than the windows allow.
TEST(CrawlRealTime, LateNewConnectionsDrawNo429) {
  test::FakeRiot fake({.world = {.players = 1, .matches_per_player = 25}});
  const auto relay = test::LoopbackProxy::relay(fake.port(), std::chrono::milliseconds(200));
  Backend backend;
  riot::RiotClient riot(relay.url() + "/{routing}");
  riot.set_api_key_slot(fake.api_key());
  const api::ApiClient api(backend.server.base_url(), kAppKey);

  const auto summary = crawl(nullptr, api, riot, "ab cd", "euw", std::nullopt);
  ASSERT_TRUE(summary.ok()) << summary.error().message();
  EXPECT_EQ(summary->new_matches, 25);
  EXPECT_EQ(fake.over_limit_count(), 0u);
  EXPECT_GT(relay.connections(), 1u);
}

// A kept-alive connection that dies under a request makes libcurl send it again on a fresh one,
// which needs a place of its own. From the hundredth request on the long window is full, and its
// next place frees only when the first request turns 120 s old: a re-send must wait for it outside
// the request's time-out. The clock runs thirty times as fast for the fake's windows and for the
// limiter alike, so that wait lasts 4 s, twice the time-out.
TEST(CrawlRealTime, ARequestSentAgainWhenTheWindowIsFullCostsNoMatch) {
  test::FastClock clock(30);
  test::FakeRiot fake({.world = {.players = 1, .matches_per_player = 110}, .clock = &clock});
  fake.drop_on_reused_connections(100, "/lol/match/v5/matches/EUW1_", 6);
  Backend backend;
  riot::RiotClient riot(fake.base_url(), clock, std::chrono::seconds(2));
  riot.set_api_key_slot(fake.api_key());
  const api::ApiClient api(backend.server.base_url(), kAppKey);

  const auto summary = crawl(nullptr, api, riot, "ab cd", "euw", std::nullopt);
  ASSERT_TRUE(summary.ok()) << summary.error().message();
  EXPECT_EQ(summary->new_matches, 110);
  EXPECT_EQ(summary->failed_matches, 0);
  EXPECT_EQ(backend.requests_to("/v1/sync/match").size(), 110u);
  EXPECT_EQ(fake.over_limit_count(), 0u);
  // The fault was met: a request dropped while the window held a hundred arrivals.
  const auto seen = fake.requests();
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const test::SeenRequest& dropped) {
    return dropped.dropped && std::count_if(seen.begin(), seen.end(), [&](const test::SeenRequest& other) {
                                return other.arrival <= dropped.arrival && dropped.arrival - other.arrival < std::chrono::seconds(120);
                              }) >= 100;
  }));
}

// Twelve games and every page of the listing failing. Pages that fail after their retries leave the
// list incomplete, which the answer counts; Riot refusing the key ends the crawl with its error.
TEST(CrawlListing, EveryIdPageFailingIsCountedOrEndsTheCrawl) {
  const struct {
    std::uint16_t status;
    std::optional<std::string> error;
  } cases[] = {
      {500, std::nullopt},
      {403, "forbidden"},
      {401, "unauthorized \u2014 check your Riot API key (it may have expired)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    test::FakeClock clock;  // the retries' back-off passes at once
    CrawlEnv env({.enforce_windows = false, .world = {.players = 1, .matches_per_player = 12}});
    env.riot = riot::RiotClient(env.fake.base_url(), clock);
    env.riot.set_api_key_slot(env.fake.api_key());
    env.fake.script(RiotReply::status_only(c.status), "/lol/match/v5/matches/by-puuid/", -1);

    const auto answer =
        commands::crawl_player(commands::Arguments("crawl_player", R"({"riotId":"Ab Cd#EUW"})"), env.sink, env.api, env.riot, {});
    EXPECT_EQ(env.riot_requests_to("/lol/match/v5/matches/EUW1_"), 0u);
    const auto& puuid = env.player().puuid;
    if (c.error) {
      ASSERT_FALSE(answer.ok());
      EXPECT_EQ(answer.error().message(), *c.error);
      EXPECT_EQ(env.riot_requests_to("/lol/match/v5/matches/by-puuid/"), 1u);  // nothing asked after the refusal
      EXPECT_EQ(env.sink.payloads.back(), progress(puuid, "failed", 0, 0, *c.error));
      continue;
    }
    ASSERT_TRUE(answer.ok()) << answer.error().message();
    const auto summary = json::parse(answer.value());
    EXPECT_EQ(summary["newMatches"], 0);
    EXPECT_EQ(summary["failedMatches"], 0);
    EXPECT_EQ(summary["failedIdPages"], 2);  // the first page of each queue, each asked three times
    EXPECT_EQ(env.riot_requests_to("/lol/match/v5/matches/by-puuid/"), 6u);
    EXPECT_EQ(env.sink.payloads.back(), progress(puuid, "done", 0, 0));
  }
}

// The body Riot gives for `id` in the normal case, parsed.
json match_body(CrawlEnv& env, const std::string& id) {
  const auto body = riot::riot_fetch(env.riot, riot::Routing::Regional, "/lol/match/v5/matches/" + id);
  EXPECT_TRUE(body.ok());
  return json::parse(body.ok() ? body.value() : "{}");
}

TEST_F(Crawl, AMatchWithoutParticipantsOrTeamsCountsAsFailedWithAWarning) {
  const auto& ids = player().match_ids;
  auto without_players = match_body(*this, ids[1]);
  without_players["info"]["participants"] = json::array();
  auto without_teams = match_body(*this, ids[4]);
  without_teams["info"]["teams"] = json::array();
  fake.script({200, std::nullopt, without_players.dump()}, "/lol/match/v5/matches/" + ids[1], 1);
  fake.script({200, std::nullopt, without_teams.dump()}, "/lol/match/v5/matches/" + ids[4], 1);
  log::Capture capture;
  const auto summary = run();
  ASSERT_TRUE(summary.ok()) << summary.error().message();
  EXPECT_EQ(summary->new_matches, 4);
  EXPECT_EQ(summary->failed_matches, 2);
  EXPECT_EQ(uploaded_ids(), (std::vector<std::string>{ids[0], ids[2], ids[3], ids[5]}));
  auto warned = crawler_events(capture.events(), "match without participants or teams");
  ASSERT_EQ(warned.size(), 2u);
  std::sort(warned.begin(), warned.end(), [](const auto& a, const auto& b) { return a.fields < b.fields; });
  EXPECT_EQ(warned[0].fields, (decltype(warned[0].fields){{"match_id", ids[1]}, {"participants", "0"}, {"teams", "2"}}));
  EXPECT_EQ(warned[1].fields, (decltype(warned[1].fields){{"match_id", ids[4]}, {"participants", "10"}, {"teams", "0"}}));
}

// A refusal that halts the match stage after another match has been fetched, while that match is
// being decoded: it is still uploaded. The refusal is held back until the fetch is answered; the
// body takes a long while to decode (an unknown field of sixteen million numbers) but arrives at
// once, compressed to 32 kB.
TEST_F(Crawl, AMatchFetchedBeforeARefusalIsStillUploaded) {
  const auto& ids = player().match_ids;
  backend.stored = {ids[0], ids[1], ids[2], ids[3]};
  // Of the two left, ids[4] is refused and ids[5] answered.
  std::string body = match_body(*this, ids[5]).dump();
  std::string padding = R"(,"padding":[0)";
  padding.reserve(32'000'020);
  for (int i = 0; i < 16'000'000; ++i) padding += ",0";
  padding += ']';
  body.insert(body.size() - 1, padding);
  padding = {};
  fake.script({403, std::nullopt, std::nullopt, std::chrono::seconds(60)}, "/lol/match/v5/matches/" + ids[4], 1);
  // Not a compressible type, so the fake sends the stream as it is.
  fake.script({200, std::nullopt, test::gzip(body), {}, {{"Content-Type", "application/octet-stream"}, {"Content-Encoding", "gzip"}}},
              "/lol/match/v5/matches/" + ids[5], 1);
  body = {};

  log::Capture capture;
  // Released once the fetch has been answered and the refusal is being held, not before: a refusal
  // that arrived later would never halt the stage while the match is decoded.
  std::atomic<bool> released_held = false;
  std::jthread release_refusal([&](std::stop_token stop) {
    std::size_t read = 0;
    bool answered = false;
    while (!stop.stop_requested() && !(answered && fake.stalling() == 1)) {
      for (const auto& event : capture.events_after(read)) {
        ++read;
        answered = answered || (event.message == "GET answered" && event.fields.at(0).second.ends_with(ids[5]));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    released_held = !stop.stop_requested();
    fake.end_stalls();
  });
  const auto result = run();
  EXPECT_TRUE(released_held) << "the crawl ended before the refusal was held and the fetch answered";
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().message(), "forbidden");
  EXPECT_EQ(uploaded_ids(), std::vector<std::string>{ids[5]});
  // The last event tells the failure where the stage stood: both matches done.
  EXPECT_EQ(sink.payloads.back(), progress(player().puuid, "failed", 2, 2, "forbidden"));
}

TEST_F(Crawl, CommandsParseTheRiotIdOrLookThePuuidUp) {
  const auto answer = commands::crawl_player(commands::Arguments("crawl_player", R"({"riotId":"  ab cd #  euw ","seasonCode":null})"),
                                             sink, api, riot, {});
  ASSERT_TRUE(answer.ok()) << answer.error().message();
  const auto summary = json::parse(answer.value());
  EXPECT_EQ(summary["gameName"], "Ab Cd");
  EXPECT_EQ(summary["newMatches"], 6);
  const auto seen = fake.requests();
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const auto& r) {
    return r.target == "/riot/account/v1/accounts/by-riot-id/ab%20cd/euw";
  }));

  backend.stored = player().match_ids;
  const auto by_puuid = commands::crawl_player_by_puuid(
      commands::Arguments("crawl_player_by_puuid", json{{"puuid", player().puuid}, {"seasonCode", "S2026"}}.dump()), sink,
      api, riot, {});
  ASSERT_TRUE(by_puuid.ok()) << by_puuid.error().message();
  EXPECT_EQ(json::parse(by_puuid.value())["skippedExisting"], 6);

  // Refusals before any request or event.
  sink.payloads.clear();
  const auto requests_before = fake.requests().size();
  for (const char* args : {R"({"riotId":"no-hash"})", R"({"riotId":"Ab Cd#EU"})", R"({"riotId":"abcdefghijklmnopq#EUW"})"}) {
    const auto refusal = commands::crawl_player(commands::Arguments("crawl_player", args), sink, api, riot, {});
    ASSERT_FALSE(refusal.ok());
    EXPECT_EQ(refusal.error().message(), "Invalid Riot ID format — expected `gameName#tagLine`");
  }
  EXPECT_EQ(fake.requests().size(), requests_before);
  EXPECT_THROW(commands::crawl_player(commands::Arguments("crawl_player", R"({"seasonCode":"S2026"})"), sink, api, riot, {}),
               commands::ArgumentError);

  const auto unknown = commands::crawl_player_by_puuid(commands::Arguments("crawl_player_by_puuid", R"({"puuid":"nobody"})"),
                                                       sink, api, riot, {});
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(unknown.error().message(), "not found");
  EXPECT_EQ(fake.requests().size(), requests_before + 1);
  EXPECT_TRUE(sink.payloads.empty());
}

}  // namespace
}  // namespace pelorin::crawler
