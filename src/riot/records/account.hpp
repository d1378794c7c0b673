#pragma once

// Account, summoner and live-game records as account-v1, summoner-v4 and spectator-v5 send them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::riot {

struct AccountDto {
  std::string puuid;
  std::string game_name;
  std::string tag_line;
};

struct SummonerDto {
  std::string puuid;
  std::int64_t profile_icon_id = 0;
  std::int64_t summoner_level = 0;
  std::int64_t revision_date = 0;
};

struct ActiveGameParticipantDto {
  std::string puuid;
  std::optional<std::string> riot_id;
  std::int64_t team_id = 0;
  std::int64_t champion_id = 0;
  std::int64_t spell1_id = 0;
  std::int64_t spell2_id = 0;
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
  std::optional<std::int64_t> game_queue_config_id;
  std::int64_t game_start_time = 0;
  std::int64_t game_length = 0;
  std::string platform_id;
  std::int64_t map_id = 0;
  std::vector<ActiveGameParticipantDto> participants;
  std::vector<BannedChampionDto> banned_champions;
};

}  // namespace pelorin::riot
