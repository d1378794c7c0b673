/*
 * Percent-encodes and percent-decodes URL text, decodes bytes as UTF-8 with a replacement for each
 * bad sequence, and cuts UTF-8 text to a count of scalar values. sequence_length does the
 * validation that decode_utf8_lossy walks through. The walker always advances by the length it
 * reports, whether or not the sequence was valid, so each maximal invalid subpart becomes exactly
 * one U+FFFD and no byte is read twice.
 */
#include "http/text.hpp"

namespace pelorin::http {
namespace {

bool is_unreserved(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-' ||
         byte == '.' || byte == '_' || byte == '~';
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence starting at `at`, or the length of its maximal subpart
// (at least 1) with `valid` false; the second-byte ranges exclude overlong forms, surrogates and
// values past U+10FFFF.
std::size_t sequence_length(std::string_view bytes, std::size_t at, bool& valid) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  valid = false;
  if (lead < 0x80) {
    valid = true;
    return 1;
  }
  std::size_t length = 0;
  // These bounds apply to the second byte only; the loop resets them to the continuation range
  // 80..BF after it. For lead E0 the floor A0 makes the overlong E0 80 80 a one-byte invalid
  // subpart.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // C0, C1, F5..FF and any stray continuation byte (80..BF) land here: one byte, invalid.
    return 1;
  }
  std::size_t taken = 1;
  // The loop stops at the end of the input, so a truncated E2 82 at the very end is reported as
  // two invalid bytes and becomes a single replacement.
  for (; taken < length && at + taken < bytes.size(); ++taken) {
    const auto byte = static_cast<unsigned char>(bytes[at + taken]);
    if (byte < low || byte > high) return taken;
    low = 0x80;
    high = 0xBF;
  }
  valid = taken == length;
  return taken;
}

}  // namespace

std::string percent_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (is_unreserved(byte)) {
      out += c;
    } else {
      out += '%';
      // The high nibble comes first, then the low one. A space (0x20) becomes %20 and the byte
      // 0xC3 becomes %C3.
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

std::string percent_decode(std::string_view text) {
  const auto hex_value = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both following bytes must exist and be hex digits, so "%41" gives "A" but "%4" at the end or
    // "%zz" is copied unchanged.
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string decode_utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    bool valid = false;
    const auto length = sequence_length(bytes, at, valid);
    if (valid) {
      out.append(bytes.substr(at, length));
    } else {
      out.append(kReplacement);
    }
    at += length;
  }
  return out;
}

std::string_view utf8_prefix(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  // Each round counts one lead byte and skips the 10xxxxxx continuation bytes after it. For
  // "héllo" with count 2, at ends at 3, just past both bytes of é.
  for (std::size_t taken = 0; taken < count && at < text.size(); ++taken) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return text.substr(0, at);
}

}  // namespace pelorin::http
