// A crawl that Riot stops refusing its key, and two requests for one player's crawl at once.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <stop_token>
#include <thread>

#include "crawler/crawl.hpp"
#include "fakes/fake_backend.hpp"
#include "fakes/fake_riot.hpp"
#include "support/bounded_wait.hpp"
#include "support/fake_clock.hpp"

namespace pelorin::crawler {
namespace {

using nlohmann::json;

using namespace std::chrono_literals;

// Inside the fake back-end's current season, which starts on 2026-01-01, with the games a day apart.
constexpr std::int64_t kNewestGame = 1782864000000;  // 2026-07-01

// One player, "Ab Cd#EUW", whom the back-end has never crawled: every game of it is new. Riot
// without its rate windows and a client whose limiter never sleeps for real, so that a crawl runs at
// loopback speed.
struct Env {
  explicit Env(int matches)
      : world{.players = 1, .matches_per_player = matches, .newest_start_ms = kNewestGame},
        fake({.enforce_windows = false, .world = world}),
        backend({.world = world, .crawled_players = 0}) {
    riot.set_api_key_slot(fake.api_key());
  }

  const test::FakeWorldOptions world;
  test::FakeRiot fake;
  test::FakeBackend backend;
  test::FakeClock clock;
  riot::RiotClient riot{fake.base_url(), clock};
  api::ApiClient api{backend.base_url(), backend.app_key()};

  // A crawl on its own thread, joining the running ones.
  std::future<AppResult<CrawlSummary>> start(runtime::EventSink& sink, RunningCrawls& running, std::string name,
                                             std::string tag, std::optional<std::string> season, std::stop_token stop) {
    return std::async(std::launch::async, [this, &sink, &running, name = std::move(name), tag = std::move(tag),
                                           season = std::move(season), stop = std::move(stop)] {
      return crawl(&sink, api, riot, name, tag, season, stop, &running);
    });
  }

  // Waits until the back-end holds the (stalled) exists-batch query.
  bool exists_query_arrived() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      const auto seen = backend.requests();
      if (std::any_of(seen.begin(), seen.end(), [](const auto& r) { return r.path == "/v1/matches/exists-batch"; })) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::vector<test::SeenRequest> match_fetches() const {
    std::vector<test::SeenRequest> out;
    for (auto& seen : fake.requests()) {
      if (seen.target.starts_with("/lol/match/v5/matches/EUW1_")) out.push_back(seen);
    }
    return out;
  }
};

// Records the progress payloads of one crawl; `on_event` runs on each, in the crawl's thread.
struct Sink final : runtime::EventSink {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<json> payloads;
  std::function<void(const json&)> on_event;

  void emit(std::string_view, std::string payload) override {
    const auto parsed = json::parse(payload);
    if (on_event) on_event(parsed);
    std::lock_guard lock(mutex);
    payloads.push_back(parsed);
    changed.notify_all();
  }
  bool wait_for_phase(std::string_view phase) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(30), [&] {
      return std::any_of(payloads.begin(), payloads.end(), [&](const json& p) { return p["phase"] == phase; });
    });
  }
};

// A crawl's result. One that has not ended within 30 s (a wrong join waits for good, a deadlock)
// fails the test at the caller's line and `stop_crawls` is called, so that it ends as "cancelled";
// one that does not end even then ends the test process instead of hanging it.
AppResult<CrawlSummary> result_or_stop(std::future<AppResult<CrawlSummary>>& crawl,
                                       const std::function<void()>& stop_crawls,
                                       const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  if (crawl.wait_for(30s) != std::future_status::ready) {
    ADD_FAILURE_AT(file, line) << "the crawl has not ended";
    stop_crawls();
  }
  return test::ready_or_fail(crawl, "a stopped crawl", 30s, file, line);
}

// Two requests for the crawl of "Ab Cd#EUW": the first held at the back-end's exists-batch query,
// the second started once the first waits there.
struct TwoCrawls {
  explicit TwoCrawls(int matches) : env(matches) {
    env.backend.fail(test::BackendFault::Stall, "POST", "/v1/matches/exists-batch");
    first = start(first_sink, "Ab Cd", "EUW");
  }
  ~TwoCrawls() { stop_crawls(); }

  std::future<AppResult<CrawlSummary>> start(Sink& sink, std::string name, std::string tag,
                                             std::optional<std::string> season = std::nullopt) {
    return env.start(sink, running, std::move(name), std::move(tag), std::move(season), stop.get_token());
  }
  // Starts the second and waits until its page has learnt where the running crawl stands.
  bool join(std::string name, std::string tag) {
    second = start(second_sink, std::move(name), std::move(tag));
    return second_sink.wait_for_phase("match_ids");
  }
  AppResult<CrawlSummary> result(std::future<AppResult<CrawlSummary>>& crawl) {
    return result_or_stop(crawl, [this] { stop_crawls(); });
  }
  void stop_crawls() {
    stop.request_stop();
    env.backend.release();
  }

