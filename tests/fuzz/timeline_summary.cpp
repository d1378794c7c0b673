// The timeline summariser: it parses the timeline with its own fast parser, which must take the
// same documents as the strict reader, and what it returns must be a record the page's reader takes
// back unchanged. The two parsers differ in their nesting limit, and the fast one never evaluates a
// number it does not read as an integer, so it passes one beyond the range of a double: its text is
// always the strict reader's document written again, where no such number is left.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "json/json.hpp"
#include "riot/records/timeline.hpp"
#include "riot/timeline_summary.hpp"

namespace {

using namespace pelorin;

[[noreturn]] void broken(const char* what, std::string_view detail) {
  std::fprintf(stderr, "timeline_summary: %s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto summary = riot::summarise_timeline(text);

  const bool fast_parsed = summary.ok() || !summary.error().is<AppError::Json>();
  const auto strict = json::parse_value(text);
  const auto strict_says = [&](std::string_view what) {
    return !strict && strict.error().message.find(what) != std::string::npos;
  };
  const bool depth_limited = strict_says("recursion limit") ||
                             (!summary.ok() && summary.error().message().find("recursion limit") != std::string::npos);
  if (fast_parsed != strict.ok() && !depth_limited && !strict_says("number overflow"))
    broken(fast_parsed ? "takes a document the strict reader refuses" : "refuses a document the strict reader takes",
           fast_parsed ? strict.error().message : summary.error().message());

  if (!summary.ok()) return 0;
  const std::string written = json::write(*summary);
  const auto again = json::read<riot::MatchTimeline>(written);
  if (!again) broken("summary does not read back", again.error().message);
  if (!(*again == *summary)) broken("summary reads back changed", written);
  return 0;
}
