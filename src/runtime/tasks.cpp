/*
 * Runs each spawned body on a detached thread and counts live tasks under a mutex. Every body gets
 * a token from the one stop source, and shutdown requests that stop, then blocks on the condition
 * variable until the count falls to zero.
 */
#include "runtime/tasks.hpp"

#include <exception>
#include <system_error>
#include <thread>

namespace pelorin::runtime {

TaskRunner::~TaskRunner() { shutdown(); }

void TaskRunner::spawn(Body body, OnException on_exception) {
  {
    std::lock_guard lock(mutex_);
    // Counted before the thread exists, so a shutdown that follows cannot miss it.
    ++running_;
  }
  auto run = [this, body = std::move(body), on_exception = std::move(on_exception), token = stop_.get_token()] {
    try {
      body(token);
    } catch (const std::exception& error) {
      if (on_exception) on_exception(error.what());
    } catch (...) {
      if (on_exception) on_exception("task failed");
    }
    finished();
  };
  try {
    std::thread(std::move(run)).detach();
  } catch (const std::system_error& error) {
    // The thread never started, so its count is taken back here before the report.
    finished();
    if (on_exception) on_exception(error.what());
  }
}

void TaskRunner::finished() {
  std::lock_guard lock(mutex_);
  if (--running_ == 0) idle_.notify_all();
}

void TaskRunner::shutdown() {
  stop_.request_stop();
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return running_ == 0; });
}

std::size_t TaskRunner::running() const {
  std::lock_guard lock(mutex_);
  return running_;
}

}  // namespace pelorin::runtime
