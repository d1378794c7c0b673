/*
 * Backs Clock with the steady clock, one static instance shared by all callers.
 */
#include "runtime/clock.hpp"

#include <condition_variable>
#include <mutex>

namespace pelorin::runtime {
namespace {

class SystemClock final : public Clock {
 public:
  time_point now() const override { return std::chrono::steady_clock::now(); }

  bool sleep_for(duration length, std::stop_token stop) override {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // The predicate never holds, so only the timeout or a stop ends the wait; the stop state then
    // picks the result.
    return !wake.wait_for(lock, stop, length, [] { return false; }) && !stop.stop_requested();
  }
};

}  // namespace

Clock& system_clock() {
  static SystemClock clock;
  return clock;
}

}  // namespace pelorin::runtime
