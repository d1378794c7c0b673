/*
 * Tests the bridge that turns a page's raw message text into exactly one JSON reply.
 * parse_command_message splits a message into a command name and argument text, or returns an
 * error. envelope and error_envelope wrap a result or an error, and reply_once makes sure each
 * request is answered once. BridgeFixture runs Bridge::handle against FakeDispatcher and joins the
 * dispatcher's worker threads before reading the deliveries, so each check sees every reply to one
 * message. Origin, permission, link-opening and logging rules are checked through the replies and
 * the dispatcher's recorded calls.
 */
#include "shell/bridge.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "commands/frame.hpp"
#include "core/logging.hpp"
#include "json/json.hpp"

namespace pelorin::shell {
namespace {

// The application's own origin. The fixture's handle uses it by default, so only tests that pass
// another origin exercise refusal by origin.
constexpr std::string_view kApp = "pelorin://localhost";

// Missing or null args become "{}", and key order in the message does not matter. Refused:
// non-object args, a non-string or missing cmd, a non-object root, truncated or empty text, a NUL
// followed by more bytes, and 200 nested arrays. The same shape with 100 nested arrays is
// accepted, so the nesting limit lies between the two.
TEST(ParseCommandMessage, AcceptsNameAndObjectArguments) {
  struct Case {
    std::string text;
    std::string cmd;   // empty: an error is expected
    std::string args;
  };
  const Case cases[] = {
      {R"({"cmd":"get_profile","args":{"puuid":"p1","seasonCode":null}})", "get_profile",
       R"({"puuid":"p1","seasonCode":null})"},
      {R"({"cmd":"has_api_key"})", "has_api_key", "{}"},
      {R"({"cmd":"has_api_key","args":null})", "has_api_key", "{}"},
      {R"({"args":{},"cmd":"x"})", "x", "{}"},
      {R"({"cmd":"x","args":[1]})", "", ""},
      {R"({"cmd":"x","args":"a"})", "", ""},
      {R"({"cmd":1,"args":{}})", "", ""},
      {R"({"args":{}})", "", ""},
      {R"(["cmd","x"])", "", ""},
      {R"({"cmd":"x",)", "", ""},
      {"", "", ""},
      {std::string(R"({"cmd":"x"})") + '\0' + "garbage", "", ""},
      {std::string(R"({"cmd":"x","args":{"a":)") + std::string(200, '[') + std::string(200, ']') + "}}", "", ""},
      {std::string(R"({"cmd":"x","args":{"a":)") + std::string(100, '[') + std::string(100, ']') + "}}", "x",
       std::string(R"({"a":)") + std::string(100, '[') + std::string(100, ']') + "}"},
  };
  for (const auto& c : cases) {
    // Only the first 60 characters go into the trace, so the 400-bracket cases do not flood the
    // failure output.
    SCOPED_TRACE(c.text.substr(0, 60));
    const auto parsed = parse_command_message(c.text);
    // An error is checked only by its prefix, because the detail after it differs from case to
    // case (for example "not JSON" or "nested too deeply").
    if (c.cmd.empty()) {
      ASSERT_TRUE(std::holds_alternative<MessageError>(parsed));
      EXPECT_TRUE(std::get<MessageError>(parsed).text.starts_with("invalid command message"));
    } else {
      ASSERT_TRUE(std::holds_alternative<CommandMessage>(parsed));
      EXPECT_EQ(std::get<CommandMessage>(parsed).cmd, c.cmd);
      EXPECT_EQ(std::get<CommandMessage>(parsed).args_json, c.args);
    }
  }
}

// Probes the exact depth boundary, so that whatever the parser admits is also accepted later by
// commands::Arguments instead of failing there.
TEST(ParseCommandMessage, RefusesUpFrontArgumentsNestedBeyondWhatTheCommandReads) {
  // Arguments {"a":[[…]]} with `levels` containers open at the deepest point, holding `inner`.
  const auto nested = [](std::size_t levels, std::string_view inner) {
    // The args object plus levels - 1 arrays give `levels` open containers, so levels must be at
    // least 1. For example, nested(3, "1") is {"a":[[1]]}: one object and two arrays are open at
    // the 1.
    return R"({"a":)" + std::string(levels - 1, '[') + std::string(inner) + std::string(levels - 1, ']') + "}";
  };
  // The second and third cases differ only in whether a value sits innermost, which shows that an
  // empty innermost array already counts as a level.
  const struct {
    std::string args;
    bool accepted;
  } cases[] = {
      {nested(json::max_depth, "1"), true},  // a value inside the deepest container opens no level
      {nested(json::max_depth + 1, ""), false},
      {nested(json::max_depth + 1, "1"), false},
  };
  for (const auto& c : cases) {
    // The trace shows four characters from the middle, where the innermost brackets and value sit,
    // so the cases can be told apart.
    SCOPED_TRACE(c.args.substr(c.args.size() / 2 - 2, 4));
    const auto parsed = parse_command_message(R"({"cmd":"x","args":)" + c.args + "}");
    if (!c.accepted) {
      ASSERT_TRUE(std::holds_alternative<MessageError>(parsed));
      EXPECT_EQ(std::get<MessageError>(parsed).text, "invalid command message: nested too deeply");
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<CommandMessage>(parsed));
    EXPECT_EQ(std::get<CommandMessage>(parsed).args_json, c.args);
    // The command's reader takes what the bridge let through (a refusal would throw "not JSON").
    const commands::Arguments args("x", std::get<CommandMessage>(parsed).args_json);
    // An absent optional key reads as nullopt. That can only happen if the constructor accepted
    // the full depth the bridge let through.
    EXPECT_EQ(args.optional_text("b"), std::nullopt);
  }
}

// envelope puts the already-serialised text unchanged after "value" or "error", depending on the
// flag. error_envelope takes plain text and escapes it as a JSON string. The last check shows the
// invalid byte 0xFF replaced by the UTF-8 encoding of U+FFFD.
TEST(Envelope, WrapsResultOrErrorValue) {
  EXPECT_EQ(envelope({true, R"({"a":[1,2]})"}), R"({"ok":true,"value":{"a":[1,2]}})");
  EXPECT_EQ(envelope({true, "null"}), R"({"ok":true,"value":null})");
  EXPECT_EQ(envelope({false, R"("not found")"}), R"({"ok":false,"error":"not found"})");
  EXPECT_EQ(error_envelope("say \"hi\"\n"), R"({"ok":false,"error":"say \"hi\"\n"})");
  // Text that is not UTF-8 still makes valid JSON.
  EXPECT_EQ(error_envelope("bad \xFF byte"), "{\"ok\":false,\"error\":\"bad \xEF\xBF\xBD byte\"}");
}

// Collects delivered reply texts under a mutex, because replies can arrive from worker threads.
// sink captures this, so a Deliveries must outlive every Deliver it hands out.
struct Deliveries {
  std::mutex mutex;
  std::vector<std::string> texts;
  Deliver sink() {
    return [this](std::string text) {
      std::lock_guard lock(mutex);
      texts.push_back(std::move(text));
    };
  }
  // Returns a copy taken under the lock, so the caller can compare it while other threads could
  // still deliver.
  std::vector<std::string> get() {
    std::lock_guard lock(mutex);
    return texts;
  }
};

// The first block answers from a copy on another thread and then from the original. Only the first
// answer, 1, is delivered, so copies share their answered state. The second block destroys the
// callable without answering, and that destruction itself delivers the fixed error reply.
TEST(ReplyOnce, AnswersExactlyOnceEvenWhenDropped) {
  Deliveries twice;
  {
    auto reply = reply_once(twice.sink());
    auto copy = reply;
    // Joining before the original's call fixes the order, so the worker's answer is always the
    // first.
    std::thread worker([copy] { copy({true, "1"}); });
    worker.join();
    reply({true, "2"});
  }
  EXPECT_EQ(twice.get(), std::vector<std::string>{R"({"ok":true,"value":1})"});

  Deliveries dropped;
  { auto reply = reply_once(dropped.sink()); }
  EXPECT_EQ(dropped.get(), std::vector<std::string>{R"({"ok":false,"error":"the command ended without an answer"})"});
}

// Stands in for the program's dispatcher: knows the names it is given, answers from a worker.
class FakeDispatcher final : public commands::Dispatcher {
 public:
  // AnswerLater replies from a new thread, and Throw raises from dispatch itself. Drop accepts the
  // command but never replies, so its reply object is destroyed unanswered.
  enum class Mode { AnswerLater, Throw, Drop };
  Mode mode = Mode::AnswerLater;
  // Every call is recorded, including unknown names, before anything is decided. Tests use an
  // empty list to prove that refused messages never reached dispatch.
  std::vector<std::pair<std::string, std::string>> calls;
  std::vector<std::thread> workers;

