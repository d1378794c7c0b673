#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "commands/app_state.hpp"
#include "commands/frame.hpp"
#include "runtime/tasks.hpp"

namespace pelorin::commands {

// The program's commands together with the state they share: what the shell's setup step hands
// the shell. The stored Riot key is in the slot before the first command can be dispatched.
class AppCommands final : public Dispatcher {
 public:
  AppCommands(api::ApiClient api, riot::RiotClient riot, Result<std::filesystem::path, std::string> data_dir,
              runtime::EventSink& events);

  bool dispatch(std::string_view name, std::string_view args_json, Reply reply) override {
    return dispatcher_.dispatch(name, args_json, std::move(reply));
  }

  AppState& state() { return state_; }

 private:
  AppState state_;
  // After the state: the tasks still running end before the state they borrow goes.
  runtime::TaskRunner runner_;
  TaskDispatcher dispatcher_;
};

}  // namespace pelorin::commands
