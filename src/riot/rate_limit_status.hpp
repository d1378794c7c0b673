#pragma once

#include <cstdint>
#include <string>

namespace pelorin::riot {

// What the rate-limit meter of the page draws; written, never read.
struct RateLimitStatus {
  std::uint64_t short_used = 0;
  std::uint64_t short_max = 0;
  std::uint64_t short_window_secs = 0;
  std::uint64_t long_used = 0;
  std::uint64_t long_max = 0;
  std::uint64_t long_window_secs = 0;
  bool waiting = false;
};

std::string write_rate_limit_status(const RateLimitStatus& status);

}  // namespace pelorin::riot
