#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::unicode {

// Code points of well-formed UTF-8, or nothing for malformed input.
std::optional<std::vector<char32_t>> decode_utf8(std::string_view text);
void append_utf8(std::string& out, char32_t code_point);

// The Unicode White_Space property, written out: the C library's isspace is locale-bound and ASCII.
bool is_white_space(char32_t c);

// `text` without White_Space characters at either end (malformed UTF-8 is returned unchanged).
std::string trim_white_space(std::string_view text);

}  // namespace pelorin::unicode
