/*
 * MatchTimeline gathers three views of a match: per-player item and skill events, a flat list of
 * TimelineEvent, and frames that hold one ParticipantFrame per player at each timestamp. Players
 * are linked across these views by puuid strings, not by index. Each struct defaults operator==
 * member by member, so two timelines compare equal only when every vector matches in size and
 * order. The Record specialisations bind camelCase keys as required or optional only; none is
 * defaulted.
 */
#pragma once

// The summary of one match timeline that the match page draws. Built by summarise_timeline and
// only ever written, never read back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/record.hpp"

namespace pelorin::riot {

// kind is a plain string, so nothing here holds it to the four words listed.
struct ItemEvent {
  std::string kind;  // "PURCHASE", "SOLD", "DESTROYED" or "UNDO"
  std::int64_t timestamp_ms = 0;
  std::int64_t item_id = 0;
  std::optional<std::int64_t> before_id;  // set on "UNDO" only
  // The defaulted comparison checks all four members, so two purchases of one item at the same
  // instant compare equal.
  bool operator==(const ItemEvent&) const = default;
};

struct SkillEvent {
  std::int64_t timestamp_ms = 0;
  // Each skill event keeps the champion level next to the slot, alongside its own timestamp.
  std::int64_t skill_slot = 0;
  std::int64_t champion_level = 0;
  bool operator==(const SkillEvent&) const = default;
};

// A player's item and skill events are kept in two separate lists, not merged by time.
struct ParticipantTimeline {
  std::string puuid;
  std::vector<ItemEvent> item_events;
  std::vector<SkillEvent> skill_levels;
  bool operator==(const ParticipantTimeline&) const = default;
};

// One shape serves every event kind. Only kind, timestamp_ms and assist_puuids are bound as
// required; the other fourteen members are std::optional.
struct TimelineEvent {
  std::string kind;
  std::int64_t timestamp_ms = 0;
  std::optional<std::string> killer_puuid;
  std::optional<std::string> victim_puuid;
  // Required like kind, so an event with no assists holds an empty list here rather than an absent
  // one.
  std::vector<std::string> assist_puuids;
  // The position is optional on an event, while ParticipantFrame holds it as required plain int64
  // members.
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

// One player at one frame; every member is required, and players are matched to the other views by
// puuid.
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

// A frame's timestamp_ms is in milliseconds like every other timestamp in this file, and the frame
// holds its players as a list.
struct TimelineFrame {
  std::int64_t timestamp_ms = 0;
  std::vector<ParticipantFrame> participants;
  bool operator==(const TimelineFrame&) const = default;
};

// frame_interval_ms starts at 60000, that is 60 s, and game_duration_ms starts at 0; both are
// millisecond counts.
struct MatchTimeline {
  std::int64_t frame_interval_ms = 60000;
  std::int64_t game_duration_ms = 0;
  std::vector<ParticipantTimeline> participants;
  std::vector<TimelineEvent> events;
  std::vector<TimelineFrame> frames;
  bool operator==(const MatchTimeline&) const = default;
};

}  // namespace pelorin::riot

// beforeId is the one optional key of an item event.
template <>
struct pelorin::json::Record<pelorin::riot::ItemEvent> {
  using T = riot::ItemEvent;
  static constexpr std::string_view name = "ItemEvent";
  static constexpr auto fields =
      std::make_tuple(required("kind", &T::kind), required("timestampMs", &T::timestamp_ms),
                      required("itemId", &T::item_id), optional("beforeId", &T::before_id));
};

template <>
struct pelorin::json::Record<pelorin::riot::SkillEvent> {
  using T = riot::SkillEvent;
  static constexpr std::string_view name = "SkillEvent";
  static constexpr auto fields = std::make_tuple(required("timestampMs", &T::timestamp_ms),
                                                 required("skillSlot", &T::skill_slot),
                                                 required("championLevel", &T::champion_level));
};

template <>
struct pelorin::json::Record<pelorin::riot::ParticipantTimeline> {
  using T = riot::ParticipantTimeline;
  static constexpr std::string_view name = "ParticipantTimeline";
  static constexpr auto fields =
      std::make_tuple(required("puuid", &T::puuid), required("itemEvents", &T::item_events),
                      required("skillLevels", &T::skill_levels));
};

// All seventeen members are bound; only kind, timestampMs and assistPuuids are required.
template <>
struct pelorin::json::Record<pelorin::riot::TimelineEvent> {
  using T = riot::TimelineEvent;
  static constexpr std::string_view name = "TimelineEvent";
  static constexpr auto fields = std::make_tuple(
      required("kind", &T::kind), required("timestampMs", &T::timestamp_ms),
      optional("killerPuuid", &T::killer_puuid), optional("victimPuuid", &T::victim_puuid),
      required("assistPuuids", &T::assist_puuids), optional("positionX", &T::position_x),
      optional("positionY", &T::position_y), optional("bounty", &T::bounty),
      optional("buildingType", &T::building_type), optional("towerType", &T::tower_type),
      optional("laneType", &T::lane_type), optional("teamId", &T::team_id),
      optional("monsterType", &T::monster_type), optional("monsterSubType", &T::monster_sub_type),
      optional("killerTeamId", &T::killer_team_id), optional("killType", &T::kill_type),
      optional("multiKillLength", &T::multi_kill_length));
};

template <>
struct pelorin::json::Record<pelorin::riot::ParticipantFrame> {
  using T = riot::ParticipantFrame;
  static constexpr std::string_view name = "ParticipantFrame";
  static constexpr auto fields = std::make_tuple(
      required("puuid", &T::puuid), required("totalGold", &T::total_gold), required("xp", &T::xp),
      required("level", &T::level), required("minionsKilled", &T::minions_killed),
      required("jungleMinionsKilled", &T::jungle_minions_killed),
      required("totalDamageDoneToChampions", &T::total_damage_done_to_champions),
      required("totalDamageTaken", &T::total_damage_taken), required("positionX", &T::position_x),
      required("positionY", &T::position_y));
};

template <>
struct pelorin::json::Record<pelorin::riot::TimelineFrame> {
  using T = riot::TimelineFrame;
  static constexpr std::string_view name = "TimelineFrame";
  static constexpr auto fields = std::make_tuple(required("timestampMs", &T::timestamp_ms),
                                                 required("participants", &T::participants));
};

// frameIntervalMs is required like the rest, so the 60000 initialiser only shows in a
// MatchTimeline whose builder never sets it.
template <>
struct pelorin::json::Record<pelorin::riot::MatchTimeline> {
  using T = riot::MatchTimeline;
  static constexpr std::string_view name = "MatchTimeline";
  static constexpr auto fields = std::make_tuple(
      required("frameIntervalMs", &T::frame_interval_ms),
      required("gameDurationMs", &T::game_duration_ms), required("participants", &T::participants),
      required("events", &T::events), required("frames", &T::frames));
};
