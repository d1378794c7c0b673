#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>

namespace pelorin::runtime {

// Runs each task on a thread of its own, so that a task asleep in the rate limiter or waiting on a
// slow peer never holds up another. Destruction asks every task to stop and waits for them.
class TaskRunner {
 public:
  using Body = std::function<void(std::stop_token)>;
  // Receives the text of an exception that escaped a body, so its caller can still be answered.
  using OnException = std::function<void(std::string)>;

  TaskRunner() = default;
  ~TaskRunner();
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;

  void spawn(Body body, OnException on_exception = {});

  // Asks every task to stop (their sleeps wake at once) and waits until all have ended.
  void shutdown();

  std::stop_token stop_token() const { return stop_.get_token(); }
  std::size_t running() const;

 private:
  void finished();

  std::stop_source stop_;
  mutable std::mutex mutex_;
  std::condition_variable idle_;
  std::size_t running_ = 0;
};

}  // namespace pelorin::runtime
