/*
 * Runs table-driven checks on parse_riot_id. Each input must either yield exactly the expected
 * name and tag, or fail with AppError::InvalidRiotId. The rows show the following rules.
 * Surrounding whitespace, including the non-ASCII spaces, is trimmed. Leading '#'s of the tag are
 * dropped. A name has 3 to 16 characters counted in code points, and a tag has 3 to 5. A name may
 * contain single spaces, but not double spaces, tabs or control characters. The tags with
 * non-ASCII characters shown here are refused.
 */
#include "riot/riot_id.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace pelorin {
namespace {

// One table row; expected holds the parsed pair, or nothing when the input must be refused.
struct Case {
  std::string input;
  std::optional<RiotId> expected;  // nothing: the text must be refused
};

TEST(ParseRiotId, FollowsEveryRule) {
  // Sixteen ASCII letters is the longest name accepted; adding "q" makes it too long.
  const std::string sixteen = "abcdefghijklmnop";
  const std::string nbsp = "\xC2\xA0";
  const std::string em_space = "\xE2\x80\x83";       // U+2003, White_Space
  const std::string ideographic = "\xE3\x80\x80";    // U+3000, White_Space
  const std::string e_acute = "\xC3\xA9";
  // A single code point that takes four bytes. With 15 letters after it the name is 16 code points
  // and is accepted, which shows length is not counted in bytes.
  const std::string treble_clef = "\xF0\x9D\x84\x9E";  // U+1D11E, outside the BMP
  const Case cases[] = {
      {"Player#KR1", RiotId{"Player", "KR1"}},
      {"  Player #KR1\t", RiotId{"Player", "KR1"}},
      {em_space + "Player" + ideographic + "#" + nbsp + "KR1\n", RiotId{"Player", "KR1"}},
      {"Player#kr1", RiotId{"Player", "kr1"}},
      {"Player##KR1", RiotId{"Player", "KR1"}},
      {"Player# #KR1", RiotId{"Player", "KR1"}},
      {"Player#KR 1", std::nullopt},
      {"Player#KR1#", std::nullopt},
      {"Player## KR1", std::nullopt},  // nothing is trimmed after the leading '#'s go
      {"Pl#KR1", std::nullopt},
      {sixteen + "#KR1", RiotId{sixteen, "KR1"}},
      {sixteen + "q#KR1", std::nullopt},
      {"Player#KR", std::nullopt},
      {"Player#KR123", RiotId{"Player", "KR123"}},
      {"Player#KR1234", std::nullopt},
      {"Player", std::nullopt},
      {"#KR1", std::nullopt},
      {"Player#", std::nullopt},
      {"", std::nullopt},
      {"Pla yer#KR1", RiotId{"Pla yer", "KR1"}},
      {"Pla  yer#KR1", std::nullopt},
      {"Pla\tyer#KR1", std::nullopt},
      {"Pla\x7Fyer#KR1", std::nullopt},
      {"Pla\xC2\x85yer#KR1", std::nullopt},  // U+0085 is a control character inside the name
      {"Pla" + nbsp + nbsp + "yer#KR1", RiotId{"Pla" + nbsp + nbsp + "yer", "KR1"}},
      {e_acute + e_acute + e_acute + "#EUW", RiotId{e_acute + e_acute + e_acute, "EUW"}},
      {e_acute + e_acute + "#EUW", std::nullopt},
      {treble_clef + "abcdefghijklmno#EUW", RiotId{treble_clef + "abcdefghijklmno", "EUW"}},
      {treble_clef + "abcdefghijklmnop#EUW", std::nullopt},
      {"Player#" + std::string("\xC3\x89") + "12", std::nullopt},
      {"Player#\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93", std::nullopt},  // full-width digits
      {"Play\xFFr#KR1", std::nullopt},                                   // not UTF-8
  };
  // SCOPED_TRACE attaches the input to any failure from this row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const auto result = parse_riot_id(c.input);
    if (c.expected) {
      // ASSERT_TRUE ends the whole test on failure, so *result is never read from an error; later
      // rows then go unchecked.
      ASSERT_TRUE(result.ok());
      EXPECT_EQ(*result, *c.expected);
    } else {
      ASSERT_FALSE(result.ok());
      EXPECT_TRUE(result.error().is<AppError::InvalidRiotId>());
    }
  }
}

}  // namespace
}  // namespace pelorin
