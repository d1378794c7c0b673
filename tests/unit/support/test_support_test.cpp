// The shared test doubles that later tests lean on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <stop_token>
#include <thread>
#include <vector>

#include "support/bounded_wait.hpp"
#include "support/fake_clock.hpp"
#include "support/fast_clock.hpp"
#include "support/temp_dir.hpp"

namespace pelorin::test {
namespace {

using namespace std::chrono_literals;

// Only sleep_for is recorded, while advance moves time without a record: 1500ms plus 2s plus 500ms
// gives 4s, but sleeps() lists just the two sleep_for calls. A stop already requested makes
// sleep_for return false, add no time and record nothing.
TEST(FakeClock, MovesOnlyWhenToldAndRecordsSleeps) {
  FakeClock clock;
  const auto start = clock.now();
  EXPECT_EQ(clock.now(), start);

  EXPECT_TRUE(clock.sleep_for(1500ms, {}));
  clock.advance(2s);
  EXPECT_TRUE(clock.sleep_for(500ms, {}));
  EXPECT_EQ(clock.now() - start, 4s);
  EXPECT_EQ(clock.sleeps(), (std::vector<FakeClock::duration>{1500ms, 500ms}));

  std::stop_source stop;
  stop.request_stop();
  EXPECT_FALSE(clock.sleep_for(10s, stop.get_token()));
  EXPECT_EQ(clock.now() - start, 4s);
  EXPECT_EQ(clock.sleeps().size(), 2u);
}

TEST(FakeClock, SleepsFromManyThreadsAllCount) {
  FakeClock clock;
  const auto start = clock.now();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // Four threads each sleep 100 times for 1ms, so the totals must be exactly 400ms and 400
    // records; any sleep lost to a race would show here.
    threads.emplace_back([&] {
      for (int i = 0; i < 100; ++i) clock.sleep_for(1ms, {});
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(clock.now() - start, 400ms);
  EXPECT_EQ(clock.sleeps().size(), 400u);
}

TEST(FastClock, RunsItsFactorTimesAsFast) {
  // With a factor of 100, 3s of clock time should take at least 30ms of real time, and staying
  // under 3s shows it did not sleep the full span.
  FastClock clock(100);
  const auto real_start = std::chrono::steady_clock::now();
  const auto start = clock.now();
  EXPECT_TRUE(clock.sleep_for(3s, {}));
  EXPECT_GE(clock.now() - start, 3s);
  EXPECT_GE(std::chrono::steady_clock::now() - real_start, 30ms);
  EXPECT_LT(std::chrono::steady_clock::now() - real_start, 3s);

  std::stop_source stop;
  stop.request_stop();
  EXPECT_FALSE(clock.sleep_for(10s, stop.get_token()));
}

// The failure of a future never made ready names the caller's line, and the process ends there.
TEST(ReadyOrFailDeathTest, NamesTheCallersLine) {
  // The threadsafe style runs the death test in a fresh process, not a fork of this threaded one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The +4 must land on the ready_or_fail call below, so adding or removing lines in between
  // breaks the expected message.
  static constexpr int kCallLine = __LINE__ + 4;
  const auto wait_for_nothing = [] {
    std::promise<int> never;
    auto future = never.get_future();
    // A zero wait makes the never-ready future fail at once.
    ready_or_fail(future, "a future never made ready", 0s);
  };
  EXPECT_EXIT(wait_for_nothing(), ::testing::ExitedWithCode(EXIT_FAILURE),
              "test_support_test\\.cpp:" + std::to_string(kCallLine) + ": a future never made ready has not ended");
}

TEST(TempDir, IsFreshAndRemovedWithItsContents) {
  std::filesystem::path kept;
  {
    const TempDir first;
    const TempDir second;
    EXPECT_NE(first.path(), second.path());
    ASSERT_TRUE(std::filesystem::is_directory(first.path()));
    EXPECT_TRUE(std::filesystem::is_empty(first.path()));
    std::filesystem::create_directory(first.path() / "sub");
    std::ofstream(first.path() / "sub" / "file.json") << "{}";
    // The path is kept past the scope so the nested sub/file.json can be checked as removed along
    // with the directory.
    kept = first.path();
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
}

}  // namespace
}  // namespace pelorin::test
