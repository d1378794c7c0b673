/*
 * Defines the list records behind a player's history views: per-match entries, co-players with
 * together and against tallies, the matches shared with one co-player, and synergy rows.
 * CoplayerMatch nests a whole MatchHistoryEntry under the key "entry", so reading it also goes
 * through that record's table. Each struct has a member-wise operator== and a json::Record
 * specialization pairing members with camelCase keys. Keys bound with json::optional land in
 * std::optional members and may be absent from a reply.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/result.hpp"
#include "json/error.hpp"
#include "json/record.hpp"

namespace pelorin::api {

// One match of a player, seen from that player's side.
struct MatchHistoryEntry {
  std::string match_id;
  std::int64_t queue_id = 0;
  std::int64_t game_creation = 0;
  std::int64_t game_duration = 0;
  std::int64_t champion_id = 0;
  std::string champion_name;
  // Optional, whereas champion_id and champion_name are required.
  std::optional<std::string> position;
  bool win = false;
  std::int64_t kills = 0;
  std::int64_t deaths = 0;
  std::int64_t assists = 0;
  std::int64_t cs = 0;
  std::int64_t gold_earned = 0;
  std::int64_t total_damage_dealt_to_champions = 0;
  std::int64_t vision_score = 0;
  // Required array whose length this record does not fix.
  std::vector<std::int64_t> items;
  std::vector<std::int64_t> summoner_spells;
  // Each of the four rune and item keys from here on may be missing on its own.
  std::optional<std::int64_t> primary_style;
  std::optional<std::int64_t> sub_style;
  std::optional<std::int64_t> primary_keystone;
  std::optional<std::int64_t> role_bound_item;
  std::int64_t team_kills = 0;

  bool operator==(const MatchHistoryEntry&) const = default;
};

// One other player: the with and vs pairs split games and wins by whether the two were together or
// against, with total_games beside them.
struct CoPlayer {
  std::string puuid;
  std::optional<std::string> game_name;
  std::optional<std::string> tag_line;
  std::int64_t total_games = 0;
  std::int64_t games_with = 0;
  std::int64_t wins_with = 0;
  std::int64_t games_vs = 0;
  std::int64_t wins_vs = 0;
  // last_match_id and last_played_at are required, while last_crawled_at may be absent.
  std::string last_match_id;
  std::int64_t last_played_at = 0;
  std::optional<std::int64_t> last_crawled_at;

  bool operator==(const CoPlayer&) const = default;
};

struct CoplayerMatch {
  // Read from the nested object "entry" using the MatchHistoryEntry table.
  MatchHistoryEntry entry;
  bool played_with = false;
  std::string other_champion_name;

  bool operator==(const CoplayerMatch&) const = default;
};

// game_name and tag_line may be absent, as in CoPlayer.
struct SynergyEntry {
  std::string puuid;
  std::optional<std::string> game_name;
  std::optional<std::string> tag_line;
  std::int64_t games_with = 0;
  std::int64_t wins_with = 0;
  // The three rates are doubles, unlike the integer counts. synergy_delta is read from the reply
  // and is not worked out here from wr_with and wr_baseline.
  double wr_with = 0;
  double wr_baseline = 0;
  double synergy_delta = 0;

  bool operator==(const SynergyEntry&) const = default;
};

// Whole documents: the reply bodies the back-end client reads and the texts the commands
// return. Defined out of line so the record tables are instantiated once.
Result<std::vector<MatchHistoryEntry>, json::Error> read_match_history_entry_list(
    std::string_view body);
std::string write_match_history_entry_list(const std::vector<MatchHistoryEntry>& value);
Result<std::vector<CoPlayer>, json::Error> read_co_player_list(std::string_view body);
std::string write_co_player_list(const std::vector<CoPlayer>& value);
Result<std::vector<CoplayerMatch>, json::Error> read_coplayer_match_list(std::string_view body);
std::string write_coplayer_match_list(const std::vector<CoplayerMatch>& value);
Result<std::vector<SynergyEntry>, json::Error> read_synergy_entry_list(std::string_view body);
std::string write_synergy_entry_list(const std::vector<SynergyEntry>& value);

}  // namespace pelorin::api

namespace pelorin {

// Keys follow the member order of MatchHistoryEntry: 22 in all, five of them optional.
template <>
struct json::Record<api::MatchHistoryEntry> {
  using T = api::MatchHistoryEntry;
  static constexpr std::string_view name = "MatchHistoryEntry";
  static constexpr auto fields = std::make_tuple(
      json::required("matchId", &T::match_id), json::required("queueId", &T::queue_id),
      json::required("gameCreation", &T::game_creation),
      json::required("gameDuration", &T::game_duration),
      json::required("championId", &T::champion_id),
      json::required("championName", &T::champion_name), json::optional("position", &T::position),
      json::required("win", &T::win), json::required("kills", &T::kills),
      json::required("deaths", &T::deaths), json::required("assists", &T::assists),
      json::required("cs", &T::cs), json::required("goldEarned", &T::gold_earned),
      json::required("totalDamageDealtToChampions", &T::total_damage_dealt_to_champions),
      json::required("visionScore", &T::vision_score), json::required("items", &T::items),
      json::required("summonerSpells", &T::summoner_spells),
      json::optional("primaryStyle", &T::primary_style), json::optional("subStyle", &T::sub_style),
      json::optional("primaryKeystone", &T::primary_keystone),
      json::optional("roleBoundItem", &T::role_bound_item),
      json::required("teamKills", &T::team_kills));
};

template <>
struct json::Record<api::CoPlayer> {
  using T = api::CoPlayer;
  static constexpr std::string_view name = "CoPlayer";
  // Eleven keys, three of them optional: gameName, tagLine and lastCrawledAt.
  static constexpr auto fields = std::make_tuple(
      json::required("puuid", &T::puuid), json::optional("gameName", &T::game_name),
      json::optional("tagLine", &T::tag_line), json::required("totalGames", &T::total_games),
      json::required("gamesWith", &T::games_with), json::required("winsWith", &T::wins_with),
      json::required("gamesVs", &T::games_vs), json::required("winsVs", &T::wins_vs),
      json::required("lastMatchId", &T::last_match_id),
      json::required("lastPlayedAt", &T::last_played_at),
      json::optional("lastCrawledAt", &T::last_crawled_at));
};

template <>
struct json::Record<api::CoplayerMatch> {
  using T = api::CoplayerMatch;
  static constexpr std::string_view name = "CoplayerMatch";
  static constexpr auto fields = std::make_tuple(
      json::required("entry", &T::entry), json::required("playedWith", &T::played_with),
      json::required("otherChampionName", &T::other_champion_name));
};

template <>
struct json::Record<api::SynergyEntry> {
  using T = api::SynergyEntry;
  static constexpr std::string_view name = "SynergyEntry";
  static constexpr auto fields = std::make_tuple(
      json::required("puuid", &T::puuid), json::optional("gameName", &T::game_name),
      json::optional("tagLine", &T::tag_line), json::required("gamesWith", &T::games_with),
      json::required("winsWith", &T::wins_with), json::required("wrWith", &T::wr_with),
      json::required("wrBaseline", &T::wr_baseline),
      json::required("synergyDelta", &T::synergy_delta));
};

}  // namespace pelorin
