#include "support/fast_clock.hpp"

namespace pelorin::test {

FastClock::FastClock(int factor) : factor_(factor), origin_(std::chrono::steady_clock::now()) {}

FastClock::time_point FastClock::now() const {
  return origin_ + (std::chrono::steady_clock::now() - origin_) * factor_;
}

bool FastClock::sleep_for(duration length, std::stop_token stop) {
  // Rounded up, so that now() has moved at least `length` when the sleep ends.
  return runtime::system_clock().sleep_for((length + duration(factor_ - 1)) / factor_, stop);
}

}  // namespace pelorin::test
