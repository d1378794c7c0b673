#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <tuple>
#include <vector>

#include "api/client.hpp"
#include "api/records/history.hpp"
#include "commands/body.hpp"
#include "json/record.hpp"
#include "lcu/champ_select.hpp"
#include "riot/records/account.hpp"

namespace pelorin::commands {

// One player of a live game or of a champion-select lobby, in the shape both views share. The rank
// and gamesIndexed come from the player's back-end profile, the counts against the viewed player
// (the root) from the root's co-player list; without either they stay null or 0.
struct LiveParticipant {
  std::string puuid;
  std::optional<std::string> game_name;
  std::optional<std::string> tag_line;
  std::int64_t team_id = 0;
  std::int64_t champion_id = 0;
  std::int64_t spell1_id = 0;
  std::int64_t spell2_id = 0;
  std::optional<std::int64_t> last_crawled_at;
  std::optional<std::string> tier;
  std::optional<std::string> division;
  std::optional<std::int64_t> league_points;
  std::int64_t games_indexed = 0;
  std::int64_t games_with_root = 0;
  std::int64_t wins_with_root = 0;
  std::int64_t games_vs_root = 0;
  std::int64_t wins_vs_root = 0;
  std::optional<std::string> last_shared_match_id;
  std::optional<std::int64_t> last_shared_played_at;
};

struct LiveGame {
  std::int64_t game_id = 0;
  std::string game_mode;
  std::optional<std::int64_t> queue_id;
  std::int64_t game_start_time = 0;
  std::int64_t game_length = 0;
  std::int64_t map_id = 0;
  std::vector<LiveParticipant> participants;
  std::vector<riot::BannedChampionDto> bans;
};

// The back-end's record of the games shared with the root player, by the other player's puuid.
using SharedGames = std::unordered_map<std::string, api::CoPlayer>;

// One read of the root's co-players over every season; empty, with a warning, when it fails.
SharedGames read_shared_games(const api::ApiClient& client, std::string_view root_puuid, std::stop_token stop);

// Fills the participant's counts with and against the root from `shared`, when it lists them.
void take_shared_games(const SharedGames& shared, LiveParticipant& participant);

std::string write_live_participant(const LiveParticipant& participant);
std::string write_live_game(const LiveGame& game);

// A lobby member with the back-end's profile of its player. Never fails: without a puuid no lookup
// is made, and a failed lookup leaves the profile fields null.
LiveParticipant enrich_lobby_member(const AppState& state, const lcu::TeamMember& member, std::int64_t team_id,
                                    std::stop_token stop = {});

// The game the player is in right now with each participant's profile, or null when in none.
Outcome get_live_game(AppState& state, const Arguments& args, std::stop_token stop);

}  // namespace pelorin::commands

template <>
struct pelorin::json::Record<pelorin::commands::LiveParticipant> {
  using T = commands::LiveParticipant;
  static constexpr std::string_view name = "LiveParticipant";
  static constexpr auto fields = std::make_tuple(
      json::required("puuid", &T::puuid),
      json::optional("gameName", &T::game_name),
      json::optional("tagLine", &T::tag_line),
      json::required("teamId", &T::team_id),
      json::required("championId", &T::champion_id),
      json::required("spell1Id", &T::spell1_id),
      json::required("spell2Id", &T::spell2_id),
      json::optional("lastCrawledAt", &T::last_crawled_at),
      json::optional("tier", &T::tier),
      json::optional("division", &T::division),
      json::optional("leaguePoints", &T::league_points),
      json::required("gamesIndexed", &T::games_indexed),
      json::required("gamesWithRoot", &T::games_with_root),
      json::required("winsWithRoot", &T::wins_with_root),
      json::required("gamesVsRoot", &T::games_vs_root),
      json::required("winsVsRoot", &T::wins_vs_root),
      json::optional("lastSharedMatchId", &T::last_shared_match_id),
      json::optional("lastSharedPlayedAt", &T::last_shared_played_at));
};

template <>
struct pelorin::json::Record<pelorin::commands::LiveGame> {
  using T = commands::LiveGame;
  static constexpr std::string_view name = "LiveGame";
  static constexpr auto fields = std::make_tuple(
      json::required("gameId", &T::game_id),
      json::required("gameMode", &T::game_mode),
      json::optional("queueId", &T::queue_id),
      json::required("gameStartTime", &T::game_start_time),
      json::required("gameLength", &T::game_length),
      json::required("mapId", &T::map_id),
      json::required("participants", &T::participants),
      json::required("bans", &T::bans));
};
