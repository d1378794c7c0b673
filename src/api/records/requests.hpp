/*
 * Declares the request bodies the program sends to the back end, together with their JSON key
 * tables; only writers exist for them, and they are defined in requests.cpp. Each field is
 * registered with json::required. Unlike the reply and profile records, these structs declare no
 * equality operator.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/error.hpp"
#include "json/record.hpp"

namespace pelorin::api {

// Full player sync: the identity text plus summoner level and profile icon id, which
// IdentitySyncRequest leaves out.
struct PlayerSyncRequest {
  std::string puuid;
  std::string game_name;
  std::string tag_line;
  std::string region;
  std::int64_t summoner_level = 0;
  std::int64_t profile_icon_id = 0;
};

// The four identity strings of PlayerSyncRequest, without the numeric account fields.
struct IdentitySyncRequest {
  std::string puuid;
  std::string game_name;
  std::string tag_line;
  std::string region;
};

// Source and target ids of a merge, whose reply is read as MergeResponse.
struct MergeRequest {
  std::string from_puuid;
  std::string to_puuid;
};

// Name, tag and current id sent for a consolidation; the reply is read as ConsolidateResponse.
struct ConsolidateRequest {
  std::string game_name;
  std::string tag_line;
  std::string current_puuid;
};

// The ids to test; the reply's Response::existing lists the ones the back end holds.
struct ExistsBatchRequest {
  std::vector<std::string> match_ids;
};

// Whole documents: the reply bodies the back-end client reads and the texts the commands
// return. Defined out of line so the record tables are instantiated once.
std::string write_player_sync_request(const PlayerSyncRequest& value);
std::string write_identity_sync_request(const IdentitySyncRequest& value);
std::string write_merge_request(const MergeRequest& value);
std::string write_consolidate_request(const ConsolidateRequest& value);
std::string write_exists_batch_request(const ExistsBatchRequest& value);

}  // namespace pelorin::api

namespace pelorin {

template <>
struct json::Record<api::PlayerSyncRequest> {
  using T = api::PlayerSyncRequest;
  static constexpr std::string_view name = "PlayerSyncRequest";
  // Six keys, one per member, all required.
  static constexpr auto fields =
      std::make_tuple(json::required("puuid", &T::puuid), json::required("gameName", &T::game_name),
                      json::required("tagLine", &T::tag_line), json::required("region", &T::region),
                      json::required("summonerLevel", &T::summoner_level),
                      json::required("profileIconId", &T::profile_icon_id));
};

template <>
struct json::Record<api::IdentitySyncRequest> {
  using T = api::IdentitySyncRequest;
  static constexpr std::string_view name = "IdentitySyncRequest";
  static constexpr auto fields = std::make_tuple(
      json::required("puuid", &T::puuid), json::required("gameName", &T::game_name),
      json::required("tagLine", &T::tag_line), json::required("region", &T::region));
};

template <>
struct json::Record<api::MergeRequest> {
  using T = api::MergeRequest;
  static constexpr std::string_view name = "MergeRequest";
  // The direction of the merge rests on these two pairings; swapping the member pointers would
  // send from_puuid under toPuuid.
  static constexpr auto fields = std::make_tuple(json::required("fromPuuid", &T::from_puuid),
                                                 json::required("toPuuid", &T::to_puuid));
};

template <>
struct json::Record<api::ConsolidateRequest> {
  using T = api::ConsolidateRequest;
  static constexpr std::string_view name = "ConsolidateRequest";
  static constexpr auto fields = std::make_tuple(json::required("gameName", &T::game_name),
                                                 json::required("tagLine", &T::tag_line),
                                                 json::required("currentPuuid", &T::current_puuid));
};

template <>
struct json::Record<api::ExistsBatchRequest> {
  using T = api::ExistsBatchRequest;
  static constexpr std::string_view name = "ExistsBatchRequest";
  static constexpr auto fields = std::make_tuple(json::required("matchIds", &T::match_ids));
};

}  // namespace pelorin