  Env env;
  RunningCrawls running;
  std::stop_source stop;
  Sink first_sink, second_sink;
  std::future<AppResult<CrawlSummary>> first, second;
};

TEST(CrawlRefusedKey, EndsTheMatchStageAndFailsWithRiotsError) {
  const struct {
    const char* what;
    std::uint16_t status;
    std::string error;
  } cases[] = {
      {"the key is changed to one Riot refuses", 403, "forbidden"},
      {"Riot answers 401", 401, "unauthorized \u2014 check your Riot API key (it may have expired)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Env env(60);
    Sink sink;
    // From the 15th finished match on, every match request is refused.
    sink.on_event = [&](const json& p) {
      if (p["phase"] != "matches" || p["done"] != 15) return;
      if (c.status == 403) {
        env.riot.set_api_key_slot("RGAPI-00000000-not-the-key");
      } else {
        env.fake.script(test::RiotReply::status_only(401), "/lol/match/v5/matches/EUW1_", -1);
      }
    };
    const auto result = crawl(&sink, env.api, env.riot, "Ab Cd", "EUW", std::nullopt);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message(), c.error);

    // Only the fetches in flight when the first refusal came back were refused as well; none
    // started after it.
    const auto fetches = env.match_fetches();
    const auto refused = std::count_if(fetches.begin(), fetches.end(), [&](const auto& f) { return f.status == c.status; });
    EXPECT_GE(refused, 1);
    EXPECT_LE(refused, static_cast<std::ptrdiff_t>(kMatchesInFlight));
    EXPECT_LT(fetches.size(), 60u);
    // A failed crawl sends no "done" but a last "failed", with the counts as they stood.
    ASSERT_GE(sink.payloads.size(), 2u);
    const auto& last = sink.payloads.back();
    const auto& before = sink.payloads[sink.payloads.size() - 2];
    EXPECT_EQ(last["phase"], "failed");
    EXPECT_EQ(last["message"], c.error);
    EXPECT_EQ(last["puuid"], before["puuid"]);
    EXPECT_EQ(last["done"], before["done"]);
    EXPECT_EQ(last["total"], before["total"]);
    EXPECT_EQ(std::count_if(sink.payloads.begin(), sink.payloads.end(), [](const json& p) { return p["phase"] == "failed"; }), 1);
  }
}

TEST(CrawlRefusedKey, ARefusedFirstRequestStartsNoOtherMatch) {
  Env env(40);
  env.fake.script(test::RiotReply::status_only(403), "/lol/match/v5/matches/EUW1_", -1);
  const auto result = crawl(nullptr, env.api, env.riot, "Ab Cd", "EUW", std::nullopt);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().message(), "forbidden");
  EXPECT_LE(env.match_fetches().size(), kMatchesInFlight);
  EXPECT_TRUE(env.backend.uploaded_matches().empty());
}

TEST(CrawlOnce, ASecondRequestForThePlayerJoinsTheRunningCrawl) {
  // More games than a crawl keeps in flight, so that a second crawl would fetch some after the first.
  constexpr int kGames = 12;
  static_assert(kGames > static_cast<int>(kMatchesInFlight));
  TwoCrawls t(kGames);
  auto& env = t.env;
  ASSERT_TRUE(env.exists_query_arrived());
  ASSERT_TRUE(t.join("ab cd", "euw"));
  env.backend.release();

  const auto a = t.result(t.first);
  const auto b = t.result(t.second);
  ASSERT_TRUE(a.ok()) << a.error().message();
  ASSERT_TRUE(b.ok()) << b.error().message();
  EXPECT_EQ(*a, *b);
  EXPECT_EQ(a->skipped_existing, 0);
  EXPECT_EQ(a->new_matches, kGames);

  const auto fetches = env.match_fetches();
  std::set<std::string> distinct;
  for (const auto& f : fetches) distinct.insert(f.target);
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kGames));
  EXPECT_EQ(fetches.size(), static_cast<std::size_t>(kGames));
  std::printf("Riot requests of two simultaneous crawls of one %d-game player: %zu\n", kGames, env.fake.requests().size());
  RecordProperty("riot_requests", static_cast<int>(env.fake.requests().size()));

  // Once it has ended, the next request crawls again, finding every match stored.
  Sink sink;
  auto again_crawl = t.start(sink, "Ab Cd", "EUW");
  const auto again = t.result(again_crawl);
  ASSERT_TRUE(again.ok()) << again.error().message();
  EXPECT_EQ(again->skipped_existing, kGames);
  EXPECT_EQ(again->new_matches, 0);
}

