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
#include <thread>

#include "crawler/crawl.hpp"
#include "fakes/fake_backend.hpp"
#include "fakes/fake_riot.hpp"
#include "support/fake_clock.hpp"

namespace pelorin::crawler {
namespace {

using nlohmann::json;

// Inside the fake back-end's current season, which starts on 2026-01-01: 150 games a day apart.
constexpr std::int64_t kNewestGame = 1782864000000;  // 2026-07-01

// Riot without its rate windows and a client whose limiter never sleeps for real, so that a crawl
// of hundreds of matches runs at loopback speed.
struct Env {
  explicit Env(int matches)
      : fake({.enforce_windows = false, .players = 1, .matches_per_player = matches, .newest_start_ms = kNewestGame}) {
    riot.set_api_key_slot(fake.api_key());
  }

  test::FakeRiot fake;
  test::FakeBackend backend;
  test::FakeClock clock;
  riot::RiotClient riot{fake.base_url(), clock};
  api::ApiClient api{backend.base_url(), backend.app_key()};

  // A crawl of the current season on its own thread, joining the running ones.
  std::future<AppResult<CrawlSummary>> start(runtime::EventSink& sink, RunningCrawls& running, std::string name,
                                             std::string tag) {
    return std::async(std::launch::async, [this, &sink, &running, name = std::move(name), tag = std::move(tag)] {
      return crawl(&sink, api, riot, name, tag, std::nullopt, {}, &running);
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

// Two requests for the crawl of "Ab Cd#EUW": the first held at the back-end's exists-batch query,
// the second started once the first waits there.
struct TwoCrawls {
  explicit TwoCrawls(int matches) : env(matches) {
    env.backend.fail(test::BackendFault::Stall, "POST", "/v1/matches/exists-batch");
    first = env.start(first_sink, running, "Ab Cd", "EUW");
  }
  // Starts the second and waits until its page has learnt where the running crawl stands.
  bool join(std::string name, std::string tag) {
    second = env.start(second_sink, running, std::move(name), std::move(tag));
    return second_sink.wait_for_phase("match_ids");
  }

  Env env;
  RunningCrawls running;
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
    // A failed crawl sends no "done".
    EXPECT_NE(sink.payloads.back()["phase"], "done");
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
  TwoCrawls t(150);
  auto& env = t.env;
  ASSERT_TRUE(env.exists_query_arrived());
  ASSERT_TRUE(t.join("ab cd", "euw"));
  env.backend.release();

  const auto a = t.first.get();
  const auto b = t.second.get();
  ASSERT_TRUE(a.ok()) << a.error().message();
  ASSERT_TRUE(b.ok()) << b.error().message();
  EXPECT_EQ(*a, *b);
  // The stand-in back-end already holds five of the player's games (all its sample games but the newest).
  EXPECT_EQ(a->skipped_existing, 5);
  EXPECT_EQ(a->new_matches, 145);

  const auto fetches = env.match_fetches();
  std::set<std::string> distinct;
  for (const auto& f : fetches) distinct.insert(f.target);
  EXPECT_EQ(distinct.size(), 145u);
  EXPECT_EQ(fetches.size(), 145u);
  std::printf("Riot requests of two simultaneous crawls of one 150-game player: %zu\n", env.fake.requests().size());
  RecordProperty("riot_requests", static_cast<int>(env.fake.requests().size()));

  // Once it has ended, the next request crawls again, finding every match stored.
  const auto again = crawl(nullptr, env.api, env.riot, "Ab Cd", "EUW", std::nullopt, {}, &t.running);
  ASSERT_TRUE(again.ok()) << again.error().message();
  EXPECT_EQ(again->skipped_existing, 150);
  EXPECT_EQ(again->new_matches, 0);
}

TEST(CrawlOnce, AJoinedCrawlSharesTheFailureAndOtherSeasonsRunApart) {
  TwoCrawls t(6);
  auto& env = t.env;
  ASSERT_TRUE(env.exists_query_arrived());
  // Another season of the same player is a crawl of its own.
  const auto other_season = crawl(nullptr, env.api, env.riot, "Ab Cd", "EUW", "S14 Split 1", {}, &t.running);
  ASSERT_TRUE(other_season.ok()) << other_season.error().message();

  ASSERT_TRUE(t.join("Ab Cd", "EUW"));
  env.riot.set_api_key_slot("RGAPI-00000000-not-the-key");
  env.backend.release();
  const auto a = t.first.get();
  const auto b = t.second.get();
  ASSERT_FALSE(a.ok());
  ASSERT_FALSE(b.ok());
  EXPECT_EQ(a.error().message(), "forbidden");
  EXPECT_EQ(b.error().message(), "forbidden");
}

}  // namespace
}  // namespace pelorin::crawler
