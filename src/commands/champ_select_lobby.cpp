/*
 * Builds the champion-select view: it reads the local League client's lockfile, fetches that
 * client's champion-select session, gives each team member a back-end profile, then adds the local
 * player's shared-game counts to every row. It answers "null" when there is no lockfile or no
 * session. An error from either read ends the command. The stop token goes to every lookup and is
 * checked once more before anything is written.
 */
#include "commands/champ_select_lobby.hpp"

#include "lcu/lockfile.hpp"

namespace pelorin::commands {

std::optional<std::string> local_player_puuid(const lcu::ChampSelectSession& session) {
  for (const auto& member : session.my_team) {
    // Members on other cells are skipped. The first member on the local cell decides, so an empty
    // puuid there gives nothing even if another member shares that cell.
    if (member.cell_id != session.local_player_cell_id) continue;
    if (member.puuid.empty()) return std::nullopt;
    return member.puuid;
  }
  return std::nullopt;
}

ChampSelectLobby build_lobby(const lcu::ChampSelectSession& session, const EnrichMember& enrich) {
  ChampSelectLobby lobby;
  lobby.local_puuid = local_player_puuid(session);
  lobby.my_team.reserve(session.my_team.size());
  for (const auto& member : session.my_team) lobby.my_team.push_back(enrich(member, 100));
  lobby.their_team.reserve(session.their_team.size());
  for (const auto& member : session.their_team) lobby.their_team.push_back(enrich(member, 200));
  return lobby;
}

AppResult<std::string> get_champ_select_lobby(const AppState& state, std::stop_token stop) {
  auto lockfile = lcu::read_lockfile();
  if (!lockfile) return fail(std::move(lockfile).error());
  if (!lockfile->has_value()) return std::string("null");

  auto session = lcu::fetch_champ_select_session(**lockfile, stop);
  if (!session) return fail(std::move(session).error());
  if (!session->has_value()) return std::string("null");

  // Once stopped, each remaining lookup ends before it is sent.
  auto lobby = build_lobby(**session, [&state, &stop](const lcu::TeamMember& member, std::int64_t team_id) {
    return enrich_lobby_member(state, member, team_id, stop);
  });
  // The page shows the lobby only to its local player, so the counts are against that player.
  if (lobby.local_puuid) {
    const auto shared = read_shared_games(state.api_client, *lobby.local_puuid, stop);
    for (auto* team : {&lobby.my_team, &lobby.their_team}) {
      for (auto& participant : *team) take_shared_games(shared, participant);
    }
  }
  // Stopped lookups leave their rows bare, so a stop seen here must fail rather than write a lobby
  // that looks complete.
  if (stop.stop_requested()) return fail(AppError::Other{"cancelled"});
  return json::write(lobby);
}

}  // namespace pelorin::commands
