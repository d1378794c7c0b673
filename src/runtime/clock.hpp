#pragma once

#include <chrono>
#include <stop_token>

namespace pelorin::runtime {

// Monotonic time and cancellable sleeps, behind an interface so tests can drive time by hand.
class Clock {
 public:
  using duration = std::chrono::steady_clock::duration;
  using time_point = std::chrono::steady_clock::time_point;

  virtual ~Clock() = default;
  virtual time_point now() const = 0;
  // Sleeps for `length`; returns false when `stop` was requested before the time passed.
  virtual bool sleep_for(duration length, std::stop_token stop) = 0;
};

// The real monotonic clock; its sleeps wake as soon as a stop is requested.
Clock& system_clock();

}  // namespace pelorin::runtime
