#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "commands/app_state.hpp"
#include "commands/live_game.hpp"
#include "json/json.hpp"
#include "lcu/champ_select.hpp"
#include "riot/error.hpp"

namespace pelorin::commands {

// Both teams of the local League client's champion select, each player with the back-end's profile.
struct ChampSelectLobby {
  std::vector<LiveParticipant> my_team;
  std::vector<LiveParticipant> their_team;
  std::optional<std::string> local_puuid;
};

using EnrichMember = std::function<LiveParticipant(const lcu::TeamMember&, std::int64_t team_id)>;

// The machine's own player: the first of my team on the local cell, when it has a puuid.
std::optional<std::string> local_player_puuid(const lcu::ChampSelectSession& session);

// Members enriched one after another, my team (100) first, then theirs (200), in the session's order.
ChampSelectLobby build_lobby(const lcu::ChampSelectSession& session, const EnrichMember& enrich);

// The lobby as JSON, or null when no League client runs or it is not in champion select.
// A stop request ends it with "cancelled": an aborted lookup must not pass for a missing profile.
AppResult<std::string> get_champ_select_lobby(const AppState& state, std::stop_token stop = {});

}  // namespace pelorin::commands

template <>
struct pelorin::json::Record<pelorin::commands::ChampSelectLobby> {
  using T = pelorin::commands::ChampSelectLobby;
  static constexpr std::string_view name = "ChampSelectLobby";
  static constexpr auto fields =
      std::make_tuple(json::required("myTeam", &T::my_team), json::required("theirTeam", &T::their_team),
                      json::optional("localPuuid", &T::local_puuid));
};
