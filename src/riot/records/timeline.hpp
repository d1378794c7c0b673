#pragma once

// The summary of one match timeline that the match page draws. Built by summarise_timeline and
// only ever written, never read back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::riot {

struct ItemEvent {
  std::string kind;  // "PURCHASE", "SOLD", "DESTROYED" or "UNDO"
  std::int64_t timestamp_ms = 0;
  std::int64_t item_id = 0;
  std::optional<std::int64_t> before_id;  // set on "UNDO" only
  bool operator==(const ItemEvent&) const = default;
};

struct SkillEvent {
  std::int64_t timestamp_ms = 0;
  std::int64_t skill_slot = 0;
  std::int64_t champion_level = 0;
  bool operator==(const SkillEvent&) const = default;
};

struct ParticipantTimeline {
  std::string puuid;
  std::vector<ItemEvent> item_events;
  std::vector<SkillEvent> skill_levels;
  bool operator==(const ParticipantTimeline&) const = default;
};

struct TimelineEvent {
  std::string kind;
  std::int64_t timestamp_ms = 0;
  std::optional<std::string> killer_puuid;
  std::optional<std::string> victim_puuid;
  std::vector<std::string> assist_puuids;
  std::optional<std::int64_t> position_x;
  std::optional<std::int64_t> position_y;
  std::optional<std::int64_t> bounty;
  std::optional<std::string> building_type;
  std::optional<std::string> tower_type;
  std::optional<std::string> lane_type;
  std::optional<std::int64_t> team_id;
  std::optional<std::string> monster_type;
  std::optional<std::string> monster_sub_type;
  std::optional<std::int64_t> killer_team_id;
  std::optional<std::string> kill_type;
  std::optional<std::int64_t> multi_kill_length;
  bool operator==(const TimelineEvent&) const = default;
};

struct ParticipantFrame {
  std::string puuid;
  std::int64_t total_gold = 0;
  std::int64_t xp = 0;
  std::int64_t level = 0;
  std::int64_t minions_killed = 0;
  std::int64_t jungle_minions_killed = 0;
  std::int64_t total_damage_done_to_champions = 0;
  std::int64_t total_damage_taken = 0;
  std::int64_t position_x = 0;
  std::int64_t position_y = 0;
  bool operator==(const ParticipantFrame&) const = default;
};

struct TimelineFrame {
  std::int64_t timestamp_ms = 0;
  std::vector<ParticipantFrame> participants;
  bool operator==(const TimelineFrame&) const = default;
};

struct MatchTimeline {
  std::int64_t frame_interval_ms = 60000;
  std::int64_t game_duration_ms = 0;
  std::vector<ParticipantTimeline> participants;
  std::vector<TimelineEvent> events;
  std::vector<TimelineFrame> frames;
  bool operator==(const MatchTimeline&) const = default;
};

}  // namespace pelorin::riot
