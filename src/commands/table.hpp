#pragma once

#include <vector>

#include "commands/app_state.hpp"
#include "commands/frame.hpp"

namespace pelorin::commands {

// Every command the page can invoke, bound to the one application state, which must outlive the
// dispatcher that runs them.
std::vector<Command> command_table(AppState& state);

}  // namespace pelorin::commands
