/*
 * Tests MainQueue and PageEvents. MainQueue collects tasks posted from any thread and runs them
 * only when drain is called. PageEvents passes emitted events to an attached page handler through
 * that queue. FakeLoop's wake callback counts wake-ups, so the tests can check how many times
 * posting woke the loop.
 */
#include "shell/main_queue.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "shell/page_events.hpp"

namespace pelorin::shell {
namespace {

// A main loop in miniature: counts the wake-ups, and drains when the test says so.
struct FakeLoop {
  // Atomic, because post calls the wake callback on whichever thread posts, including workers.
  std::atomic<int> wakes{0};
  MainQueue queue{[this] { ++wakes; }};
};

TEST(MainQueue, RunsTasksInPostingOrderOnTheDrainingThread) {
  FakeLoop loop;
  std::vector<int> ran;
  std::vector<std::thread::id> threads;
  for (int i = 0; i < 3; ++i) loop.queue.post([&, i] { ran.push_back(i); threads.push_back(std::this_thread::get_id()); });
  EXPECT_TRUE(ran.empty()) << "posting never runs a task";
  EXPECT_EQ(loop.wakes, 1) << "one wake-up per batch";
  loop.queue.drain();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());

  // A task posted while draining waits for the next drain and wakes the loop again.
  loop.queue.post([&] { loop.queue.post([&] { ran.push_back(4); }); ran.push_back(3); });
  loop.queue.drain();
  EXPECT_EQ(ran.back(), 3);
  // Three wake-ups in total: the first batch, the outer task posted after that drain, and the
  // inner task posted during the next drain.
  EXPECT_EQ(loop.wakes, 3);
  loop.queue.drain();
  EXPECT_EQ(ran.back(), 4);
}

TEST(MainQueue, KeepsEachWorkersOrderUnderConcurrentPosting) {
  FakeLoop loop;
  constexpr int kWorkers = 4, kEach = 2000;
  std::vector<std::pair<int, int>> ran;
  std::atomic<bool> done{false};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      // ran has no lock, because tasks run only inside drain on the main test thread.
      for (int i = 0; i < kEach; ++i) loop.queue.post([&ran, w, i] { ran.emplace_back(w, i); });
    });
  }
  std::thread closer([&] {
    for (auto& worker : workers) worker.join();
    done = true;
  });
  while (!done) loop.queue.drain();
  closer.join();
  loop.queue.drain();
  ASSERT_EQ(ran.size(), static_cast<std::size_t>(kWorkers * kEach));
  std::vector<int> next(kWorkers, 0);
  // Tasks from different workers may interleave, but each worker's indices must come out in order:
  // 0, 1, 2 and so on.
  for (const auto& [w, i] : ran) ASSERT_EQ(i, next[w]++) << "worker " << w;
}

TEST(PageEvents, DeliversInEmitOrderOnlyOnceAttached) {
  FakeLoop loop;
  PageEvents events(loop.queue);
  std::vector<std::string> seen;
  events.emit("crawl:progress", R"({"done":0})");
  // This event finds no handler when it drains, and it does not reappear after attach.
  loop.queue.drain();  // no page yet: dropped
  events.attach([&](const std::string& name, const std::string& payload) { seen.push_back(name + " " + payload); });
  std::thread worker([&] {
    for (int i = 1; i <= 3; ++i) events.emit("crawl:progress", "{\"done\":" + std::to_string(i) + "}");
  });
  worker.join();
  EXPECT_TRUE(seen.empty()) << "events wait for the main loop";
  loop.queue.drain();
  EXPECT_EQ(seen, (std::vector<std::string>{R"(crawl:progress {"done":1})", R"(crawl:progress {"done":2})",
                                             R"(crawl:progress {"done":3})"}));
}

}  // namespace
}  // namespace pelorin::shell
