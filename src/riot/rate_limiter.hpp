#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

#include "riot/rate_limit_status.hpp"
#include "runtime/clock.hpp"

namespace pelorin::riot {

using Duration = runtime::Clock::duration;
using Instant = runtime::Clock::time_point;

// Riot counts requests as they reach it. A place's instant is when the reply's head arrived (the
// latest the request can have reached Riot), and it stays in its window this much longer again.
inline constexpr Duration kSendJitterMargin = std::chrono::milliseconds(10);
// Added to every computed wait so that the sleeper wakes just after the oldest instant has left.
inline constexpr Duration kWakeMargin = std::chrono::milliseconds(5);
// The instant of a place whose request is still on its way: younger than any real instant, so it
// never leaves its window before it is settled, however long the connection takes.
inline constexpr Instant kUnsettled = Instant::max();

// One sliding window: the places it admitted with their instants. Not locked itself.
class RateWindow {
 public:
  RateWindow(std::size_t max, Duration window, Duration margin = kSendJitterMargin);

  // Drops the instants that have left the window at `now`, then answers nothing when one more
  // request fits, or how long to wait before asking again. Records nothing.
  std::optional<Duration> check(Instant now);
  // Only after check() admitted: takes a place with instant `at` (kUnsettled until settle()).
  void record(Instant at, std::uint64_t id = 0);
  // Gives the place `id` its instant.
  void settle(std::uint64_t id, Instant at);
  // check() followed by record(now) when it admits.
  std::optional<Duration> try_acquire(Instant now);
  // The places still inside the window at `now` (after dropping the others).
  std::size_t used(Instant now);

  std::size_t max() const { return max_; }
  Duration window() const { return window_; }

 private:
  struct Place {
    std::uint64_t id;
    Instant at;
  };
  void prune(Instant now);

  // Unordered, as places settle in any order; reserved for `max`: admissions never allocate.
  std::vector<Place> places_;
  std::size_t max_;
  Duration window_;
  Duration margin_;
};

// The two windows every Riot request of the process passes through: 20 per 1 s and 100 per 120 s.
class RateLimiter {
 public:
  // A place in both windows, taken at admission and held as the present until settle() gives it
  // the current instant; settled when destroyed if not before.
  class Place {
   public:
    Place(Place&& other) noexcept;
    Place& operator=(Place&&) = delete;
    ~Place();
    // The first call counts; later ones change nothing.
    void settle();

   private:
    friend class RateLimiter;
    Place(RateLimiter& limiter, std::uint64_t id) : limiter_(&limiter), id_(id) {}
    RateLimiter* limiter_;
    std::uint64_t id_;
  };

  // A request asleep on Riot's Retry-After, for as long as it lives: status() reads waiting.
  class RetryAfterSleep {
   public:
    explicit RetryAfterSleep(RateLimiter& limiter) : limiter_(limiter) { ++limiter_.retry_after_sleeps_; }
    RetryAfterSleep(const RetryAfterSleep&) = delete;
    RetryAfterSleep& operator=(const RetryAfterSleep&) = delete;
    ~RetryAfterSleep() { --limiter_.retry_after_sleeps_; }

   private:
    RateLimiter& limiter_;
  };

  explicit RateLimiter(runtime::Clock& clock, Duration margin = kSendJitterMargin);

  // Returns a place once both windows have admitted one request in the same pass (a place is taken
  // in both or in neither); nothing when `stop` was requested while waiting.
  std::optional<Place> acquire(std::stop_token stop);
  // One pass of acquire(), never waiting: a place when both windows have room now, else nothing
  // (and nothing recorded).
  std::optional<Place> try_acquire();
  RateLimitStatus status();

 private:
  // A place, or how long to wait before the next pass.
  std::variant<Place, Duration> pass();
  void settle(std::uint64_t id);

  runtime::Clock& clock_;
  std::mutex short_mutex_;
  RateWindow short_window_;
  std::mutex long_mutex_;
  RateWindow long_window_;
  std::uint64_t next_id_ = 1;  // under both locks
  std::atomic<int> retry_after_sleeps_ = 0;
};

// "995ms", "1.2s", "120.055s": whole milliseconds below one second, else seconds with the
// millisecond part as needed.
std::string format_duration(Duration duration);

}  // namespace pelorin::riot
