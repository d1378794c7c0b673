#pragma once

// Helpers for the record tests: documents are written out by hand once per family, and the
// variations (a key dropped, a value replaced, the array form) are derived from them.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "json/json.hpp"

namespace pelorin::api::testing {

inline std::string without(std::string_view object, std::string_view key) {
  auto value = nlohmann::ordered_json::parse(object);
  EXPECT_EQ(value.erase(std::string(key)), 1u) << "fixture has no key " << key;
  return value.dump();
}

inline std::string with(std::string_view object, std::string_view key,
                        std::string_view value_json) {
  auto value = nlohmann::ordered_json::parse(object);
  value[std::string(key)] = nlohmann::ordered_json::parse(value_json);
  return value.dump();
}

// The record's array form: its values in the object's key order, nested records left as they are.
inline std::string as_array(std::string_view object) {
  const auto parsed = nlohmann::ordered_json::parse(object);
  auto array = nlohmann::ordered_json::array();
  for (const auto& [key, value] : parsed.items()) array.push_back(value);
  return array.dump();
}

// Reads `input` as T and checks that it is written back as `written`.
template <class T>
void expect_reads_as(std::string_view input, std::string_view written) {
  SCOPED_TRACE(std::string(input));
  auto result = json::read<T>(input);
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(json::write(*result), written);
}

template <class T>
void expect_rejected(std::string_view input, std::string_view message_part) {
  SCOPED_TRACE(std::string(input));
  auto result = json::read<T>(input);
  ASSERT_FALSE(result.ok()) << "read as " << json::write(*result);
  EXPECT_NE(result.error().message.find(message_part), std::string::npos)
      << "message: " << result.error().message;
}

struct Case {
  std::string name;
  std::string input;
  std::string expected;  // the written form, or a part of the error message
};

}  // namespace pelorin::api::testing