  // Joins any workers the fixture has not already joined and cleared. Destroying a joinable
  // std::thread would call std::terminate.
  ~FakeDispatcher() override {
    for (auto& worker : workers) worker.join();
  }

  bool dispatch(std::string_view name, std::string_view args, commands::Reply reply) override {
    calls.emplace_back(name, args);
    // Returning false for every other name makes the bridge answer "command … not found".
    if (name != "get_seasons" && name != "set_api_key") return false;
    switch (mode) {
      case Mode::Throw: throw std::runtime_error("dispatcher broke");
      case Mode::Drop: return true;
      case Mode::AnswerLater:
        // The reply is copied into the thread, so the answer arrives after dispatch has already
        // returned.
        workers.emplace_back([reply] { reply({true, "[]"}); });
        return true;
    }
    return true;
  }
};

struct BridgeFixture : ::testing::Test {
  FakeDispatcher dispatcher;
  std::vector<std::string> opened;
  // dispatcher and opened are declared before bridge, so both exist when the Bridge is built with
  // references to them.
  Bridge bridge{dispatcher, [this](const std::string& url) { opened.push_back(url); }, "main"};
  Deliveries deliveries;

  // Clears earlier replies, handles one message, then joins every worker the dispatcher started so
  // late answers are in. The returned replies belong to this message only.
  std::vector<std::string> handle(std::string_view message, std::string_view origin = kApp) {
    deliveries.texts.clear();
    bridge.handle(message, origin, deliveries.sink());
    for (auto& worker : dispatcher.workers) worker.join();
    dispatcher.workers.clear();
    return deliveries.get();
  }
};

TEST_F(BridgeFixture, ProgramCommandReachesDispatcherAndItsAnswerComesBack) {
  EXPECT_EQ(handle(R"({"cmd":"get_seasons","args":{}})"), std::vector<std::string>{R"({"ok":true,"value":[]})"});
  ASSERT_EQ(dispatcher.calls.size(), 1u);
  // The dispatcher receives the argument text exactly as the parser produced it, here the empty
  // object.
  EXPECT_EQ(dispatcher.calls[0], (std::pair<std::string, std::string>{"get_seasons", "{}"}));
}

// Five failing paths each produce exactly one error envelope: an unknown name, unparsable text, a
// throwing dispatcher (its exception text is passed through), a dropped reply, and an admitted
// shell command the bridge does not carry. The mode set here stays in effect for the later calls
// in this test.
TEST_F(BridgeFixture, EveryFailureStillGetsOneErrorReply) {
  EXPECT_EQ(handle(R"({"cmd":"no_such_command","args":{}})"),
            std::vector<std::string>{R"({"ok":false,"error":"command no_such_command not found"})"});
  EXPECT_EQ(handle("not json"), std::vector<std::string>{R"({"ok":false,"error":"invalid command message: not JSON"})"});
  dispatcher.mode = FakeDispatcher::Mode::Throw;
  EXPECT_EQ(handle(R"({"cmd":"get_seasons"})"), std::vector<std::string>{R"({"ok":false,"error":"dispatcher broke"})"});
  dispatcher.mode = FakeDispatcher::Mode::Drop;
  EXPECT_EQ(handle(R"({"cmd":"get_seasons"})"),
            std::vector<std::string>{R"({"ok":false,"error":"the command ended without an answer"})"});
  // An admitted shell command that this shell does not carry.
  EXPECT_EQ(handle(R"({"cmd":"plugin:event|emit","args":{}})"),
            std::vector<std::string>{R"({"ok":false,"error":"command plugin:event|emit not found"})"});
}

// Refusal comes before dispatch. A foreign or empty origin, and the store command even from the
// application's origin, get "not allowed", and calls stays empty.
TEST_F(BridgeFixture, OtherOriginsAndTheStoreGetNoCommand) {
  EXPECT_EQ(handle(R"({"cmd":"get_seasons"})", "https://evil.example"),
            std::vector<std::string>{R"({"ok":false,"error":"command get_seasons not allowed"})"});
  EXPECT_EQ(handle(R"({"cmd":"get_seasons"})", ""),
            std::vector<std::string>{R"({"ok":false,"error":"command get_seasons not allowed"})"});
  EXPECT_EQ(handle(R"({"cmd":"plugin:store|get","args":{"key":"riot_api_key"}})"),
            std::vector<std::string>{R"({"ok":false,"error":"command plugin:store|get not allowed"})"});
  EXPECT_TRUE(dispatcher.calls.empty());
}

// Only the first URL passes both the origin check and the address scope. A file URL, a non-string
// url and a foreign origin all get the same "not allowed" reply, so opened ends up holding just
// one address.
TEST_F(BridgeFixture, LinkOpenerHandsOnlyScopedAddressesToTheSystem) {
  EXPECT_EQ(handle(R"({"cmd":"plugin:opener|open_url","args":{"url":"https://developer.example.com/"}})"),
            std::vector<std::string>{R"({"ok":true,"value":null})"});
  EXPECT_EQ(handle(R"({"cmd":"plugin:opener|open_url","args":{"url":"file:///etc/passwd"}})"),
            std::vector<std::string>{R"({"ok":false,"error":"command plugin:opener|open_url not allowed"})"});
  EXPECT_EQ(handle(R"({"cmd":"plugin:opener|open_url","args":{"url":7}})"),
            std::vector<std::string>{R"({"ok":false,"error":"command plugin:opener|open_url not allowed"})"});
  EXPECT_EQ(handle(R"({"cmd":"plugin:opener|open_url","args":{"url":"https://x.example/"}})", "https://evil.example"),
            std::vector<std::string>{R"({"ok":false,"error":"command plugin:opener|open_url not allowed"})"});
  EXPECT_EQ(opened, std::vector<std::string>{"https://developer.example.com/"});
}

// The same key argument goes through three paths: admitted, refused by origin, and malformed. The
// captured log must name the command at least once and must contain the key's value nowhere.
TEST_F(BridgeFixture, ArgumentsNeverReachTheLog) {
  log::Capture capture;
  handle(R"({"cmd":"set_api_key","args":{"key":"RGAPI-0000-secret-key"}})");
  handle(R"({"cmd":"set_api_key","args":{"key":"RGAPI-0000-secret-key"}})", "https://evil.example");
  handle(R"({"cmd":"set_api_key","args":{"key":"RGAPI-0000-secret-key"})");  // malformed
  const auto text = capture.text();
  EXPECT_NE(text.find("set_api_key"), std::string::npos) << "the invocation is logged by name";
  EXPECT_EQ(text.find("RGAPI-0000-secret-key"), std::string::npos) << text;
}

}  // namespace
}  // namespace pelorin::shell
