#pragma once

#include "runtime/clock.hpp"

namespace pelorin::test {

// The real monotonic clock run `factor` times as fast: now() moves `factor` seconds for every real
// second, and a sleep lasts its length divided by `factor`. Shared by a fake and the client it
// serves, it runs their real time windows in a fraction of the time.
class FastClock final : public runtime::Clock {
 public:
  explicit FastClock(int factor);

  time_point now() const override;
  bool sleep_for(duration length, std::stop_token stop) override;

 private:
  int factor_;
  time_point origin_;
};

}  // namespace pelorin::test
