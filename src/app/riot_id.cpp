/*
 * Parses a player's name#tag text into a RiotId. The bytes are decoded strictly as UTF-8, and
 * Unicode white space is trimmed from the whole text and from each side of the first '#'. Extra
 * leading '#' are dropped from the tag, and lengths and characters are then checked in code
 * points. Every failure returns the same InvalidRiotId error; on success both parts are re-encoded
 * to UTF-8.
 */
#include "app/riot_id.hpp"

#include <optional>
#include <vector>

namespace pelorin {
namespace {

// Code points of valid UTF-8 text, or nothing for malformed input.
std::optional<std::vector<char32_t>> decode_utf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Sequence length comes from the lead byte's high bits: 110xxxxx gives 2, 1110xxxx gives 3 and
    // 11110xxx gives 4, while continuation bytes and 0xF8 to 0xFF give 0 and are rejected.
    // Example: 0xC3 >> 5 is 0x6, so the length is 2.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return std::nullopt;
    // 0x7F >> length keeps only the lead byte's payload bits: 0x1F for length 2, 0x0F for 3 and
    // 0x07 for 4.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (next & 0x3F);
    }
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, values past U+10FFFF and surrogates; for example, C0 80 decodes to
    // 0, which is below the two-byte minimum of 0x80.
    if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    out.push_back(cp);
    i += length;
  }
  return out;
}

// The Unicode White_Space property, written out: the C library's isspace is locale-bound and ASCII.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool is_control(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

bool is_ascii_alphanumeric(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

using Span = std::pair<std::size_t, std::size_t>;  // [begin, end) in code points

Span trim(const std::vector<char32_t>& cps, Span span) {
  while (span.first < span.second && is_white_space(cps[span.first])) ++span.first;
  while (span.second > span.first && is_white_space(cps[span.second - 1])) --span.second;
  return span;
}

std::string encode_utf8(const std::vector<char32_t>& cps, Span span) {
  std::string out;
  for (std::size_t i = span.first; i < span.second; ++i) {
    const char32_t c = cps[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace

AppResult<RiotId> parse_riot_id(std::string_view text) {
  const auto invalid = fail(AppError::InvalidRiotId{});
  const auto decoded = decode_utf8(text);
  if (!decoded) return invalid;
  const auto& cps = *decoded;

  const Span whole = trim(cps, {0, cps.size()});
  std::size_t hash = whole.first;
  while (hash < whole.second && cps[hash] != U'#') ++hash;
  if (hash == whole.second) return invalid;

  const Span name = trim(cps, {whole.first, hash});
  Span tag = trim(cps, {hash + 1, whole.second});
  while (tag.first < tag.second && cps[tag.first] == U'#') ++tag.first;

  const std::size_t name_length = name.second - name.first;
  const std::size_t tag_length = tag.second - tag.first;
  // Limits count code points, not bytes: a three-letter name made of two-byte letters is six bytes
  // long but has length 3.
  if (name_length < 3 || name_length > 16 || tag_length < 3 || tag_length > 5) return invalid;

  for (std::size_t i = tag.first; i < tag.second; ++i) {
    if (!is_ascii_alphanumeric(cps[i])) return invalid;
  }
  for (std::size_t i = name.first; i < name.second; ++i) {
    if (is_control(cps[i])) return invalid;
    // Only two adjacent U+0020 spaces are rejected; a single inner space passes.
    if (cps[i] == U' ' && i + 1 < name.second && cps[i + 1] == U' ') return invalid;
  }
  return RiotId{encode_utf8(cps, name), encode_utf8(cps, tag)};
}

}  // namespace pelorin
