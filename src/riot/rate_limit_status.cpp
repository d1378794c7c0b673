/*
 * Describes RateLimitStatus to the JSON writer as a record, and writes it for the page's
 * rate-limit meter.
 */
#include "riot/rate_limit_status.hpp"

#include "json/json.hpp"

template <>
struct pelorin::json::Record<pelorin::riot::RateLimitStatus> {
  using T = riot::RateLimitStatus;
  static constexpr std::string_view name = "RateLimitStatus";
  // Every member is required and gets a camelCase key, e.g. short_window_secs becomes
  // "shortWindowSecs".
  static constexpr auto fields = std::make_tuple(
      required("shortUsed", &T::short_used), required("shortMax", &T::short_max),
      required("shortWindowSecs", &T::short_window_secs), required("longUsed", &T::long_used),
      required("longMax", &T::long_max), required("longWindowSecs", &T::long_window_secs),
      required("waiting", &T::waiting));
};

namespace pelorin::riot {

std::string write_rate_limit_status(const RateLimitStatus& status) { return json::write(status); }

}  // namespace pelorin::riot
