#include "riot/rate_limiter.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/logging.hpp"
#include "riot/rate_limit_status.hpp"
#include "support/fake_clock.hpp"

namespace pelorin::riot {
namespace {

using namespace std::chrono_literals;

using test::FakeClock;

constexpr Duration kShortWait = 1s + kSendJitterMargin + kWakeMargin;

void acquire_n(RateLimiter& limiter, int count) {
  for (int i = 0; i < count; ++i) ASSERT_TRUE(limiter.acquire({}));
}

TEST(RateLimiter, TwentyPassAtOnceAndTheTwentyFirstWaitsForTheOldest) {
  FakeClock clock;
  RateLimiter limiter(clock);
  log::Capture capture;
  acquire_n(limiter, 20);
  EXPECT_TRUE(clock.sleeps().empty());
  EXPECT_TRUE(capture.events().empty());

  acquire_n(limiter, 1);
  EXPECT_EQ(clock.sleeps(), std::vector<Duration>{kShortWait});
  const auto events = capture.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].level, log::Level::Debug);
  EXPECT_EQ(events[0].target, "pelorin_lib::riot::client");
  EXPECT_EQ(events[0].message, "rate-limit: sleeping");
  ASSERT_EQ(events[0].fields.size(), 1u);
  EXPECT_EQ(events[0].fields[0], (std::pair<std::string, std::string>{"max_wait", "1.015s"}));
}

TEST(RateLimiter, HundredAndFirstWaitsForTheLongWindowEvenWithShortRoom) {
  FakeClock clock;
  RateLimiter limiter(clock);
  const auto start = clock.now();
  acquire_n(limiter, 100);
  clock.advance(10s);
  ASSERT_LT(limiter.status().short_used, 20u);
  acquire_n(limiter, 1);
  EXPECT_EQ(clock.now() - start, 120s + kSendJitterMargin + kWakeMargin);
  // The first burst of 20 left the long window together; the 101st took one place.
  EXPECT_EQ(limiter.status().long_used, 81u);
}

// The short window full and the long one at 99: the request waits only for the short window,
// because a refused pass leaves no instant behind in the window that had room.
TEST(RateLimiter, RefusedPassRecordsNothing) {
  FakeClock clock;
  RateLimiter limiter(clock);
  acquire_n(limiter, 79);
  clock.advance(10s);
  acquire_n(limiter, 20);
  auto before = limiter.status();
  ASSERT_EQ(before.short_used, 20u);
  ASSERT_EQ(before.long_used, 99u);

  const auto earlier_sleeps = clock.sleeps().size();
  acquire_n(limiter, 1);
  ASSERT_EQ(clock.sleeps().size(), earlier_sleeps + 1);
  EXPECT_EQ(clock.sleeps().back(), kShortWait);
  const auto after = limiter.status();
  EXPECT_EQ(after.short_used, 1u);
  EXPECT_EQ(after.long_used, 100u);
}

// The pass that never waits: a place while both windows have room, else nothing, recorded in
// neither window.
TEST(RateLimiter, TryAcquireNeverWaitsAndRecordsInBothOrNeither) {
  FakeClock clock;
  RateLimiter limiter(clock);
  acquire_n(limiter, 79);
  clock.advance(10s);
  const auto sleeps = clock.sleeps().size();
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(limiter.try_acquire());
  EXPECT_FALSE(limiter.try_acquire());  // the short window is full; the long one keeps its last place
  EXPECT_EQ(limiter.status().long_used, 99u);

  clock.advance(1s + kSendJitterMargin);
  ASSERT_TRUE(limiter.try_acquire());
  clock.advance(1s + kSendJitterMargin);
  EXPECT_FALSE(limiter.try_acquire());  // now the long one is full, the short one empty
  EXPECT_EQ(limiter.status().short_used, 0u);
  EXPECT_EQ(limiter.status().long_used, 100u);
  EXPECT_EQ(clock.sleeps().size(), sleeps);
}

TEST(RateLimiter, CancelledWaitAdmitsNothing) {
  FakeClock clock;
  RateLimiter limiter(clock);
  acquire_n(limiter, 20);
  std::stop_source stop;
  stop.request_stop();
  EXPECT_FALSE(limiter.acquire(stop.get_token()));
  EXPECT_EQ(limiter.status().long_used, 20u);
}

