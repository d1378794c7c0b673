/*
 * Plain structs mirror the account, summoner and live-game replies. Beside each struct, a
 * json::Record specialisation gives the record's name and a tuple that binds the reply's camelCase
 * keys to members. ActiveGameDto holds vectors of ActiveGameParticipantDto and BannedChampionDto,
 * whose own Record specialisations sit in this file with it. Each key marked optional fills a
 * std::optional member. Every numeric or bool member has an initialiser, so a default-built struct
 * holds zeros and false before any key is read.
 */
#pragma once

// Account, summoner and live-game records as account-v1, summoner-v4 and spectator-v5 send them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/record.hpp"

namespace pelorin::riot {

// Three strings, each bound by the Record below to a key marked required.
struct AccountDto {
  std::string puuid;
  std::string game_name;
  std::string tag_line;
};

// All four keys are required; revision_date is kept as the raw int64 the reply sends, with no unit
// conversion here.
struct SummonerDto {
  std::string puuid;
  std::int64_t profile_icon_id = 0;
  std::int64_t summoner_level = 0;
  std::int64_t revision_date = 0;
};

struct ActiveGameParticipantDto {
  std::string puuid;
  // riotId is the one key of a live-game participant marked optional, so this member is a
  // std::optional string while puuid is a plain one.
  std::optional<std::string> riot_id;
  std::int64_t team_id = 0;
  std::int64_t champion_id = 0;
  std::int64_t spell1_id = 0;
  std::int64_t spell2_id = 0;
  // bot is bound as defaulted rather than required, and starts false.
  bool bot = false;
};

struct BannedChampionDto {
  std::int64_t team_id = 0;
  std::int64_t champion_id = 0;
  std::int64_t pick_turn = 0;
};

struct ActiveGameDto {
  std::int64_t game_id = 0;
  std::string game_mode;
  std::string game_type;
  // This is the one optional number of the live game; gameStartTime and bannedChampions are marked
  // defaulted instead, and start at 0 and empty.
  std::optional<std::int64_t> game_queue_config_id;
  std::int64_t game_start_time = 0;
  std::int64_t game_length = 0;
  std::string platform_id;
  std::int64_t map_id = 0;
  std::vector<ActiveGameParticipantDto> participants;
  std::vector<BannedChampionDto> banned_champions;
};

}  // namespace pelorin::riot

// The keys are the reply's camelCase spellings, not the snake_case member names, so renaming a
// member does not change the key it is read from.
template <>
struct pelorin::json::Record<pelorin::riot::AccountDto> {
  using T = riot::AccountDto;
  static constexpr std::string_view name = "AccountDto";
  static constexpr auto fields =
      std::make_tuple(required("puuid", &T::puuid), required("gameName", &T::game_name),
                      required("tagLine", &T::tag_line));
};

template <>
struct pelorin::json::Record<pelorin::riot::SummonerDto> {
  using T = riot::SummonerDto;
  static constexpr std::string_view name = "SummonerDto";
  static constexpr auto fields = std::make_tuple(
      required("puuid", &T::puuid), required("profileIconId", &T::profile_icon_id),
      required("summonerLevel", &T::summoner_level), required("revisionDate", &T::revision_date));
};

template <>
struct pelorin::json::Record<pelorin::riot::ActiveGameParticipantDto> {
  using T = riot::ActiveGameParticipantDto;
  static constexpr std::string_view name = "ActiveGameParticipantDto";
  static constexpr auto fields =
      std::make_tuple(required("puuid", &T::puuid), optional("riotId", &T::riot_id),
                      required("teamId", &T::team_id), required("championId", &T::champion_id),
                      required("spell1Id", &T::spell1_id), required("spell2Id", &T::spell2_id),
                      defaulted("bot", &T::bot));
};

template <>
struct pelorin::json::Record<pelorin::riot::BannedChampionDto> {
  using T = riot::BannedChampionDto;
  static constexpr std::string_view name = "BannedChampionDto";
  static constexpr auto fields =
      std::make_tuple(required("teamId", &T::team_id), required("championId", &T::champion_id),
                      required("pickTurn", &T::pick_turn));
};

template <>
struct pelorin::json::Record<pelorin::riot::ActiveGameDto> {
  using T = riot::ActiveGameDto;
  static constexpr std::string_view name = "ActiveGameDto";
  // Binds all ten members in the struct's own order; participants is required while
  // bannedChampions is defaulted.
  static constexpr auto fields = std::make_tuple(
      required("gameId", &T::game_id), required("gameMode", &T::game_mode),
      required("gameType", &T::game_type), optional("gameQueueConfigId", &T::game_queue_config_id),
      defaulted("gameStartTime", &T::game_start_time), required("gameLength", &T::game_length),
      required("platformId", &T::platform_id), required("mapId", &T::map_id),
      required("participants", &T::participants),
      defaulted("bannedChampions", &T::banned_champions));
};
