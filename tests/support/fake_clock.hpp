#pragma once

#include <mutex>
#include <vector>

#include "runtime/clock.hpp"

namespace pelorin::test {

// A clock that moves only when told: sleep_for returns at once, advancing the time by the length
// asked and recording it. Safe to use from several threads.
class FakeClock final : public runtime::Clock {
 public:
  time_point now() const override;
  // Returns false without advancing when `stop` is already requested, as a real sleep woken early.
  bool sleep_for(duration length, std::stop_token stop) override;

  void advance(duration length);
  std::vector<duration> sleeps() const;

 private:
  mutable std::mutex mutex_;
  // Far from the epoch so code subtracting a window from now() stays in range.
  time_point now_{std::chrono::hours(24 * 365)};
  std::vector<duration> sleeps_;
};

}  // namespace pelorin::test
