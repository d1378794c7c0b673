#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelorin::http {

// Percent-encodes every byte of `text` except the RFC 3986 unreserved characters (ASCII letters,
// digits, "-", ".", "_", "~"), with upper-case hexadecimal digits; a space becomes %20, never "+".
std::string percent_encode(std::string_view text);

// Replaces every "%" followed by two hexadecimal digits with that byte; anything else stays.
std::string percent_decode(std::string_view text);

// Decodes bytes as UTF-8, replacing each invalid sequence (its maximal subpart) with U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

// The first `count` Unicode scalar values of valid UTF-8 `text` (all of it when shorter).
std::string_view utf8_prefix(std::string_view text, std::size_t count);

}  // namespace pelorin::http
