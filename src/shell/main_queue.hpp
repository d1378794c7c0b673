#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace pelorin::shell {

// The one way from worker threads to the GUI thread: tasks posted from any thread run on the main
// loop, in the order they were posted. `wake` asks the main loop to call drain() soon; it is called
// once per batch, from the posting thread, and must not run drain() itself.
class MainQueue {
 public:
  using Task = std::function<void()>;
  using Wake = std::function<void()>;

  explicit MainQueue(Wake wake) : wake_(std::move(wake)) {}

  void post(Task task);
  // Main thread only: runs every task posted before the call, oldest first.
  void drain();

 private:
  Wake wake_;
  std::mutex mutex_;
  std::deque<Task> tasks_;  // guarded by mutex_
  bool woken_ = false;      // guarded by mutex_: a drain is already asked for
};

}  // namespace pelorin::shell
