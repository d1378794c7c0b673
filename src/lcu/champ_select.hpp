/*
 * Declares the champion-select session types and the json::Record specialisations that map the
 * client's camelCase keys onto their members. Every field uses defaulted presence. Keys these
 * records do not name are skipped when reading, so the rest of the client's session data is
 * ignored.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "lcu/lockfile.hpp"
#include "riot/error.hpp"

namespace pelorin::lcu {

// The parts of a champion-select session the program reads. Every field takes its default when
// its key is absent; null is an error.
struct TeamMember {
  std::string puuid;
  std::int64_t summoner_id = 0;
  std::int64_t champion_id = 0;
  std::int64_t champion_pick_intent = 0;
  std::int64_t cell_id = 0;
  std::string assigned_position;
  std::int64_t team = 0;
};

struct ChampSelectSession {
  std::vector<TeamMember> my_team;
  std::vector<TeamMember> their_team;
  std::int64_t local_player_cell_id = 0;
};

inline constexpr std::string_view kChampSelectSessionPath = "/lol-champ-select/v1/session";

// The current session, or nothing when the client has none (it answers 404).
AppResult<std::optional<ChampSelectSession>> fetch_champ_select_session(const LockfileInfo& lockfile,
                                                                        std::stop_token stop = {});

}  // namespace pelorin::lcu

template <>
struct pelorin::json::Record<pelorin::lcu::TeamMember> {
  using T = pelorin::lcu::TeamMember;
  // name appears in reader errors, such as expected struct TeamMember.
  static constexpr std::string_view name = "TeamMember";
  // This field order is also the order key() tries keys in, so a session whose keys follow it
  // needs no search.
  static constexpr auto fields = std::make_tuple(
      json::defaulted("puuid", &T::puuid), json::defaulted("summonerId", &T::summoner_id),
      json::defaulted("championId", &T::champion_id), json::defaulted("championPickIntent", &T::champion_pick_intent),
      json::defaulted("cellId", &T::cell_id), json::defaulted("assignedPosition", &T::assigned_position),
      json::defaulted("team", &T::team));
};

template <>
struct pelorin::json::Record<pelorin::lcu::ChampSelectSession> {
  using T = pelorin::lcu::ChampSelectSession;
  static constexpr std::string_view name = "ChampSelectSession";
  static constexpr auto fields =
      std::make_tuple(json::defaulted("myTeam", &T::my_team), json::defaulted("theirTeam", &T::their_team),
                      json::defaulted("localPlayerCellId", &T::local_player_cell_id));
};
