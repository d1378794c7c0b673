#pragma once

#include "commands/body.hpp"

namespace pelorin::commands {

Outcome resolve_riot_id(AppState& state, const Arguments& args, std::stop_token stop);
Outcome refresh_player_identity(AppState& state, const Arguments& args, std::stop_token stop);
Outcome consolidate_riot_id(AppState& state, const Arguments& args, std::stop_token stop);
// Refuses an empty puuid, or the same puuid twice, before anything is sent: the back-end's merge
// cannot be undone.
Outcome merge_player_into(AppState& state, const Arguments& args, std::stop_token stop);

}  // namespace pelorin::commands
