/*
 * A match reply nests as MatchDto holding MetadataDto and InfoDto. InfoDto holds the
 * ParticipantDto list from participant.hpp and a TeamDto list, and each TeamDto holds its bans and
 * one ObjectivesDto of eight ObjectiveStatDto counters. Each struct has a json::Record
 * specialisation that names it and binds the reply's camelCase keys to members as required,
 * optional or defaulted. Only game_version and platform_id in InfoDto are optional, and both are
 * std::optional strings.
 */
#pragma once

// One match as match-v5 sends it; the participants are in participant.hpp.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/record.hpp"
#include "riot/records/participant.hpp"

namespace pelorin::riot {

// One flag-and-count pair, shared by every objective kind; both keys are marked defaulted, and the
// members start at false and 0.
struct ObjectiveStatDto {
  bool first = false;
  std::int64_t kills = 0;
};

// Eight objective kinds, all of the same ObjectiveStatDto shape; only rift_herald has a key,
// riftHerald, that differs from its member name by more than case.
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

// Unlike BannedChampionDto in account.hpp, a ban here carries no team id: the team is the TeamDto
// that holds it.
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

// participants here is a list of plain strings, while InfoDto's participants is a list of full
// ParticipantDto records.
struct MetadataDto {
  std::string match_id;
  std::vector<std::string> participants;
};

// game_creation and game_duration are raw int64 values; nothing here sets or converts their unit.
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

// Every binding of an objective stat is defaulted; none is required.
template <>
struct pelorin::json::Record<pelorin::riot::ObjectiveStatDto> {
  using T = riot::ObjectiveStatDto;
  static constexpr std::string_view name = "ObjectiveStatDto";
  static constexpr auto fields =
      std::make_tuple(defaulted("first", &T::first), defaulted("kills", &T::kills));
};

template <>
struct pelorin::json::Record<pelorin::riot::ObjectivesDto> {
  using T = riot::ObjectivesDto;
  static constexpr std::string_view name = "ObjectivesDto";
  static constexpr auto fields =
      std::make_tuple(defaulted("champion", &T::champion), defaulted("tower", &T::tower),
                      defaulted("inhibitor", &T::inhibitor), defaulted("dragon", &T::dragon),
                      defaulted("baron", &T::baron), defaulted("riftHerald", &T::rift_herald),
                      defaulted("horde", &T::horde), defaulted("atakhan", &T::atakhan));
};

template <>
struct pelorin::json::Record<pelorin::riot::BanDto> {
  using T = riot::BanDto;
  static constexpr std::string_view name = "BanDto";
  static constexpr auto fields =
      std::make_tuple(required("championId", &T::champion_id), required("pickTurn", &T::pick_turn));
};

// teamId and win are required; bans and objectives are defaulted, and start empty and all zero.
template <>
struct pelorin::json::Record<pelorin::riot::TeamDto> {
  using T = riot::TeamDto;
  static constexpr std::string_view name = "TeamDto";
  static constexpr auto fields =
      std::make_tuple(required("teamId", &T::team_id), required("win", &T::win),
                      defaulted("bans", &T::bans), defaulted("objectives", &T::objectives));
};

template <>
struct pelorin::json::Record<pelorin::riot::MetadataDto> {
  using T = riot::MetadataDto;
  static constexpr std::string_view name = "MetadataDto";
  static constexpr auto fields = std::make_tuple(required("matchId", &T::match_id),
                                                 required("participants", &T::participants));
};

// participants is required but teams is defaulted, so an InfoDto may hold players with an empty
// team list.
template <>
struct pelorin::json::Record<pelorin::riot::InfoDto> {
  using T = riot::InfoDto;
  static constexpr std::string_view name = "InfoDto";
  static constexpr auto fields = std::make_tuple(
      required("gameCreation", &T::game_creation), required("gameDuration", &T::game_duration),
      optional("gameVersion", &T::game_version), required("queueId", &T::queue_id),
      optional("platformId", &T::platform_id), required("participants", &T::participants),
      defaulted("teams", &T::teams));
};

// The top record: both halves are required.
template <>
struct pelorin::json::Record<pelorin::riot::MatchDto> {
  using T = riot::MatchDto;
  static constexpr std::string_view name = "MatchDto";
  static constexpr auto fields =
      std::make_tuple(required("metadata", &T::metadata), required("info", &T::info));
};
