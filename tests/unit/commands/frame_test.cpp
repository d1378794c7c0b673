/*
 * Tests the argument reader, limit clamping and the task dispatcher on their own, without the
 * harness. Arguments reads one key at a time from a JSON text and throws ArgumentError naming the
 * key and the command. outcome turns each read or error into a string so that values and error
 * texts compare the same way. The dispatcher tests build a TaskDispatcher from a small table of
 * lambdas and a TaskRunner. They dispatch by name and wait on a promise that the answer callback
 * fills.
 */
#include "commands/frame.hpp"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

namespace pelorin::commands {
namespace {

using namespace std::chrono_literals;

// What reading one argument gives: the value, nothing, or the argument error text.
template <class Read>
std::string outcome(std::string_view args, Read read) {
  // The command name is fixed to get_profile, which is why every expected error text names that
  // command.
  try {
    return read(Arguments("get_profile", args));
  } catch (const ArgumentError& error) {
    return "error: " + error.text;
  }
}

TEST(Arguments, KindsFollowTheirRules) {
  const auto text = [](const Arguments& a) { return "text " + a.text("puuid"); };
  const auto optional_text = [](const Arguments& a) { return "opt " + a.optional_text("seasonCode").value_or("(none)"); };
  const auto integer = [](const Arguments& a) {
    const auto v = a.optional_integer("limit");
    return v ? "int " + std::to_string(*v) : std::string("int (none)");
  };
  // An absent key, a null value, a key spelled with different case and a non-object argument text
  // all give this same missing-key message.
  const std::string missing_puuid = "error: invalid args `puuid` for command `get_profile`: missing required key puuid";
  // Anything that is not a JSON integer within signed 64-bit range gets this one message. That
  // covers 9223372036854775808 (one past the maximum), floats even when whole such as 6.0 and 6e0,
  // strings and booleans. Null and absence give no value instead of an error.
  const std::string bad_limit =
      "error: invalid args `limit` for command `get_profile`: invalid type: expected a signed 64-bit integer";
  const struct {
    const char* args;
    // std::function lets the three lambdas, each of a different type, share one case array.
    std::function<std::string(const Arguments&)> read;
    std::string expected;
  } cases[] = {
      {R"({"puuid":"abc"})", text, "text abc"},
      {R"({"puuid":""})", text, "text "},
      {R"({"puuid":"  a b "})", text, "text   a b "},
      {R"({})", text, missing_puuid},
      {R"({"puuid":null})", text, missing_puuid},
      {R"({"puuid":42})", text, "error: invalid args `puuid` for command `get_profile`: invalid type: expected a string"},
      {R"({"Puuid":"abc"})", text, missing_puuid},
      {R"([1,2])", text, missing_puuid},
      {"not json", text, "error: invalid args `puuid` for command `get_profile`: the arguments are not JSON"},
      {R"({"seasonCode":"S2025"})", optional_text, "opt S2025"},
      {R"({"seasonCode":null})", optional_text, "opt (none)"},
      {R"({"seasoncode":"S2025"})", optional_text, "opt (none)"},
      {R"({"seasonCode":3})", optional_text,
       "error: invalid args `seasonCode` for command `get_profile`: invalid type: expected a string"},
      {R"({"limit":6})", integer, "int 6"},
      {R"({"limit":-5})", integer, "int -5"},
      {R"({"limit":9223372036854775807})", integer, "int 9223372036854775807"},
      {R"({"limit":-9223372036854775808})", integer, "int -9223372036854775808"},
      {R"({"limit":9223372036854775808})", integer, bad_limit},
      {R"({"limit":6.0})", integer, bad_limit},
      {R"({"limit":6.5})", integer, bad_limit},
      {R"({"limit":6e0})", integer, bad_limit},
      {R"({"limit":"6"})", integer, bad_limit},
      {R"({"limit":true})", integer, bad_limit},
      {R"({"limit":null})", integer, "int (none)"},
      {R"({})", integer, "int (none)"},
  };
  // SCOPED_TRACE attaches the argument text to any failure in the loop body, so the failing case
  // can be identified.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(outcome(c.args, c.read), c.expected);
  }
}

TEST(Arguments, FirstFailingArgumentInOrderIsReported) {
  // Reads run in the order written and stop at the first throw. The missing puuid is reported, the
  // bad minGames value is never reached, and "ran" is never returned.
  EXPECT_EQ(outcome(R"({"minGames":2.5})",
                    [](const Arguments& a) {
                      a.text("puuid");
                      a.optional_integer("minGames");
                      return std::string("ran");
                    }),
            "error: invalid args `puuid` for command `get_profile`: missing required key puuid");
}

TEST(ClampLimit, RaisesCutsAndDefaults) {
  // recent raises values below 1 to 1, cuts values above 50 to 50 and defaults to 6. coplayers has
  // no upper bound, so 50000 passes through, and its default is 10000. The extremes land on the
  // bounds: INT64_MIN gives 1 and INT64_MAX gives 50.
  const Limit recent{6, 50}, coplayers{10000, std::nullopt};
  const struct {
    std::optional<std::int64_t> value;
    Limit limit;
    std::int64_t expected;
  } cases[] = {
      {std::nullopt, recent, 6},  {0, recent, 1},          {-5, recent, 1},
      {1, recent, 1},             {50, recent, 50},        {51, recent, 50},
      {1000000, recent, 50},      {INT64_MAX, recent, 50}, {INT64_MIN, recent, 1},
      {50000, coplayers, 50000},  {-1, coplayers, 1},      {std::nullopt, coplayers, 10000},
  };
  for (const auto& c : cases) EXPECT_EQ(clamp_limit(c.value, c.limit), c.expected);
}

class DispatcherTest : public ::testing::Test {
 protected:
  runtime::TaskRunner runner_;
};

TEST_F(DispatcherTest, MatchesNamesExactlyAndAnswersOnce) {
  // Three entries: a fixed answer, one that reads a required argument, and one that throws.
  // Together they show how the dispatcher turns each outcome into an Answer.
  TaskDispatcher dispatcher({{"get_seasons", [](const Arguments&, std::stop_token) { return Answer{true, "[]"}; }},
                             {"get_profile",
                              [](const Arguments& a, std::stop_token) {
                                return Answer{true, "\"" + a.text("puuid") + "\""};
                              }},
                             {"get_live_game",
                              [](const Arguments&, std::stop_token) -> Answer { throw std::runtime_error("broken"); }}},
                            runner_);
  // Returns nullopt when dispatch refuses the name; otherwise it waits up to 30 s for the
  // callback. The promise is held by a shared_ptr that the callback captures, so it outlives this
  // lambda if the answer comes late.
  const auto call = [&](std::string_view name, std::string_view args) -> std::optional<Answer> {
    auto answer = std::make_shared<std::promise<Answer>>();
    if (!dispatcher.dispatch(name, args, [answer](Answer a) { answer->set_value(std::move(a)); })) return std::nullopt;
    auto future = answer->get_future();
    EXPECT_EQ(future.wait_for(30s), std::future_status::ready);
    return future.get();
  };

  // Names must match exactly. Case changes, a trailing space, the empty name, a longer name and a
  // prefix are all refused, with dispatch returning false.
  for (const char* refused : {"Get_Seasons", "get_seasons ", "", "get_seasons_and_more_than_24", "get"}) {
    EXPECT_FALSE(call(refused, "{}").has_value()) << refused;
  }
  // get_seasons reads no argument, so even a non-JSON text succeeds. A parse failure only surfaces
  // when a key is read.
  const auto seasons = call("get_seasons", "whatever");
  ASSERT_TRUE(seasons);
  EXPECT_TRUE(seasons->ok);
  EXPECT_EQ(seasons->json, "[]");

  const auto missing = call("get_profile", "{}");
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->ok);
  // An ArgumentError becomes a failed Answer whose json is the error text written as a JSON
  // string.
  EXPECT_EQ(missing->json, "\"invalid args `puuid` for command `get_profile`: missing required key puuid\"");

