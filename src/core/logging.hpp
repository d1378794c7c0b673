#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelorin::log {

enum class Level : std::uint8_t { Trace, Debug, Info, Warn, Error };

// One name=value pair of an event; numbers are written with to_chars, never with the C locale.
struct Field {
  std::string_view name;
  std::string value;

  Field(std::string_view n, std::string_view v) : name(n), value(v) {}
  Field(std::string_view n, const char* v) : name(n), value(v) {}
  Field(std::string_view n, const std::string& v) : name(n), value(v) {}
  template <std::integral I>
  Field(std::string_view n, I v) : name(n) {
    if constexpr (std::is_same_v<I, bool>) {
      value = v ? "true" : "false";
    } else {
      char buffer[24];
      value.assign(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
    }
  }
};

struct Event {
  Level level;
  std::string target;
  std::string message;
  std::vector<std::pair<std::string, std::string>> fields;
};

// Which events pass: directives such as "pelorin_lib=debug,info". A directive's target matches
// itself and every target below it at a "::" boundary; the longest matching target decides.
class Filter {
 public:
  static std::optional<Filter> parse(std::string_view directives);
  static Filter builtin();  // "pelorin_lib=debug,info"

  bool allows(Level level, std::string_view target) const;

 private:
  struct Directive {
    std::string target;  // empty: the default for every target
    std::optional<Level> level;  // nothing: off
  };
  std::vector<Directive> directives_;
};

// The filter the environment asks for: PELORIN_LOG when set and parsable, else the built-in one.
Filter filter_from_environment();
// Colours unless NO_COLOR is set to a non-empty value that is valid UTF-8.
bool colour_from_environment();

// One output line: time stamp, level, target, message, then the fields as name=value.
std::string format_line(const Event& event, std::string_view timestamp, bool colour);

// Installs the process-wide destination (standard output). A second installation is ignored.
void install(Filter filter, bool colour);

bool enabled(Level level, std::string_view target);
void emit(Level level, std::string_view target, std::string_view message, std::initializer_list<Field> fields = {});

inline void debug(std::string_view target, std::string_view message, std::initializer_list<Field> fields = {}) {
  emit(Level::Debug, target, message, fields);
}
inline void info(std::string_view target, std::string_view message, std::initializer_list<Field> fields = {}) {
  emit(Level::Info, target, message, fields);
}
inline void warn(std::string_view target, std::string_view message, std::initializer_list<Field> fields = {}) {
  emit(Level::Warn, target, message, fields);
}

// Test sink: while alive, records every event of every level and target, whatever the filter.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  std::vector<Event> events() const;
  // The events recorded after the first `count`: a poller reads only what is new.
  std::vector<Event> events_after(std::size_t count) const;
  // Every recorded event as formatted text without colour, one line each, for "never logged" checks.
  std::string text() const;
};

}  // namespace pelorin::log
