#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "json/json.hpp"

namespace pelorin::testing {

// The text of a file under tests/fixtures, e.g. "riot/account-1.json".
inline std::string read_fixture(const std::string& name) {
  const std::string path = std::string(PELORIN_FIXTURES_DIR) + "/" + name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.is_open()) << "missing fixture " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "= " and the record written back, or "! " and the reader's message: one string shows every
// field of a read, so a table of cases stays one line each.
template <class T>
std::string outcome(std::string_view text) {
  auto result = json::read<T>(text);
  return result ? "= " + json::write(*result) : "! " + result.error().message;
}

}  // namespace pelorin::testing
