#pragma once

#include "commands/body.hpp"

namespace pelorin::commands {

Outcome has_api_key(AppState& state, const Arguments& args, std::stop_token stop);
// Trims the key, saves it, then puts it in the slot; calls are serialised so the file and the slot
// never end with different keys.
Outcome set_api_key(AppState& state, const Arguments& args, std::stop_token stop);
Outcome get_rate_limit_status(AppState& state, const Arguments& args, std::stop_token stop);

}  // namespace pelorin::commands
