/*
 * Checks three byte-level text helpers by table: percent encoding of arbitrary bytes, lossy UTF-8
 * decoding that puts a replacement sequence in place of bad input, and a prefix cut counted in
 * scalar values rather than bytes. Each table row is checked on its own and names its input on
 * failure.
 */
#include "http/text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace pelorin::http {
namespace {

// Only ASCII letters, digits and "-._~" pass through, and every other byte, NUL and bytes above
// 0x7F included, becomes "%" and two uppercase hex digits.
TEST(PercentEncode, KeepsOnlyUnreservedBytes) {
  const struct {
    std::string_view in;
    std::string_view out;
  } cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {" ", "%20"},
      {"#", "%23"},
      {"/", "%2F"},
      {"+%?&=", "%2B%25%3F%26%3D"},
      {"\xC3\xA9", "%C3%A9"},  // é
      {"Faker#KR1", "Faker%23KR1"},
      {"Hide on bush", "Hide%20on%20bush"},
      {std::string_view("\x00\x7F\xFF", 3), "%00%7F%FF"},
  };
  for (const auto& c : cases) EXPECT_EQ(percent_encode(c.in), c.out) << "input: " << c.in;
}

TEST(DecodeUtf8Lossy, ReplacesEachMaximalInvalidSubpart) {
  // r is the UTF-8 encoding of U+FFFD, the replacement character.
  const std::string r = "\xEF\xBF\xBD";
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain", "plain"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},  // é € 😀 stay
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"\x80", r},                               // lone continuation byte
      {"\xFF\xFE", r + r},                       // bytes that never start a sequence
      {"\xC0\xAF", r + r},                       // overlong "/"
      {"\xE2\x82", r},                           // truncated at the end: one replacement
      {std::string("\xE2\x82") + "A", r + "A"},  // truncated before ASCII: the ASCII survives
      {"\xF0\x9F\x98\xC3\xA9", r + "\xC3\xA9"},
      {"\xED\xA0\x80", r + r + r},          // a surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},  // past U+10FFFF
      {std::string("ok\xFF") + "done", "ok" + r + "done"},
  };
  // The message gives the byte count instead of the bytes, since inputs hold NUL and invalid
  // sequences that print badly.
  for (const auto& c : cases) EXPECT_EQ(decode_utf8_lossy(c.in), c.out) << "input bytes: " << c.in.size();
}

TEST(Utf8Prefix, CountsScalarValuesNotBytes) {
  EXPECT_EQ(utf8_prefix("abcdef", 3), "abc");
  EXPECT_EQ(utf8_prefix("ab", 500), "ab");
  EXPECT_EQ(utf8_prefix("abc", 0), "");
  // A limit of 2 keeps a two-byte and a four-byte sequence, six bytes in all, and drops the "x".
  EXPECT_EQ(utf8_prefix("\xC3\xA9\xF0\x9F\x98\x80x", 2), "\xC3\xA9\xF0\x9F\x98\x80");

  std::string long_text;
  for (int i = 0; i < 600; ++i) long_text += "\xC3\xA9";
  // 600 two-byte characters cut at 500 leave 500 × 2 = 1000 bytes.
  EXPECT_EQ(utf8_prefix(long_text, 500).size(), 1000u);
}

}  // namespace
}  // namespace pelorin::http
