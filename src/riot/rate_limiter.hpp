#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "riot/rate_limit_status.hpp"
#include "runtime/clock.hpp"

namespace pelorin::riot {

using Duration = runtime::Clock::duration;
using Instant = runtime::Clock::time_point;

// Riot counts requests as they reach it, so an instant stays in its window for this much longer
// than the window itself: two requests admitted exactly one window apart may otherwise arrive
// inside one window once send jitter is added.
inline constexpr Duration kSendJitterMargin = std::chrono::milliseconds(50);
// Added to every computed wait so that the sleeper wakes just after the oldest instant has left.
inline constexpr Duration kWakeMargin = std::chrono::milliseconds(5);

// One sliding window: the instants at which it admitted requests, oldest first. Not locked itself.
class RateWindow {
 public:
  RateWindow(std::size_t max, Duration window, Duration margin = kSendJitterMargin);

  // Drops the instants that have left the window at `now`, then answers nothing when one more
  // request fits, or how long to wait before asking again. Records nothing.
  std::optional<Duration> check(Instant now);
  // Only after check() admitted at this `now`.
  void record(Instant now);
  // check() followed by record() when it admits.
  std::optional<Duration> try_acquire(Instant now);
  // The instants still inside the window at `now` (after dropping the others).
  std::size_t used(Instant now);

  std::size_t max() const { return max_; }
  Duration window() const { return window_; }

 private:
  void prune(Instant now);

  // A ring of `max` slots: admissions never allocate.
  std::vector<Instant> instants_;
  std::size_t front_ = 0;
  std::size_t count_ = 0;
  std::size_t max_;
  Duration window_;
  Duration margin_;
};

// The two windows every Riot request of the process passes through: 20 per 1 s and 100 per 120 s.
class RateLimiter {
 public:
  explicit RateLimiter(runtime::Clock& clock, Duration margin = kSendJitterMargin);

  // Returns true once both windows have admitted one request in the same pass (an instant is
  // recorded in both or in neither); false when `stop` was requested while waiting.
  bool acquire(std::stop_token stop);
  RateLimitStatus status();

 private:
  runtime::Clock& clock_;
  std::mutex short_mutex_;
  RateWindow short_window_;
  std::mutex long_mutex_;
  RateWindow long_window_;
};

// "995ms", "1.2s", "120.055s": whole milliseconds below one second, else seconds with the
// millisecond part as needed.
std::string format_duration(Duration duration);

}  // namespace pelorin::riot
