#pragma once

// One match as match-v5 sends it; the participants are in participant.hpp.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "riot/records/participant.hpp"

namespace pelorin::riot {

struct ObjectiveStatDto {
  bool first = false;
  std::int64_t kills = 0;
};

struct ObjectivesDto {
  ObjectiveStatDto champion;
  ObjectiveStatDto tower;
  ObjectiveStatDto inhibitor;
  ObjectiveStatDto dragon;
  ObjectiveStatDto baron;
  ObjectiveStatDto rift_herald;
  ObjectiveStatDto horde;
  ObjectiveStatDto atakhan;
};

struct BanDto {
  std::int64_t champion_id = 0;
  std::int64_t pick_turn = 0;
};

struct TeamDto {
  std::int64_t team_id = 0;
  bool win = false;
  std::vector<BanDto> bans;
  ObjectivesDto objectives;
};

struct MetadataDto {
  std::string match_id;
  std::vector<std::string> participants;
};

struct InfoDto {
  std::int64_t game_creation = 0;
  std::int64_t game_duration = 0;
  std::optional<std::string> game_version;
  std::int64_t queue_id = 0;
  std::optional<std::string> platform_id;
  std::vector<ParticipantDto> participants;
  std::vector<TeamDto> teams;
};

struct MatchDto {
  MetadataDto metadata;
  InfoDto info;
};

}  // namespace pelorin::riot
