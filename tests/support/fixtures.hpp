#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace pelorin::test {

// The text of a file under tests/fixtures, e.g. "riot/account-1.json".
inline std::string read_fixture(const std::string& name) {
  const std::string path = std::string(PELORIN_FIXTURES_DIR) + "/" + name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.is_open()) << "missing fixture " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace pelorin::test
