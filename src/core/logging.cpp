/*
 * Filters, formats and writes the process's log events, and records them for tests. Filter::parse
 * turns comma-separated directives into target and level rules. emit builds an Event once enabled
 * says yes. It writes the event as one line through an spdlog logger on standard output when the
 * installed filter allows. While a Capture lives, it also appends the event to a shared buffer.
 * The destination is published once through an atomic pointer and read without a lock. Capture
 * state is a flag plus a vector guarded by a mutex.
 */
#include "core/logging.hpp"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "core/unicode.hpp"

namespace pelorin::log {
namespace {

std::optional<Level> parse_level(std::string_view text) {
  std::string lower(text);
  // Only ASCII capitals are lowered, so "WARN" and "Warn" match; other bytes, UTF-8 ones included,
  // pass unchanged, and "warning" is rejected.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c); });
  if (lower == "trace") return Level::Trace;
  if (lower == "debug") return Level::Debug;
  if (lower == "info") return Level::Info;
  if (lower == "warn") return Level::Warn;
  if (lower == "error") return Level::Error;
  return std::nullopt;
}

// A target is a non-empty run of ASCII letters, digits, '_', ':' and '-': "pelorin_lib::http"
// passes, "a b" and "a=b" do not.
bool is_target(std::string_view text) {
  if (text.empty()) return false;
  return std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' || c == '-';
  });
}

// Covers the target itself or one below it at a "::" boundary: "pelorin_lib" covers
// "pelorin_lib::http" but not "pelorin_library".
bool target_covers(std::string_view directive, std::string_view target) {
  if (!target.starts_with(directive)) return false;
  return target.size() == directive.size() || target.substr(directive.size()).starts_with("::");
}

std::string_view level_name(Level level) {
  switch (level) {
    case Level::Trace: return "TRACE";
    case Level::Debug: return "DEBUG";
    case Level::Info: return " INFO";
    case Level::Warn: return " WARN";
    case Level::Error: return "ERROR";
  }
  return "";
}

std::string_view level_colour(Level level) {
  switch (level) {
    case Level::Trace: return "\x1b[35m";
    case Level::Debug: return "\x1b[34m";
    case Level::Info: return "\x1b[32m";
    case Level::Warn: return "\x1b[33m";
    case Level::Error: return "\x1b[31m";
  }
  return "";
}

std::string timestamp_now() {
  const auto now = std::chrono::system_clock::now();
  // The fraction is the microseconds within the current second, printed as six digits after the
  // whole seconds in UTC; 42 becomes ".000042".
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
  return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:06}Z", fmt::gmtime(std::chrono::system_clock::to_time_t(now)), micros);
}

struct Destination {
  Filter filter;
  bool colour;
  std::shared_ptr<spdlog::logger> logger;
};

// Set once by install and never freed, so a pointer loaded by enabled or emit stays valid for the
// rest of the process.
std::atomic<Destination*> g_destination{nullptr};
std::mutex g_capture_mutex;
std::vector<Event> g_captured;  // guarded by g_capture_mutex
std::atomic<bool> g_capturing{false};

}  // namespace

// Items are split on commas and trimmed of spaces only, and empty items are skipped, so
// "debug,,info " is accepted. One bad item rejects the whole text. "pelorin_lib=debug,info" yields
// a target directive at Debug and a default at Info.
std::optional<Filter> Filter::parse(std::string_view directives) {
  Filter filter;
  while (!directives.empty()) {
    const auto comma = directives.find(',');
    std::string_view item = directives.substr(0, comma);
    directives = comma == std::string_view::npos ? std::string_view{} : directives.substr(comma + 1);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (item.empty()) continue;

    const auto equals = item.find('=');
    if (equals == std::string_view::npos) {
      // Only "off" or "OFF" switches off, while level names are matched in any case.
      if (item == "off" || item == "OFF") {
        filter.directives_.push_back({"", std::nullopt});
      } else if (const auto level = parse_level(item)) {
        filter.directives_.push_back({"", level});
      } else if (is_target(item)) {
        // A bare target turns on every level for it; a bare word that is also a level name is read
        // as a level first.
        filter.directives_.push_back({std::string(item), Level::Trace});
      } else {
        return std::nullopt;
      }
      continue;
    }
    const auto target = item.substr(0, equals);
    const auto level_text = item.substr(equals + 1);
    if (!is_target(target)) return std::nullopt;
    if (level_text == "off" || level_text == "OFF") {
      filter.directives_.push_back({std::string(target), std::nullopt});
    } else if (const auto level = parse_level(level_text)) {
      filter.directives_.push_back({std::string(target), level});
    } else {
      return std::nullopt;
    }
  }
  return filter;
}

// Both items of the fixed text parse, so the optional holds a filter here.
Filter Filter::builtin() { return *parse("pelorin_lib=debug,info"); }