// A place counts from when its reply's head arrived: while the request is on its way (a slow new
// connection) the place never ages, and once settled it leaves one window and a margin later.
TEST(RateLimiter, PlacesCountFromWhenTheyAreSettled) {
  FakeClock clock;
  RateLimiter limiter(clock);
  std::vector<RateLimiter::Place> held;
  for (int i = 0; i < 20; ++i) held.push_back(*limiter.acquire({}));
  clock.advance(5s);
  EXPECT_EQ(limiter.status().short_used, 20u);

  // Nothing can leave before a full window from now: a 21st would wait that long.
  std::stop_source stopped;
  stopped.request_stop();
  {
    log::Capture capture;
    EXPECT_FALSE(limiter.acquire(stopped.get_token()));
    ASSERT_EQ(capture.events().size(), 1u);
    EXPECT_EQ(capture.events()[0].fields[0].second, format_duration(kShortWait));
  }

  for (auto& place : held) place.settle();
  clock.advance(1s);
  EXPECT_EQ(limiter.status().short_used, 20u);
  clock.advance(kSendJitterMargin);
  EXPECT_EQ(limiter.status().short_used, 0u);
  EXPECT_EQ(limiter.status().long_used, 20u);

  // Settling again changes nothing; a place destroyed unsettled is settled then.
  held.front().settle();
  EXPECT_EQ(limiter.status().short_used, 0u);
  limiter.acquire({});
  clock.advance(1s + kSendJitterMargin);
  EXPECT_EQ(limiter.status().short_used, 0u);
  EXPECT_TRUE(clock.sleeps().empty());
}

// An instant leaves its window only once it is older than the window plus the send-jitter margin.
TEST(RateWindow, BoundaryOfTheWindow) {
  struct Case {
    Duration age;
    std::optional<Duration> answer;
  };
  const Case cases[] = {
      {0s, 1s + kSendJitterMargin + kWakeMargin},
      {1s, kSendJitterMargin + kWakeMargin},
      {1s + kSendJitterMargin - 1ns, 1ns + kWakeMargin},
      {1s + kSendJitterMargin, std::nullopt},
      {5s, std::nullopt},
  };
  for (const auto& c : cases) {
    RateWindow window(1, 1s);
    const Instant start{std::chrono::hours(1)};
    ASSERT_FALSE(window.try_acquire(start));
    EXPECT_EQ(window.try_acquire(start + c.age), c.answer) << c.age.count();
    EXPECT_EQ(window.used(start + c.age), 1u);
  }
}

TEST(RateWindow, FrontInstantAfterNowCountsAsNew) {
  RateWindow window(1, 1s, 0s);
  const Instant start{std::chrono::hours(1)};
  ASSERT_FALSE(window.try_acquire(start));
  EXPECT_EQ(window.check(start - 1s), 1s + kWakeMargin);
}

TEST(RateLimiter, SnapshotAfterBurstAndOnceItAged) {
  FakeClock clock;
  RateLimiter limiter(clock);
  acquire_n(limiter, 20);
  EXPECT_EQ(write_rate_limit_status(limiter.status()),
            R"({"shortUsed":20,"shortMax":20,"shortWindowSecs":1,"longUsed":20,"longMax":100,)"
            R"("longWindowSecs":120,"waiting":true})");
  clock.advance(1s + kSendJitterMargin);
  const auto later = limiter.status();
  EXPECT_EQ(later.short_used, 0u);
  EXPECT_EQ(later.long_used, 20u);
  EXPECT_FALSE(later.waiting);
  // Snapshots record nothing: twenty more still pass without a wait.
  acquire_n(limiter, 20);
  EXPECT_TRUE(clock.sleeps().empty());
}

// Five bursts of twenty, each once the short window has emptied: the short window is free again
// but the long one is full, and that alone makes the status say waiting.
TEST(RateLimiter, LongWindowFullIsWaitingWithTheShortOneEmpty) {
  FakeClock clock;
  RateLimiter limiter(clock);
  for (int burst = 0; burst < 5; ++burst) {
    acquire_n(limiter, 20);
    clock.advance(1s + kSendJitterMargin);
  }
  EXPECT_TRUE(clock.sleeps().empty());
  EXPECT_EQ(write_rate_limit_status(limiter.status()),
            R"({"shortUsed":0,"shortMax":20,"shortWindowSecs":1,"longUsed":100,"longMax":100,)"
            R"("longWindowSecs":120,"waiting":true})");
}

TEST(FormatDuration, MillisecondsBelowASecondElseSeconds) {
  EXPECT_EQ(format_duration(0ms), "0ms");
  EXPECT_EQ(format_duration(995ms), "995ms");
  EXPECT_EQ(format_duration(1s), "1s");
  EXPECT_EQ(format_duration(1200ms), "1.2s");
  EXPECT_EQ(format_duration(1055ms), "1.055s");
  EXPECT_EQ(format_duration(120s + 55ms), "120.055s");
  EXPECT_EQ(format_duration(1ns), "1ms");
}

}  // namespace
}  // namespace pelorin::riot
