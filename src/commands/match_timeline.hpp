#pragma once

#include "commands/body.hpp"

namespace pelorin::commands {

// The match's timeline fetched live from Riot and summarised for the match page.
Outcome get_match_timeline(AppState& state, const Arguments& args, std::stop_token stop);

}  // namespace pelorin::commands
