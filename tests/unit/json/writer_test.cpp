/*
 * Checks json::write against expected text. Floats are written in shortest round-trip form that
 * always shows a fraction or an exponent, and non-finite floats become null. Strings get only the
 * escapes JSON requires, and records are written in declaration order. write_to appends to text
 * already there. Float cases are also read back to confirm value and sign, and a French locale
 * test confirms that neither writing nor reading picks up a decimal comma.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "json/json.hpp"
#include "unit/json/test_records.hpp"

namespace pelorin::json::testing {
namespace {

// Integral values get ".0" so they read back as floats. Exponent form starts at 1e16 and at 1e-6
// and below, as the 1e15/1e16 and 0.00001/0.000001 rows show.
TEST(JsonWrite, FloatsShortestRoundTripWithPointZero) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {3.0, "3.0"},       {100.0, "100.0"},
      {-0.0, "-0.0"},     {0.1, "0.1"},
      {-2.5, "-2.5"},     {0.1 + 0.2, "0.30000000000000004"},
      {1e21, "1e21"},     {1.5e-7, "1.5e-7"},
      {1e15, "1000000000000000.0"}, {1e16, "1e16"},
      {123456.789, "123456.789"},   {-0.00012, "-0.00012"},
      {0.00001, "0.00001"},         {0.000001, "1e-6"},
      {1234e30, "1.234e33"},        {52.631578947368425, "52.631578947368425"},
      {5e-324, "5e-324"}, {std::numeric_limits<double>::max(), "1.7976931348623157e308"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(write(c.value), c.text);
    auto back = read<double>(c.text);
    ASSERT_TRUE(back) << c.text;
    EXPECT_EQ(*back, c.value) << c.text;
    // The sign is checked apart because -0.0 == 0.0 holds, so the value check alone would miss a
    // lost minus sign.
    EXPECT_EQ(std::signbit(*back), std::signbit(c.value)) << c.text;
  }
}

TEST(JsonWrite, NonFiniteFloatsAreNull) {
  EXPECT_EQ(write(std::numeric_limits<double>::quiet_NaN()), "null");
  EXPECT_EQ(write(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(write(-std::numeric_limits<double>::infinity()), "null");
  // A NaN inside a record is written as null, like a bare NaN, and the other fields are written as
  // usual.
  const Entry entry{"Q", std::nullopt, 0, false, std::numeric_limits<double>::quiet_NaN()};
  EXPECT_EQ(
      write(entry),
      R"({"queueType":"Q","division":null,"leaguePoints":0,"hotStreak":false,"avgKda":null})");
}

TEST(JsonWrite, StringsEscapeOnlyWhatJsonRequires) {
  EXPECT_EQ(write(std::string("q\"b\\s/\b\f\n\r\t\x01\x1f\x7f")),
            R"("q\"b\\s/\b\f\n\r\t\u0001\u001f)"
            "\x7f\"");
  EXPECT_EQ(write(std::string("Jo é 日本 😀")), "\"Jo é 日本 😀\"");
  EXPECT_EQ(write(std::string("a\0b", 3)), R"("a\u0000b")");
  EXPECT_EQ(write(std::string()), R"("")");
}

TEST(JsonWrite, RecordsInDeclarationOrder) {
  Game game;
  game.game_id = 9;
  game.start_time = -1;
  game.entries = {Entry{"RANKED_FLEX_SR", "IV", 0, true, 1.0},
                  Entry{"X", std::nullopt, std::numeric_limits<std::int64_t>::min(), false, 0.25}};
  game.objective = {true, 3};
  // nlohmann::json objects keep their keys sorted by default, so "a" is written before "b"
  // although it was given second.
  game.extra = nlohmann::json{{"b", {1, -2, 1.5, nullptr, "é"}}, {"a", nlohmann::json::object()}};
  EXPECT_EQ(
      write(game),
      R"({"gameId":9,"queueId":null,"startTime":-1,"entries":[)"
      R"({"queueType":"RANKED_FLEX_SR","division":"IV","leaguePoints":0,"hotStreak":true,"avgKda":1.0},)"
      R"({"queueType":"X","division":null,"leaguePoints":-9223372036854775808,"hotStreak":false,"avgKda":0.25}],)"
      R"("bans":[],"objective":{"first":true,"kills":3},"extra":{"a":{},"b":[1,-2,1.5,null,"é"]}})");

  std::string out = "prefix:";
  // The kept "prefix:" shows that write_to appends rather than replacing.
  write_to(out, std::vector<Stat>{{}, {false, 7}});
  EXPECT_EQ(out, R"(prefix:[{"first":false,"kills":0},{"first":false,"kills":7}])");
  EXPECT_EQ(write(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
}

TEST(JsonWrite, FreeFormValueRoundTrip) {
  const std::string text =
      R"({"a":[1,-2,1.0,0.000025,"\n\"é",true,false,null,{}],"b":18446744073709551615})";
  // Free-form values keep 1.0 as "1.0", 0.000025 in plain decimal and the u64 maximum exactly, so
  // the text survives a parse and a write unchanged.
  auto value = parse_value(text);
  ASSERT_TRUE(value) << value.error().message;
  EXPECT_EQ(write(*value), text);
}

// GTK sets the C locale from the environment at start-up; a decimal comma must not leak in.
TEST(JsonLocale, FrenchLocaleChangesNothing) {
  // The current locale is saved so that it can be put back once the French-locale calls are done.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr) << "fr_FR.UTF-8 is missing: scripts/setup.sh generates it";
  // Every write and read from here to the restore runs under fr_FR, whose decimal separator is a
  // comma.
  const Entry entry{"Q", "I", 12, true, 1234.5};
  const std::string written = write(entry);
  auto read_back = read<Entry>(
      R"({"queueType":"Q","division":"I","leaguePoints":12,"hotStreak":true,"avgKda":1234.5})");
  auto fraction = read<double>("0.125");
  auto exponent = read<double>("-1.5e3");
  auto value = parse_value(R"([0.5,1e3,-7])");
  // The locale is restored before any expectation, so a failing check still leaves later tests in
  // the original locale.
  std::setlocale(LC_ALL, saved.c_str());

  EXPECT_EQ(
      written,
      R"({"queueType":"Q","division":"I","leaguePoints":12,"hotStreak":true,"avgKda":1234.5})");
  ASSERT_TRUE(read_back) << read_back.error().message;
  EXPECT_EQ(read_back->avg_kda, 1234.5);
  ASSERT_TRUE(fraction);
  EXPECT_EQ(*fraction, 0.125);
  ASSERT_TRUE(exponent);
  EXPECT_EQ(*exponent, -1500.0);
  ASSERT_TRUE(value);
  // The 1e3 parsed as a float is written "1000.0", and -7 stays an integer.
  EXPECT_EQ(write(*value), "[0.5,1000.0,-7]");
}

}  // namespace
}  // namespace pelorin::json::testing
