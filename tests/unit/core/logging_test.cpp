/*
 * Tests the log filter, its set-up from PELORIN_LOG, colour choice from NO_COLOR, line formatting
 * and event capture. Filter::builtin and Filter::parse produce a Filter whose allows(level,
 * target) decides what passes. filter_from_environment falls back to the built-in directives when
 * the variable is unset, empty or unparsable. format_line renders an Event either plain or
 * coloured. A Capture records the events emitted while it lives.
 */
#include "core/logging.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pelorin::log {
namespace {

// Own targets are "pelorin_lib" and anything under it after "::" and pass from Debug up; every
// other target passes from Info up. Trace is below Debug, so it fails even for an own target.
TEST(LogFilter, BuiltinPassesDebugOfOwnTargetsAndInfoOfOthers) {
  const auto filter = Filter::builtin();
  const struct {
    Level level;
    std::string_view target;
    bool passes;
  } cases[] = {
      {Level::Debug, "pelorin_lib", true},
      {Level::Debug, "pelorin_lib::riot::client", true},
      {Level::Debug, "pelorin_lib::crawler", true},
      {Level::Trace, "pelorin_lib", false},
      {Level::Debug, "pelorin_library", false},  // a prefix only counts at a "::" boundary
      {Level::Info, "pelorin_library", true},
      {Level::Debug, "hyper", false},
      {Level::Info, "hyper", true},
      {Level::Warn, "hyper", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.target));
    EXPECT_EQ(filter.allows(c.level, c.target), c.passes);
  }
}

TEST(LogFilter, DirectivesAndTheirFallback) {
  // A bare level is the default, and target=level sets one target. The more specific crawler=trace
  // wins over pelorin_lib=off, so crawler Trace passes while riot::client Warn does not, and
  // "other" falls back to warn.
  const auto custom = Filter::parse("warn,pelorin_lib::crawler=trace,pelorin_lib=off");
  ASSERT_TRUE(custom.has_value());
  EXPECT_TRUE(custom->allows(Level::Trace, "pelorin_lib::crawler"));
  EXPECT_FALSE(custom->allows(Level::Warn, "pelorin_lib::riot::client"));
  EXPECT_FALSE(custom->allows(Level::Info, "other"));
  EXPECT_TRUE(custom->allows(Level::Warn, "other"));

  // The four inputs are rejected for an unknown level, an empty target, a space in the target and
  // a bracketed span.
  for (const char* bad : {"pelorin_lib=loud", "=debug", "pelorin lib=debug", "x[span]=debug"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Filter::parse(bad).has_value());
  }

  // With "pelorin_lib::crawler=debug" and no bare level, an unnamed target fails at Info. "error"
  // alone blocks both the crawler's Debug and the other target's Info.
  const struct {
    const char* value;  // nullptr: unset
    bool debug_of_crawler;
    bool info_of_other;
  } environments[] = {
      {nullptr, true, true},
      {"", true, true},
      {"pelorin_lib=loud", true, true},  // unparsable: the built-in directives
      {"error", false, false},
      {"pelorin_lib::crawler=debug", true, false},
  };
  for (const auto& e : environments) {
    SCOPED_TRACE(e.value ? e.value : "(unset)");
    if (e.value) {
      // These cases change the process environment, so the variable is unset again after the loop
      // for later tests.
      setenv("PELORIN_LOG", e.value, 1);
    } else {
      unsetenv("PELORIN_LOG");
    }
    const auto filter = filter_from_environment();
    EXPECT_EQ(filter.allows(Level::Debug, "pelorin_lib::crawler"), e.debug_of_crawler);
    EXPECT_EQ(filter.allows(Level::Info, "other"), e.info_of_other);
  }
  unsetenv("PELORIN_LOG");
}

TEST(LogOutput, ColoursFollowNoColor) {
  const struct {
    const char* value;
    bool colour;
  } cases[] = {{nullptr, true}, {"", true}, {"1", false}, {"false", false}, {"\xc3\xa9", false}, {"\xff", true},
               {"1\xe9", true}};
  for (const auto& c : cases) {
    if (c.value) {
      setenv("NO_COLOR", c.value, 1);
    } else {
      unsetenv("NO_COLOR");
    }
    EXPECT_EQ(colour_from_environment(), c.colour) << (c.value ? c.value : "(unset)");
  }
  unsetenv("NO_COLOR");

  const Event event{Level::Warn, "pelorin_lib", "failed to load API key from store", {{"error", "Store error: x"}}};
  // The timestamp is passed in as "T", the level is padded to five characters, and the fields
  // follow the message as key=value.
  EXPECT_EQ(format_line(event, "T", false),
            "T  WARN pelorin_lib: failed to load API key from store error=Store error: x");
  const auto coloured = format_line(event, "T", true);
  // Colour wraps the level in the ANSI yellow escape, and the plain line contains no escape byte
  // at all.
  EXPECT_NE(coloured.find("\x1b[33m WARN"), std::string::npos);
  EXPECT_EQ(format_line(event, "T", false).find('\x1b'), std::string::npos);
}

TEST(LogCapture, RecordsEventsWithFields) {
  Capture capture;
  debug("pelorin_lib::riot::client", "rate-limit: sleeping", {{"max_wait", "5ms"}, {"attempt", 2}});
  const auto events = capture.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].level, Level::Debug);
  EXPECT_EQ(events[0].target, "pelorin_lib::riot::client");
  // The integer field 2 is stored as the string "2".
  EXPECT_EQ(events[0].fields, (std::vector<std::pair<std::string, std::string>>{{"max_wait", "5ms"}, {"attempt", "2"}}));
  EXPECT_NE(capture.text().find("rate-limit: sleeping max_wait=5ms attempt=2"), std::string::npos);
}

}  // namespace
}  // namespace pelorin::log
