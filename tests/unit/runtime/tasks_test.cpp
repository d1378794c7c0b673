/*
 * Checks TaskRunner, which runs each spawned callable concurrently with a std::stop_token, and the
 * stop-aware sleep of system_clock(). shutdown requests stop and returns only once running() is
 * zero. An exception thrown by a task is passed as its message text to the optional second
 * callback.
 */
#include "runtime/tasks.hpp"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

#include "runtime/clock.hpp"

namespace pelorin::runtime {
namespace {

using namespace std::chrono_literals;

TEST(TaskRunner, SleepingTaskDoesNotDelayAnother) {
  TaskRunner runner;
  std::promise<bool> sleeper_woke;
  // sleep_for returns false when stopped early and true after the full duration, so the promise
  // records whether the sleep ran its course.
  runner.spawn([&](std::stop_token stop) { sleeper_woke.set_value(system_clock().sleep_for(1h, stop)); });

  std::promise<void> quick_done;
  runner.spawn([&](std::stop_token) { quick_done.set_value(); });
  // The quick task ends although the first one sleeps for an hour.
  EXPECT_EQ(quick_done.get_future().wait_for(30s), std::future_status::ready);
  auto woke = sleeper_woke.get_future();
  // A zero wait only polls: the sleeper must still be asleep at this point.
  EXPECT_EQ(woke.wait_for(0s), std::future_status::timeout);

  // Stopping wakes the sleeper at once, and it learns that it was cancelled.
  runner.shutdown();
  ASSERT_EQ(woke.wait_for(0s), std::future_status::ready);
  EXPECT_FALSE(woke.get());
  EXPECT_EQ(runner.running(), 0u);
}

TEST(TaskRunner, ExceptionBecomesAnAnswer) {
  TaskRunner runner;
  std::promise<std::string> answer;
  runner.spawn([](std::stop_token) { throw std::runtime_error("boom"); },
               [&](std::string text) { answer.set_value(std::move(text)); });
  auto future = answer.get_future();
  ASSERT_EQ(future.wait_for(30s), std::future_status::ready);
  EXPECT_EQ(future.get(), "boom");
  runner.shutdown();
  EXPECT_EQ(runner.running(), 0u);
}

TEST(SystemClock, SleepRunsItsCourseWithoutStop) {
  std::stop_source never;
  const auto start = system_clock().now();
  // A stop_source that is never asked to stop gives a token that cannot cut the sleep short.
  EXPECT_TRUE(system_clock().sleep_for(20ms, never.get_token()));
  EXPECT_GE(system_clock().now() - start, 20ms);
}

}  // namespace
}  // namespace pelorin::runtime
