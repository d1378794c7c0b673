#pragma once

#include <memory>

#include "commands/dispatch.hpp"
#include "shell/application.hpp"

namespace pelorin::app {

// The shell's setup step. Builds the back-end and Riot clients, loads the stored Riot key into the
// key slot before any command can run, and returns the dispatcher of the program's commands, which
// owns the application state and emits its events into `context.events`.
std::unique_ptr<commands::Dispatcher> setup_hook(shell::SetupContext& context);

}  // namespace pelorin::app
