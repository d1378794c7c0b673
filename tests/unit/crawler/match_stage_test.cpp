#include "crawler/match_stage.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace pelorin::crawler {
namespace {

struct RecordingSink final : runtime::EventSink {
  std::mutex mutex;
  std::vector<nlohmann::json> payloads;
  void emit(std::string_view event, std::string payload) override {
    std::lock_guard lock(mutex);
    EXPECT_EQ(event, "crawl:progress");
    payloads.push_back(nlohmann::json::parse(payload));
  }
};

std::vector<std::string> ids_for(int count) {
  std::vector<std::string> ids;
  for (int i = 0; i < count; ++i) ids.push_back("EUW1_" + std::to_string(100 + i));
  return ids;
}

// Jobs that block until released one at a time, so the test decides when each slot frees.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  int running = 0;
  int peak = 0;
  int releases = 0;
  std::vector<std::string> started;

  MatchOutcome run(const std::string& id) {
    std::unique_lock lock(mutex);
    started.push_back(id);
    peak = std::max(peak, ++running);
    changed.notify_all();
    changed.wait(lock, [&] { return releases > 0; });
    --releases;
    --running;
    changed.notify_all();
    const int n = std::stoi(id.substr(5));
    return n % 5 == 0 ? MatchOutcome::Failed : MatchOutcome::Uploaded;
  }
  // Waits until `count` jobs have started and `active` of them are running.
  bool wait_for(std::size_t count, int active) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(10),
                            [&] { return started.size() == count && running == active; });
  }
  void release(int n) {
    std::lock_guard lock(mutex);
    releases += n;
    changed.notify_all();
  }
};

TEST(MatchStage, KeepsTenInFlightStartsTheNextAsOneEndsAndReportsInOrder) {
  Gate gate;
  RecordingSink sink;
  const auto ids = ids_for(25);
  StageCounts counts;
  std::thread stage([&] {
    counts = run_match_stage(ids, [&](const std::string& id) { return gate.run(id); }, {&sink, "P"});
  });

  ASSERT_TRUE(gate.wait_for(10, 10));
  // Nothing more starts while all ten slots are busy.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  {
    std::lock_guard lock(gate.mutex);
    // The first ten ids, though their threads may record them in any order.
    auto started = gate.started;
    std::sort(started.begin(), started.end());
    EXPECT_EQ(started, std::vector<std::string>(ids.begin(), ids.begin() + 10));
  }
  gate.release(1);
  ASSERT_TRUE(gate.wait_for(11, 10));  // the 11th took the freed slot
  gate.release(100);
  stage.join();

  EXPECT_EQ(gate.peak, 10);
  // 100..124: multiples of 5 fail (5).
  EXPECT_EQ(counts.done, 25u);
  EXPECT_EQ(counts.failed, 5u);
  EXPECT_EQ(counts.uploaded, 20u);
  ASSERT_EQ(sink.payloads.size(), 25u);
  for (std::size_t i = 0; i < 25; ++i) {
    EXPECT_EQ(sink.payloads[i],
              nlohmann::json({{"puuid", "P"}, {"phase", "matches"}, {"done", i + 1}, {"total", 25}, {"message", nullptr}}));
  }
}

TEST(MatchStage, EmptyListRunsNothing) {
  RecordingSink sink;
  int calls = 0;
  const auto counts = run_match_stage({}, [&](const std::string&) { return ++calls, MatchOutcome::Uploaded; }, {&sink, "P"});
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(counts.done + counts.uploaded + counts.failed, 0u);
  EXPECT_TRUE(sink.payloads.empty());
}

TEST(MatchStage, AThrowingJobCountsAsFailedAndNoSinkIsFine) {
  const auto counts = run_match_stage(ids_for(3), [](const std::string& id) {
    if (id == "EUW1_101") throw std::runtime_error("boom");
    return MatchOutcome::Uploaded;
  }, {nullptr, "P"});
  EXPECT_EQ(counts.done, 3u);
  EXPECT_EQ(counts.failed, 1u);
  EXPECT_EQ(counts.uploaded, 2u);
}

TEST(MatchStage, AStopRequestKeepsFurtherIdsFromStarting) {
  Gate gate;
  std::stop_source stop;
  StageCounts counts;
  std::thread stage([&] {
    counts = run_match_stage(ids_for(30), [&](const std::string& id) { return gate.run(id); }, {nullptr, "P"},
                             stop.get_token());
  });
  ASSERT_TRUE(gate.wait_for(10, 10));
  stop.request_stop();
  gate.release(100);
  stage.join();
  EXPECT_EQ(gate.started.size(), 10u);
  EXPECT_EQ(counts.done, 10u);
}

}  // namespace
}  // namespace pelorin::crawler
