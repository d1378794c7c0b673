#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "json/json.hpp"
#include "support/fixtures.hpp"

namespace pelorin::testing {

using test::read_fixture;

// "= " and the record written back, or "! " and the reader's message: one string shows every
// field of a read, so a table of cases stays one line each.
template <class T>
std::string outcome(std::string_view text) {
  auto result = json::read<T>(text);
  return result ? "= " + json::write(*result) : "! " + result.error().message;
}

// One row of a record table: what it shows, the reader (outcome<T>), the input and the expected outcome.
struct Case {
  const char* what;
  std::string (*read)(std::string_view);
  std::string text;
  std::string expected;
};

}  // namespace pelorin::testing
