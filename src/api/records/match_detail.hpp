/*
 * Defines the match-detail reply. A MatchDetail holds the match header and its teams, and each
 * TeamDetail carries its participants' lines, its objectives and its bans from the shared match
 * parts. The json::Record tables bind every key as required except gameVersion.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "api/records/match_parts.hpp"
#include "api/records/participant_detail.hpp"
#include "core/result.hpp"
#include "json/error.hpp"
#include "json/record.hpp"

namespace pelorin::api {

// participants is read from the nested array under "participants", one ParticipantDetail per
// element, in the order sent.
struct TeamDetail {
  std::int64_t team_id = 0;
  bool win = false;
  std::vector<ParticipantDetail> participants;
  TeamObjectives objectives;
  std::vector<TeamBan> bans;

  bool operator==(const TeamDetail&) const = default;
};

struct MatchDetail {
  std::string match_id;
  std::int64_t queue_id = 0;
  std::int64_t game_creation = 0;
  std::int64_t game_duration = 0;
  // The only optional key of the match header.
  std::optional<std::string> game_version;
  std::vector<TeamDetail> teams;

  bool operator==(const MatchDetail&) const = default;
};

// Whole documents: the reply bodies the back-end client reads and the texts the commands
// return. Defined out of line so the record tables are instantiated once.
Result<MatchDetail, json::Error> read_match_detail(std::string_view body);
std::string write_match_detail(const MatchDetail& value);

}  // namespace pelorin::api

namespace pelorin {

template <>
struct json::Record<api::TeamDetail> {
  using T = api::TeamDetail;
  static constexpr std::string_view name = "TeamDetail";
  static constexpr auto fields = std::make_tuple(
      json::required("teamId", &T::team_id), json::required("win", &T::win),
      json::required("participants", &T::participants),
      json::required("objectives", &T::objectives), json::required("bans", &T::bans));
};

template <>
struct json::Record<api::MatchDetail> {
  using T = api::MatchDetail;
  static constexpr std::string_view name = "MatchDetail";
  static constexpr auto fields = std::make_tuple(
      json::required("matchId", &T::match_id), json::required("queueId", &T::queue_id),
      json::required("gameCreation", &T::game_creation),
      json::required("gameDuration", &T::game_duration),
      json::optional("gameVersion", &T::game_version), json::required("teams", &T::teams));
};

}  // namespace pelorin
