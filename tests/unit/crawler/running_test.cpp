#include "crawler/running.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <variant>

namespace pelorin::crawler {
namespace {

using namespace std::chrono_literals;
using Lease = RunningCrawls::Lease;
using Joined = RunningCrawls::Joined;

// Far beyond what an answer takes on a loaded machine: a joiner that never wakes fails here.
constexpr auto kAnswerWithin = 10s;
// Long enough for a joiner's thread to reach its wait, so that what ends it comes while it waits.
constexpr auto kWhileWaiting = 50ms;

std::string describe(const AppResult<CrawlSummary>& result) {
  return result.ok() ? "crawled " + result->puuid + " (" + std::to_string(result->new_matches) + " new)"
                     : "error: " + result.error().message();
}

CrawlSummary crawled(std::int64_t new_matches) {
  CrawlSummary summary;
  summary.puuid = "puuid-a";
  summary.new_matches = new_matches;
  return summary;
}

Lease claim(RunningCrawls& running, const std::string& season) {
  auto entered = running.enter("puuid-a", season, nullptr);
  if (!std::holds_alternative<Lease>(entered)) ADD_FAILURE() << "the crawl of " << season << " was joined";
  return std::get<Lease>(std::move(entered));
}

struct Joiner {
  std::stop_source stop;
  std::future<AppResult<CrawlSummary>> answer;

  // A joiner left waiting by a failed check is stopped, so that its thread ends.
  ~Joiner() { stop.request_stop(); }

  // True when the answer came in time; the wait never outlasts kAnswerWithin.
  bool answered() { return answer.wait_for(kAnswerWithin) == std::future_status::ready; }
  bool still_waiting() { return answer.wait_for(kWhileWaiting) == std::future_status::timeout; }
};

// Joins the running crawl of `season` and waits for its result on a thread of its own.
std::unique_ptr<Joiner> join(RunningCrawls& running, const std::string& season) {
  auto entered = running.enter("puuid-a", season, nullptr);
  if (!std::holds_alternative<Joined>(entered)) {
    ADD_FAILURE() << "no crawl of " << season << " was running";
    return nullptr;
  }
  auto joiner = std::make_unique<Joiner>();
  joiner->answer = std::async(std::launch::async, [joined = std::get<Joined>(entered), stop = joiner->stop.get_token()] {
    return joined.wait(stop);
  });
  return joiner;
}

TEST(RunningCrawls, JoinersGetHowTheRunningCrawlEndsAndTheNextRequestCrawlsAgain) {
  const struct {
    const char* what;
    std::function<void(std::optional<Lease>&)> end;
    bool first_joiner_stopped;  // its page went away while the crawl ran
    std::string answer;         // what every joiner that waited to the end gets
  } cases[] = {
      {"finished", [](auto& lease) { lease->finish(crawled(7)); }, false, "crawled puuid-a (7 new)"},
      {"failed", [](auto& lease) { lease->finish(fail(AppError::Other{"forbidden"})); }, false, "error: forbidden"},
      {"destroyed before it finished", [](auto& lease) { lease.reset(); }, false, "error: crawl interrupted"},
      {"finished, one joiner stopped while it waited", [](auto& lease) { lease->finish(crawled(7)); }, true,
       "crawled puuid-a (7 new)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunningCrawls running;
    // Destroyed after every lease, whose destruction ends a crawl left running by a failed check.
    std::unique_ptr<Joiner> first, second, later;
    std::optional<Lease> lease(claim(running, "S1"));
    first = join(running, "S1");
    second = join(running, "S1");
    ASSERT_TRUE(first && second);
    // Another season of the player is a crawl of its own, which ends apart.
    claim(running, "S2").finish(fail(AppError::Other{"elsewhere"}));
    EXPECT_TRUE(first->still_waiting());
    EXPECT_TRUE(second->still_waiting());

    if (c.first_joiner_stopped) {
      first->stop.request_stop();
      ASSERT_TRUE(first->answered());
      EXPECT_EQ(describe(first->answer.get()), "error: cancelled");
      // The crawl goes on for the others, and new requests still join it.
      EXPECT_TRUE(second->still_waiting());
      auto third = join(running, "S1");
      ASSERT_TRUE(third);
      first = std::move(third);
    }

    c.end(lease);
    for (auto* joiner : {first.get(), second.get()}) {
      ASSERT_TRUE(joiner->answered());
      EXPECT_EQ(describe(joiner->answer.get()), c.answer);
    }

    // The next request crawls anew: its joiners wait for the new crawl, not the old one's result,
    // and what is left of the old lease can no longer end it.
    Lease again = claim(running, "S1");
    lease.reset();
    later = join(running, "S1");
    ASSERT_TRUE(later);
    EXPECT_TRUE(later->still_waiting());
    again.finish(crawled(0));
    ASSERT_TRUE(later->answered());
    EXPECT_EQ(describe(later->answer.get()), "crawled puuid-a (0 new)");
  }
}

}  // namespace
}  // namespace pelorin::crawler
