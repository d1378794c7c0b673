#include "riot/rate_limit_status.hpp"

#include <charconv>
#include <string_view>

namespace pelorin::riot {
namespace {

void write_member(std::string& out, std::string_view key, std::uint64_t value) {
  out += '"';
  out += key;
  out += "\":";
  char buffer[24];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
  out += ',';
}

}  // namespace

std::string write_rate_limit_status(const RateLimitStatus& status) {
  std::string out = "{";
  write_member(out, "shortUsed", status.short_used);
  write_member(out, "shortMax", status.short_max);
  write_member(out, "shortWindowSecs", status.short_window_secs);
  write_member(out, "longUsed", status.long_used);
  write_member(out, "longMax", status.long_max);
  write_member(out, "longWindowSecs", status.long_window_secs);
  out += status.waiting ? "\"waiting\":true}" : "\"waiting\":false}";
  return out;
}

}  // namespace pelorin::riot
