/*
 * Posts queue under the mutex and wake once per batch; drain swaps the batch out and runs it
 * unlocked, so tasks may post again.
 */
#include "shell/main_queue.hpp"

namespace pelorin::shell {

void MainQueue::post(Task task) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    wake = !woken_;
    woken_ = true;
  }
  if (wake) wake_();
}

void MainQueue::drain() {
  std::deque<Task> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(tasks_);
    woken_ = false;
  }
  for (auto& task : batch) task();
}

}  // namespace pelorin::shell
