/*
 * Checks json::read and parse_value against tables of documents. Each Case pairs text with a
 * reader function, and outcome<T> reduces the result to "= " with the record written back or "! "
 * with the error message, so one comparison covers successes and failures alike. The records come
 * from test_records.hpp, whose Record specialisations mark each field required, optional,
 * defaulted or optional_tail. Those kinds decide which keys may be absent or null and where an
 * array form may stop. Later tests check that values reach the right members and that parse_value
 * keeps the same document rules.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "unit/json/test_records.hpp"

namespace pelorin::json::testing {
namespace {

// "= " and the record written back, or "! " and the reader's message.
template <class T>
std::string outcome(std::string_view text) {
  // Writing a success back through write lets it be compared as one string, so every successful
  // case also exercises the writer.
  auto result = read<T>(text);
  return result ? "= " + write(*result) : "! " + result.error().message;
}

// nested(3) is "[[[]]]", three levels of array depth.
std::string nested(std::size_t levels) {
  return std::string(levels, '[') + std::string(levels, ']');
}

// The keys follow Entry's declaration order, which is the order write uses, so the same text
// serves as input and as expected output.
const std::string kEntry =
    R"({"queueType":"RANKED_SOLO_5x5","division":"II","leaguePoints":75,"hotStreak":true,"avgKda":2.5})";
// The same record in array form: values by position in declaration order.
const std::string kEntryArray = R"(["RANKED_SOLO_5x5","II",75,true,2.5])";
// How a Game with gameId 1 and no entries is written: optional_tail fields as null and defaulted
// fields at their defaults.
const std::string kDefaultGame =
    R"({"gameId":1,"queueId":null,"startTime":0,"entries":[],"bans":[],"objective":{"first":false,"kills":0},"extra":null})";

// read is a plain function pointer, so a single table can hold cases that read different target
// types.
struct Case {
  const char* what;
  std::string (*read)(std::string_view);
  std::string text;
  // A read that succeeds gives the record as written back; a failure gives its message
  // (nlohmann's syntax messages are matched by the part shown).
  std::string expected;
};

// Limits worth noting: the Game depth cases count the outer object, so nested(126) makes 127 open
// levels and passes, while nested(127) makes 128 and fails. The value of an unknown key is skipped
// even at 5000 levels. Game's array form may end after "entries", the fourth field, because every
// later field is defaulted or optional_tail. "[1]" still fails, because the required "entries"
// comes after queueId. Integer fields reject 30.0 and 1e3 as floats. The float avgKda accepts the
// integer 3 and writes it as "3.0".
const Case kCases[] = {
    // Object form.
    {"all keys", outcome<Entry>, kEntry, "= " + kEntry},
    {"any key order; unknown keys of any shape skipped, also twice", outcome<Entry>,
     R"({"avgKda":2.5,"x":{"a":[1,{"b":null}]},"hotStreak":true,"x":[[]],"leaguePoints":75,)"
     R"("division":"II","y":"s","queueType":"RANKED_SOLO_5x5"})",
     "= " + kEntry},
    {"absent optional is none; integer read as float", outcome<Entry>,
     R"({"queueType":"Q","leaguePoints":1,"hotStreak":false,"avgKda":3})",
     R"(= {"queueType":"Q","division":null,"leaguePoints":1,"hotStreak":false,"avgKda":3.0})"},
    {"first missing required key in declaration order", outcome<Entry>,
     R"({"division":"I","avgKda":1})", "! missing field `queueType`"},
    {"second missing key named once the first is there", outcome<Entry>,
     R"({"queueType":"Q","avgKda":1})", "! missing field `leaguePoints`"},
    {"keys match case exactly", outcome<Entry>,
     R"({"QueueType":"Q","leaguePoints":1,"hotStreak":false,"avgKda":1})",
     "! missing field `queueType`"},
    {"repeated key with equal values", outcome<Entry>,
     R"({"queueType":"Q","queueType":"Q","leaguePoints":1,"hotStreak":false,"avgKda":1})",
     "! duplicate field `queueType`"},
    {"repeated key after null", outcome<Entry>, R"({"division":null,"division":"I"})",
     "! duplicate field `division`"},
    {"trailing comma in object", outcome<Entry>, R"({"queueType":"Q",})",
     "! parse error at line 1, column 18: syntax error while parsing object key"},

    // Array form.
    {"array form", outcome<Entry>, kEntryArray, "= " + kEntry},
    {"array form takes null for an optional", outcome<Entry>, R"(["Q",null,1,false,0.5])",
     R"(= {"queueType":"Q","division":null,"leaguePoints":1,"hotStreak":false,"avgKda":0.5})"},
    {"array form too short", outcome<Entry>, R"(["Q",null,1,false])",
     "! invalid length 4, expected struct Entry with 5 elements"},
    {"array form too long", outcome<Entry>, R"(["Q",null,1,false,0.5,0])",
     "! trailing element, expected struct Entry with 5 elements"},
    {"trailing comma in array", outcome<Entry>, R"(["Q",null,1,false,0.5,])",
     "syntax error while parsing value - unexpected ']'"},
    {"a record is neither string nor null", outcome<Entry>, R"("Q")",
     R"(! invalid type: string "Q", expected struct Entry)"},
    {"null record", outcome<Entry>, "null", "! invalid type: null, expected struct Entry"},

    // Values.
    {"integral float in integer field", outcome<Entry>, R"(["Q",null,30.0,true,1])",
     "! invalid type: floating point `30.0`, expected i64"},
    {"exponent in integer field", outcome<Entry>, R"(["Q",null,1e3,true,1])",
     "! invalid type: floating point `1000.0`, expected i64"},
    {"string in integer field", outcome<Entry>, R"(["Q",null,"30",true,1])",
     R"(! invalid type: string "30", expected i64)"},
    {"null in integer field", outcome<Entry>, R"(["Q",null,null,true,1])",
     "! invalid type: null, expected i64"},
    {"signed 64-bit extremes", outcome<std::vector<std::int64_t>>,
     "[9223372036854775807,-9223372036854775808,-0]",
     "= [9223372036854775807,-9223372036854775808,0]"},
    {"2^63", outcome<Entry>, R"(["Q",null,9223372036854775808,true,1])",
     "! invalid value: integer `9223372036854775808`, expected i64"},
    {"below -2^63", outcome<Entry>, R"(["Q",null,-9223372036854775809,true,1])",
     "! invalid value: integer `-9223372036854775809`, expected i64"},
    {"beyond 2^64", outcome<Entry>, R"(["Q",null,123456789012345678901234,true,1])",
     "! invalid value: integer `123456789012345678901234`, expected i64"},
    {"1 is not a boolean", outcome<Entry>, R"(["Q",null,1,1,1])",
     "! invalid type: integer `1`, expected a boolean"},
    {"null float", outcome<Entry>, R"(["Q",null,1,true,null])",
     "! invalid type: null, expected f64"},
    {"float beyond the double range", outcome<Entry>, R"(["Q",null,1,true,1e400])",
     "number overflow parsing '1e400'"},
    {"object in string field", outcome<Entry>, R"([{},null,1,true,1])",
     "! invalid type: map, expected a string"},
    {"invalid UTF-8 in a string", outcome<Entry>, "[\"\xff\",null,1,true,1]",
     "invalid string: ill-formed UTF-8 byte"},
    {"escapes decoded", outcome<Entry>, R"(["\u00e9\ud83d\ude00\"",null,1,true,1])",
     "= {\"queueType\":\"é😀\\\"\",\"division\":null,\"leaguePoints\":1,\"hotStreak\":true,"
     "\"avgKda\":1.0}"},
    {"lone surrogate", outcome<Entry>, R"(["\ud83d",null,1,true,1])",
     "surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF"},
    {"16-bit unsigned", outcome<std::vector<std::uint16_t>>, "[0,65535]", "= [0,65535]"},
    {"16-bit unsigned overflow", outcome<std::uint16_t>, "65536",
     "! invalid value: integer `65536`, expected u16"},
    {"negative unsigned", outcome<std::uint64_t>, "-1",
     "! invalid value: integer `-1`, expected u64"},
    {"64-bit unsigned", outcome<std::uint64_t>, "18446744073709551615", "= 18446744073709551615"},
    {"32-bit signed overflow", outcome<std::int32_t>, "2147483648",
     "! invalid value: integer `2147483648`, expected i32"},

    // Defaulted fields and array tails.
    {"absent defaulted and optional_tail fields", outcome<Game>, R"({"gameId":1,"entries":[]})",
     "= " + kDefaultGame},
    {"null optional_tail is none", outcome<Game>, R"({"gameId":1,"entries":[],"queueId":null})",
     "= " + kDefaultGame},
    {"null defaulted integer", outcome<Game>, R"({"gameId":1,"entries":[],"startTime":null})",
     "! invalid type: null, expected i64"},
    {"null defaulted list", outcome<Game>, R"({"gameId":1,"entries":[],"bans":null})",
     "! invalid type: null, expected a sequence"},
    {"null required list", outcome<Game>, R"({"gameId":1,"entries":null})",
     "! invalid type: null, expected a sequence"},
    {"absent required list", outcome<Game>, R"({"gameId":1})", "! missing field `entries`"},
    {"all-defaulted record from {} and []", outcome<std::vector<Stat>>, R"([{},[],[true]])",
     R"(= [{"first":false,"kills":0},{"first":false,"kills":0},{"first":true,"kills":0}])"},
    {"array may stop after the last required field", outcome<Game>, "[1,null,0,[]]",
     "= " + kDefaultGame},
    {"array may not stop before a required field", outcome<Game>, "[1,null,0]",
     "! invalid length 3, expected struct Game with 7 elements"},
    {"defaulted and optional_tail fields before a required one", outcome<Game>, "[1]",
     "! invalid length 1, expected struct Game with 7 elements"},
    {"array with every field", outcome<Game>,
     R"([2,420,5,[)" + kEntryArray + R"(],[3,4],[true,2],{"k":[1.5,null]}])",
     R"(= {"gameId":2,"queueId":420,"startTime":5,"entries":[)" + kEntry +
         R"(],"bans":[3,4],"objective":{"first":true,"kills":2},"extra":{"k":[1.5,null]}})"},
    {"array one longer than the record", outcome<Game>, "[1,null,0,[],[],[],null,0]",
     "! trailing element, expected struct Game with 7 elements"},
    {"list element failing fails the record", outcome<Game>,
     R"({"gameId":1,"entries":[)" + kEntry + R"(,{"queueType":"Q"}]})",
     "! missing field `leaguePoints`"},

    // Lists at the top.
    {"empty list", outcome<std::vector<Entry>>, "[]", "= []"},
    {"list of both forms", outcome<std::vector<Entry>>, "[" + kEntry + "," + kEntryArray + "]",
     "= [" + kEntry + "," + kEntry + "]"},
    {"null list", outcome<std::vector<Entry>>, "null", "! invalid type: null, expected a sequence"},
    {"object for a list", outcome<std::vector<Entry>>, "{}",
     "! invalid type: map, expected a sequence"},
    {"second element failing", outcome<std::vector<Entry>>, "[" + kEntry + ",7]",
     "! invalid type: integer `7`, expected struct Entry"},

    // The document.
    {"whitespace around the document", outcome<Entry>, " \t\r\n" + kEntry + " \n\t\r ",
     "= " + kEntry},
    {"second value after the document", outcome<Entry>, kEntry + " {}",
     "syntax error while parsing value - unexpected '{'; expected end of input"},
    {"byte order mark", outcome<Entry>, "\xEF\xBB\xBF" + kEntry,
     "! byte order mark before the document"},
    // nlohmann takes a NUL byte for the end of the text; JSON text holds none.
    {"NUL byte and content after the document", outcome<Entry>, kEntry + std::string("\0{}", 3),
     "! NUL byte after the document"},
    {"NUL byte alone after the document", outcome<std::vector<Entry>>, std::string("[] \0", 4),
     "! NUL byte after the document"},
    {"empty input", outcome<Entry>, "", "unexpected end of input"},
    {"127 open levels", outcome<Game>, R"({"gameId":1,"entries":[],"extra":)" + nested(126) + "}",
     R"(= {"gameId":1,"queueId":null,"startTime":0,"entries":[],"bans":[],)"
     R"("objective":{"first":false,"kills":0},"extra":)" +
         nested(126) + "}"},
    {"128 open levels", outcome<Game>, R"({"gameId":1,"entries":[],"extra":)" + nested(127) + "}",
     "! recursion limit exceeded"},
    {"the value of an unknown key is skipped whatever its depth", outcome<Game>,
     R"({"gameId":1,"entries":[],"deep":)" + nested(5000) + "}", "= " + kDefaultGame},
};

// A success must match exactly. A failure must begin with "! " and contain the expected text, so
// an expectation written without the prefix still requires the read to fail.
TEST(JsonRead, Documents) {
  for (const Case& c : kCases) {
    const std::string got = c.read(c.text);
    if (c.expected.starts_with("= ")) {
      EXPECT_EQ(got, c.expected) << c.what;
    } else {
      EXPECT_TRUE(got.starts_with("! ")) << c.what << ": " << got;
      // The "! " is stripped from the expectation so that it can be searched for as a substring of
      // the message.
      EXPECT_NE(got.find(c.expected.starts_with("! ") ? c.expected.substr(2) : c.expected),
                std::string::npos)
          << c.what << ": " << got;
    }
  }
}

TEST(JsonRead, FieldsLandInTheirMembers) {
  // The keys come out of declaration order, and objective gives only kills. This checks that each
  // value reaches the member named by its key and that the missing "first" keeps false.
  auto game = read<Game>(R"({"bans":[7],"gameId":-3,"entries":[)" + kEntryArray +
                         R"(],"queueId":440,"objective":{"kills":4}})");
  ASSERT_TRUE(game) << game.error().message;
  EXPECT_EQ(game->game_id, -3);
  EXPECT_EQ(game->queue_id, 440);
  EXPECT_EQ(game->bans, std::vector<std::int64_t>{7});
  EXPECT_EQ(game->objective.kills, 4);
  EXPECT_FALSE(game->objective.first);
  ASSERT_EQ(game->entries.size(), 1u);
  EXPECT_EQ(game->entries[0].queue_type, "RANKED_SOLO_5x5");
  EXPECT_EQ(game->entries[0].division, "II");
  EXPECT_EQ(game->entries[0].league_points, 75);
  EXPECT_TRUE(game->entries[0].hot_streak);
  EXPECT_EQ(game->entries[0].avg_kda, 2.5);
  // extra is optional_tail and absent, so it holds no value at all, not a JSON null.
  EXPECT_FALSE(game->extra);
}

TEST(JsonParseValue, SameDocumentRules) {
  // parse_value has no record to fill but keeps the same depth limit: 127 nested arrays parse, and
  // 128 fail.
  EXPECT_TRUE(parse_value(nested(127)));
  auto deep = parse_value(nested(128));
  ASSERT_FALSE(deep);
  EXPECT_EQ(deep.error().message, "recursion limit exceeded");
  // Objects count as levels too.
  std::string objects;
  // 128 nested objects reach the same 128 levels, so the limit counts objects as it counts arrays.
  for (int i = 0; i < 128; ++i) objects += R"({"a":)";
  objects += "1" + std::string(128, '}');
  EXPECT_FALSE(parse_value(objects));

  EXPECT_EQ(parse_value("\xEF\xBB\xBF{}").error().message, "byte order mark before the document");
  EXPECT_FALSE(parse_value("{} []"));
  // Splitting the literal as "1\0" "2" keeps the 2 from being read into an octal escape, which
  // leaves three bytes: 1, NUL, 2.
  const auto cut = parse_value(std::string("1\0" "2", 3));
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error().message, "NUL byte after the document");
  EXPECT_FALSE(parse_value(""));

  // The repeated key "k" is accepted here, unlike record reads, which report a duplicate field,
  // and the second value, null, is the one kept.
  auto value = parse_value(" {\"frames\":[{\"t\":60000,\"x\":-1.5}],\"k\":\"v\",\"k\":null} ");
  ASSERT_TRUE(value) << value.error().message;
  // The integer 60000 reads back as an int64, and -1.5 as a double.
  EXPECT_EQ((*value)["frames"][0]["t"].get<std::int64_t>(), 60000);
  EXPECT_EQ((*value)["frames"][0]["x"].get<double>(), -1.5);
  EXPECT_TRUE((*value)["k"].is_null());
}

}  // namespace
}  // namespace pelorin::json::testing
