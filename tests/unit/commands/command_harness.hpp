#pragma once

// The command entry as the shell uses it: a TaskDispatcher over the real table, bound to an
// AppState whose clients talk to the loopback fake Riot and a fake back-end.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/app_commands.hpp"
#include "commands/app_state.hpp"
#include "commands/frame.hpp"
#include "fakes/backend_data.hpp"
#include "fakes/fake_riot.hpp"
#include "support/fake_server.hpp"
#include "support/temp_dir.hpp"

namespace pelorin::commands::testing {

inline constexpr const char* kAppKey = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

class RecordingSink final : public runtime::EventSink {
 public:
  void emit(std::string_view event, std::string payload_json) override {
    std::lock_guard lock(mutex_);
    events_.emplace_back(event, std::move(payload_json));
  }
  std::vector<std::pair<std::string, std::string>> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> events_;
};

// What the fake back-end holds of the default fake world: seasons, recent targets, per-player
// statistics and match details.
inline const nlohmann::json& backend_sample() {
  static const nlohmann::json sample = test::backend_data(test::FakeWorld());
  return sample;
}

class CommandHarness {
 public:
  CommandHarness() : CommandHarness(std::filesystem::path()) {}
  // `data_dir` empty: a fresh folder inside a temporary directory.
  explicit CommandHarness(std::filesystem::path data_dir) : CommandHarness(data_dir, std::nullopt) {}
  // `backend_url`: where the back-end client sends its requests instead of the fake back-end.
  CommandHarness(std::filesystem::path data_dir, std::optional<std::string> backend_url)
      : commands_(api::ApiClient(backend_url.value_or(backend.base_url()), kAppKey), riot::RiotClient(riot.base_url()),
                  data_dir.empty() ? temp.path() / "com.pelorin" : std::move(data_dir), events) {}

  // The shell could not provide a data folder, for the reason given.
  explicit CommandHarness(Failure<std::string> no_data_dir)
      : commands_(api::ApiClient(backend.base_url(), kAppKey), riot::RiotClient(riot.base_url()), std::move(no_data_dir),
                  events) {}

  AppState& state() { return commands_.state(); }
  std::filesystem::path data_dir() { return state().data_dir.value(); }
  void give_riot_key() { state().riot_client.set_api_key_slot(riot.api_key()); }

  // Starts the invocation as the shell does and waits for its one answer.
  Answer invoke(std::string_view name, std::string_view args = "{}") {
    auto answer = start(name, args);
    EXPECT_TRUE(answer.valid()) << "no command named " << name;
    return answer.valid() ? answer_of(answer) : Answer{false, "(not dispatched)"};
  }

  // The answer once it has come. One that has not come within a minute fails the test instead of
  // holding it until its time-out; the harness's end then cancels the command.
  static Answer answer_of(std::future<Answer>& answer) {
    if (answer.wait_for(std::chrono::minutes(1)) == std::future_status::ready) return answer.get();
    ADD_FAILURE() << "the command has not answered";
    return Answer{false, "(no answer)"};
  }

  // The answer to come, or an invalid future when the name matched no command.
  std::future<Answer> start(std::string_view name, std::string_view args) {
    auto promise = std::make_shared<std::promise<Answer>>();
    auto answer = promise->get_future();
    if (!commands_.dispatch(name, args, [promise](Answer a) { promise->set_value(std::move(a)); })) return {};
    return answer;
  }

  test::FakeRiot riot;
  test::FakeServer backend;
  test::TempDir temp;
  RecordingSink events;

 private:
  AppCommands commands_;
};

// The answer of a successful command, parsed.
inline nlohmann::json ok_json(const Answer& answer) {
  EXPECT_TRUE(answer.ok) << answer.json;
  return answer.ok ? nlohmann::json::parse(answer.json) : nlohmann::json();
}

// The message of a failed command: the answer is a JSON string.
inline std::string error_text(const Answer& answer) {
  EXPECT_FALSE(answer.ok) << answer.json;
  const auto parsed = nlohmann::json::parse(answer.json);
  EXPECT_TRUE(parsed.is_string()) << answer.json;
  return parsed.is_string() ? parsed.get<std::string>() : answer.json;
}

}  // namespace pelorin::commands::testing