// With the built-in filter, Debug on "pelorin_lib::http" passes through the target directive, and
// Debug on "other" fails the Info default. With no matching directive only Error passes, and an
// off directive blocks every level.
bool Filter::allows(Level level, std::string_view target) const {
  const Directive* best = nullptr;
  for (const auto& directive : directives_) {
    const bool matches = directive.target.empty() || target_covers(directive.target, target);
    // The most specific directive wins; among equals, the later one.
    if (matches && (best == nullptr || directive.target.size() >= best->target.size())) best = &directive;
  }
  if (best == nullptr) return level >= Level::Error;
  return best->level.has_value() && level >= *best->level;
}

Filter filter_from_environment() {
  const char* value = std::getenv("PELORIN_LOG");
  if (value == nullptr) return Filter::builtin();
  const std::string_view text(value);
  // A value of only spaces and tabs counts as unset, and an unparsable one falls back to the
  // built-in filter without notice.
  if (text.find_first_not_of(" \t") == std::string_view::npos) return Filter::builtin();
  auto parsed = Filter::parse(text);
  return parsed ? std::move(*parsed) : Filter::builtin();
}

bool colour_from_environment() {
  const char* value = std::getenv("NO_COLOR");
  // A value that is not text (not valid UTF-8) does not count as set.
  return value == nullptr || *value == '\0' || !unicode::decode_utf8(value).has_value();
}

std::string format_line(const Event& event, std::string_view timestamp, bool colour) {
  std::string line;
  const std::string_view dim = colour ? "\x1b[2m" : "";
  const std::string_view reset = colour ? "\x1b[0m" : "";
  // Without colour every escape is empty: with timestamp "-", an Info event of target "a", message
  // "m" and field k=v reads "-  INFO a: m k=v".
  fmt::format_to(std::back_inserter(line), "{}{}{} {}{}{} {}{}:{} {}", dim, timestamp, reset,
                 colour ? level_colour(event.level) : "", level_name(event.level), reset, dim, event.target, reset,
                 event.message);
  for (const auto& [name, value] : event.fields) {
    fmt::format_to(std::back_inserter(line), " {}{}{}={}", colour ? "\x1b[3m" : "", name, reset, value);
  }
  return line;
}

// spdlog passes and flushes every level and adds nothing around the line ("%v"), since filtering
// and formatting happen here. If a destination is already installed, this one is deleted.
void install(Filter filter, bool colour) {
  auto sink = std::make_shared<spdlog::sinks::stdout_sink_mt>();
  sink->set_pattern("%v");
  auto* destination = new Destination{std::move(filter), colour, std::make_shared<spdlog::logger>("pelorin", sink)};
  destination->logger->set_level(spdlog::level::trace);
  destination->logger->flush_on(spdlog::level::trace);
  Destination* expected = nullptr;
  if (!g_destination.compare_exchange_strong(expected, destination)) delete destination;
}

bool enabled(Level level, std::string_view target) {
  // While a Capture lives, every event is enabled, so the capture sees events the filter would
  // drop.
  if (g_capturing.load(std::memory_order_relaxed)) return true;
  const Destination* destination = g_destination.load(std::memory_order_acquire);
  return destination != nullptr && destination->filter.allows(level, target);
}

void emit(Level level, std::string_view target, std::string_view message, std::initializer_list<Field> fields) {
  if (!enabled(level, target)) return;
  Event event{level, std::string(target), std::string(message), {}};
  event.fields.reserve(fields.size());
  for (const auto& field : fields) event.fields.emplace_back(std::string(field.name), field.value);

  // Checked again because enabled may have passed the event only for the capture; the level is
  // already in the text, so spdlog's info level is used.
  if (const Destination* destination = g_destination.load(std::memory_order_acquire);
      destination != nullptr && destination->filter.allows(level, target)) {
    destination->logger->info(format_line(event, timestamp_now(), destination->colour));
  }
  if (g_capturing.load(std::memory_order_relaxed)) {
    std::lock_guard lock(g_capture_mutex);
    // Rechecked under the lock so that no event lands in the buffer after a Capture's destructor
    // has cleared it.
    if (g_capturing.load(std::memory_order_relaxed)) g_captured.push_back(std::move(event));
  }
}

// Every Capture shares the one global buffer; it is cleared before the flag is set, both under the
// lock.
Capture::Capture() {
  std::lock_guard lock(g_capture_mutex);
  g_captured.clear();
  g_capturing = true;
}

Capture::~Capture() {
  std::lock_guard lock(g_capture_mutex);
  g_capturing = false;
  g_captured.clear();
}

std::vector<Event> Capture::events() const { return events_after(0); }

// With five events recorded, count 3 returns the last two, and any count of five or more returns
// nothing.
std::vector<Event> Capture::events_after(std::size_t count) const {
  std::lock_guard lock(g_capture_mutex);
  if (count >= g_captured.size()) return {};
  return {g_captured.begin() + static_cast<std::ptrdiff_t>(count), g_captured.end()};
}

std::string Capture::text() const {
  std::string out;
  for (const auto& event : events()) out += format_line(event, "-", false) + '\n';
  return out;
}

}  // namespace pelorin::log