TEST(CrawlOnce, AJoinedCrawlSharesTheFailureAndOtherSeasonsRunApart) {
  TwoCrawls t(6);
  auto& env = t.env;
  ASSERT_TRUE(env.exists_query_arrived());
  // Another season of the same player is a crawl of its own.
  Sink sink;
  auto other_season_crawl = t.start(sink, "Ab Cd", "EUW", "S14 Split 1");
  const auto other_season = t.result(other_season_crawl);
  ASSERT_TRUE(other_season.ok()) << other_season.error().message();

  ASSERT_TRUE(t.join("Ab Cd", "EUW"));
  env.riot.set_api_key_slot("RGAPI-00000000-not-the-key");
  env.backend.release();
  const auto a = t.result(t.first);
  const auto b = t.result(t.second);
  ASSERT_FALSE(a.ok());
  ASSERT_FALSE(b.ok());
  EXPECT_EQ(a.error().message(), "forbidden");
  EXPECT_EQ(b.error().message(), "forbidden");
  // The running crawl tells the page once that it failed; the joined one adds nothing.
  EXPECT_EQ(t.first_sink.payloads.back()["phase"], "failed");
  for (const auto& p : t.second_sink.payloads) EXPECT_NE(p["phase"], "failed");
}

// Where a phase and its count put an event in a crawl's course.
std::pair<int, std::uint64_t> course(const json& p) {
  static const std::map<std::string, int> order = {{"profile", 1}, {"match_ids", 2}, {"matches", 3}, {"done", 4}};
  return {order.at(p["phase"].get<std::string>()), p["done"].get<std::uint64_t>()};
}

// One page for every crawl, as in the program. What a joining crawl sends reaches the page only once
// the running crawl has sent another event, or after a second when it cannot send one meanwhile: a
// replay read outside the running crawl's lock would then arrive after a newer event.
TEST(CrawlOnce, AReplayedProgressNeverArrivesAfterANewerEvent) {
  Env env(30);
  RunningCrawls running;
  Sink page;
  struct Front final : runtime::EventSink {
    Front(Sink& to, bool holds) : page(&to), holds_replays(holds) {}
    Sink* page;
    bool holds_replays;
    void emit(std::string_view event, std::string payload) override {
      if (holds_replays && json::parse(payload)["phase"] != "starting") {
        std::unique_lock lock(page->mutex);
        const auto seen = page->payloads.size();
        page->changed.wait_for(lock, std::chrono::seconds(1), [&] { return page->payloads.size() > seen; });
      }
      page->emit(event, std::move(payload));
    }
  };
  Front leader(page, false), joiner(page, true);
  std::vector<std::future<AppResult<CrawlSummary>>> joins;
  std::mutex joins_mutex;
  std::stop_source stop;
  const auto stop_crawls = [&] { stop.request_stop(); };
  // Three joins while the matches go by (a replay of one of these counts does not start another).
  std::set<std::uint64_t> join_at = {4, 10, 18};
  page.on_event = [&](const json& p) {
    std::lock_guard lock(joins_mutex);
    if (p["phase"] != "matches" || join_at.erase(p["done"].get<std::uint64_t>()) == 0) return;
    joins.push_back(env.start(joiner, running, "Ab Cd", "EUW", std::nullopt, stop.get_token()));
  };
  auto first = env.start(leader, running, "Ab Cd", "EUW", std::nullopt, stop.get_token());
  const auto result = result_or_stop(first, stop_crawls);
  ASSERT_TRUE(result.ok()) << result.error().message();
  // Taken out of the lock: a joined crawl's late event still passes through `on_event`.
  std::vector<std::future<AppResult<CrawlSummary>>> joined_crawls;
  {
    std::lock_guard lock(joins_mutex);
    joined_crawls = std::move(joins);
  }
  ASSERT_EQ(joined_crawls.size(), 3u);
  for (auto& join : joined_crawls) {
    const auto joined = result_or_stop(join, stop_crawls);
    // A join that came after the end crawls again and finds every match stored.
    ASSERT_TRUE(joined.ok()) << joined.error().message();
  }

  // Each crawl's events only move forward; a join that came after the end starts a crawl anew.
  std::pair<int, std::uint64_t> reached{0, 0};
  for (const auto& p : page.payloads) {
    if (p["phase"] == "starting") continue;
    if (p["phase"] == "profile" && reached.first == 4) reached = {0, 0};
    const auto at = course(p);
    EXPECT_GE(at, reached) << p.dump() << " after " << reached.first << "/" << reached.second;
    reached = std::max(reached, at);
  }
  EXPECT_EQ(reached.first, 4);
}

}  // namespace
}  // namespace pelorin::crawler
