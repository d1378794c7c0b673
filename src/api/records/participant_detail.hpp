/*
 * Defines the per-player line of a match-detail reply and its JSON table. ParticipantDetail reuses
 * CompleteRunes and PingCounts from the shared match parts and otherwise holds flat integers,
 * flags, ids and a few optional strings. Eleven keys are bound with json::optional and may be
 * absent; the rest are required, including the nested pings object.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "api/records/match_parts.hpp"
#include "json/record.hpp"

namespace pelorin::api {

// One player's line of a match as the back-end reports it (60 keys).
struct ParticipantDetail {
  std::string puuid;
  // Optional, as is tag_line, while puuid is required.
  std::optional<std::string> game_name;
  std::optional<std::string> tag_line;
  std::int64_t team_id = 0;
  bool win = false;
  std::int64_t champion_id = 0;
  std::string champion_name;
  std::optional<std::string> position;
  std::int64_t kills = 0;
  std::int64_t deaths = 0;
  std::int64_t assists = 0;
  std::int64_t gold_earned = 0;
  std::int64_t total_damage_dealt_to_champions = 0;
  std::int64_t total_minions_killed = 0;
  std::int64_t neutral_minions_killed = 0;
  std::int64_t vision_score = 0;
  std::int64_t wards_placed = 0;
  // A list rather than fixed slots; on upload, to_sync_participant builds its list from seven item
  // fields.
  std::vector<std::int64_t> items;
  // One list here, whereas the upload sends summoner1_id and summoner2_id separately.
  std::vector<std::int64_t> summoner_spells;
  std::optional<std::int64_t> primary_style;
  std::optional<std::int64_t> sub_style;
  std::optional<std::int64_t> primary_keystone;
  std::optional<std::int64_t> role_bound_item;
  std::int64_t champ_level = 0;
  std::int64_t double_kills = 0;
  std::int64_t triple_kills = 0;
  std::int64_t quadra_kills = 0;
  std::int64_t penta_kills = 0;
  bool first_blood_kill = false;
  bool first_tower_kill = false;
  std::int64_t total_damage_taken = 0;
  std::int64_t damage_self_mitigated = 0;
  std::int64_t damage_dealt_to_objectives = 0;
  std::int64_t damage_dealt_to_turrets = 0;
  std::int64_t physical_damage_to_champions = 0;
  std::int64_t magic_damage_to_champions = 0;
  std::int64_t true_damage_to_champions = 0;
  // Its JSON key is timeCCingOthers, with both C letters capitalised, which is not a plain
  // camel-casing of the member name.
  std::int64_t time_ccing_others = 0;
  // On upload, to_sync_participant fills the field of this name from Riot's detector_wards_placed.
  std::int64_t control_wards_placed = 0;
  std::int64_t wards_killed = 0;
  std::int64_t gold_spent = 0;
  std::int64_t largest_killing_spree = 0;
  std::int64_t largest_multi_kill = 0;
  std::int64_t largest_critical_strike = 0;
  std::int64_t total_heals_on_teammates = 0;
  std::int64_t total_damage_shielded_on_teammates = 0;
  // team_kills, tier, division and league_points are not among the keys to_sync_participant sets
  // on upload.
  std::int64_t team_kills = 0;
  std::int64_t champion_transform = 0;
  std::int64_t profile_icon = 0;
  // Each of the ranked keys tier, division and league_points may be missing.
  std::optional<std::string> tier;
  std::optional<std::string> division;
  std::optional<std::int64_t> league_points;
  // Optional; the upload sends a page only when the player's Riot page had two styles.
  std::optional<CompleteRunes> runes;
  std::int64_t spell1_casts = 0;
  std::int64_t spell2_casts = 0;
  std::int64_t spell3_casts = 0;
  std::int64_t spell4_casts = 0;
  std::int64_t summoner1_casts = 0;
  std::int64_t summoner2_casts = 0;
  // Required nested object, and all fourteen counters inside it must be present too.
  PingCounts pings;

  bool operator==(const ParticipantDetail&) const = default;
};

}  // namespace pelorin::api

namespace pelorin {

// Keys follow member order. physicalDamageToChampions and the other split damage keys drop the
// "dealt" that Riot's own field names carry.
template <>
struct json::Record<api::ParticipantDetail> {
  using T = api::ParticipantDetail;
  static constexpr std::string_view name = "ParticipantDetail";
  static constexpr auto fields = std::make_tuple(
      json::required("puuid", &T::puuid), json::optional("gameName", &T::game_name),
      json::optional("tagLine", &T::tag_line), json::required("teamId", &T::team_id),
      json::required("win", &T::win), json::required("championId", &T::champion_id),
      json::required("championName", &T::champion_name), json::optional("position", &T::position),
      json::required("kills", &T::kills), json::required("deaths", &T::deaths),
      json::required("assists", &T::assists), json::required("goldEarned", &T::gold_earned),
      json::required("totalDamageDealtToChampions", &T::total_damage_dealt_to_champions),
      json::required("totalMinionsKilled", &T::total_minions_killed),
      json::required("neutralMinionsKilled", &T::neutral_minions_killed),
      json::required("visionScore", &T::vision_score),
      json::required("wardsPlaced", &T::wards_placed), json::required("items", &T::items),
      json::required("summonerSpells", &T::summoner_spells),
      json::optional("primaryStyle", &T::primary_style), json::optional("subStyle", &T::sub_style),
      json::optional("primaryKeystone", &T::primary_keystone),
      json::optional("roleBoundItem", &T::role_bound_item),
      json::required("champLevel", &T::champ_level),
      json::required("doubleKills", &T::double_kills),
      json::required("tripleKills", &T::triple_kills),
      json::required("quadraKills", &T::quadra_kills),
      json::required("pentaKills", &T::penta_kills),
      json::required("firstBloodKill", &T::first_blood_kill),
      json::required("firstTowerKill", &T::first_tower_kill),
      json::required("totalDamageTaken", &T::total_damage_taken),
      json::required("damageSelfMitigated", &T::damage_self_mitigated),
      json::required("damageDealtToObjectives", &T::damage_dealt_to_objectives),
      json::required("damageDealtToTurrets", &T::damage_dealt_to_turrets),
      json::required("physicalDamageToChampions", &T::physical_damage_to_champions),
      json::required("magicDamageToChampions", &T::magic_damage_to_champions),
      json::required("trueDamageToChampions", &T::true_damage_to_champions),
      json::required("timeCCingOthers", &T::time_ccing_others),
      json::required("controlWardsPlaced", &T::control_wards_placed),
      json::required("wardsKilled", &T::wards_killed), json::required("goldSpent", &T::gold_spent),
      json::required("largestKillingSpree", &T::largest_killing_spree),
      json::required("largestMultiKill", &T::largest_multi_kill),
      json::required("largestCriticalStrike", &T::largest_critical_strike),
      json::required("totalHealsOnTeammates", &T::total_heals_on_teammates),
      json::required("totalDamageShieldedOnTeammates", &T::total_damage_shielded_on_teammates),
      json::required("teamKills", &T::team_kills),
      json::required("championTransform", &T::champion_transform),
      json::required("profileIcon", &T::profile_icon), json::optional("tier", &T::tier),
      json::optional("division", &T::division), json::optional("leaguePoints", &T::league_points),
      json::optional("runes", &T::runes), json::required("spell1Casts", &T::spell1_casts),
      json::required("spell2Casts", &T::spell2_casts),
      json::required("spell3Casts", &T::spell3_casts),
      json::required("spell4Casts", &T::spell4_casts),
      json::required("summoner1Casts", &T::summoner1_casts),
      json::required("summoner2Casts", &T::summoner2_casts), json::required("pings", &T::pings));
};

}  // namespace pelorin