  const auto thrown = call("get_live_game", "{}");
  ASSERT_TRUE(thrown);
  EXPECT_FALSE(thrown->ok);
  // A thrown exception's message is answered the same way, as a failed Answer holding a JSON
  // string.
  EXPECT_EQ(thrown->json, "\"broken\"");
}

TEST_F(DispatcherTest, InvocationsRunAtTheSameTime) {
  std::promise<void> release;
  auto released = release.get_future().share();
  // Only the invocation with riotId first#EUW blocks on the shared future; the other returns at
  // once.
  TaskDispatcher dispatcher({{"crawl_player",
                              [released](const Arguments& a, std::stop_token) {
                                if (a.text("riotId") == "first#EUW") released.wait();
                                return Answer{true, "null"};
                              }}},
                            runner_);
  std::promise<Answer> first, second;
  ASSERT_TRUE(dispatcher.dispatch("crawl_player", R"({"riotId":"first#EUW"})", [&](Answer a) { first.set_value(a); }));
  ASSERT_TRUE(dispatcher.dispatch("crawl_player", R"({"riotId":"second#EUW"})", [&](Answer a) { second.set_value(a); }));
  // The second ends while the first is still held.
  EXPECT_EQ(second.get_future().wait_for(30s), std::future_status::ready);
  // The release comes only after the second answer has arrived. If invocations ran one at a time,
  // the second would wait behind the held first and the 30 s wait above would fail.
  release.set_value();
  EXPECT_EQ(first.get_future().wait_for(30s), std::future_status::ready);
}

}  // namespace
}  // namespace pelorin::commands
