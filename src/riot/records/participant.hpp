/*
 * One struct holds a single player's results in a match, and its json::Record specialisation binds
 * each member to its camelCase key, following the struct's member order. The bindings fall into
 * two runs. Up to perks, every key is required except the name, the tag line and the position,
 * which are optional. From champLevel to the end, every key is defaulted, and roleBoundItem sits
 * between the two runs as optional_tail. The only nested record is PerksDto from runes.hpp, held
 * in a std::optional. Every counter is a std::int64_t starting at 0, and the two first-kill flags
 * start false.
 */
#pragma once

// One player's entry in a match-v5 match: the 73 keys the program keeps, in the reply's own names.

#include <cstdint>
#include <optional>
#include <string>

#include "json/record.hpp"
#include "riot/records/runes.hpp"

namespace pelorin::riot {

struct ParticipantDto {
  std::string puuid;
  // Both parts of the player's name are separate std::optional strings; nothing here joins them
  // into one id.
  std::optional<std::string> riot_id_game_name;
  std::optional<std::string> riot_id_tagline;
  std::int64_t team_id = 0;
  std::int64_t champion_id = 0;
  std::string champion_name;
  // team_position is optional, while team_id and champion_id beside it are required.
  std::optional<std::string> team_position;
  bool win = false;
  std::int64_t kills = 0;
  std::int64_t deaths = 0;
  std::int64_t assists = 0;
  std::int64_t gold_earned = 0;
  std::int64_t total_damage_dealt_to_champions = 0;
  // Lane and jungle minion counts are kept as two members; no member holds their sum.
  std::int64_t total_minions_killed = 0;
  std::int64_t neutral_minions_killed = 0;
  std::int64_t vision_score = 0;
  std::int64_t wards_placed = 0;
  // Seven item slots, item0 to item6, each kept as the plain int64 the reply sends; nothing here
  // checks the ids.
  std::int64_t item0 = 0;
  std::int64_t item1 = 0;
  std::int64_t item2 = 0;
  std::int64_t item3 = 0;
  std::int64_t item4 = 0;
  std::int64_t item5 = 0;
  std::int64_t item6 = 0;
  std::int64_t summoner1_id = 0;
  std::int64_t summoner2_id = 0;
  // This is the one nested record of a participant, and its Record comes from runes.hpp, included
  // above.
  std::optional<PerksDto> perks;
  // roleBoundItem is the only key in this record marked optional_tail; PerksDto's statPerks uses
  // the same kind.
  std::optional<std::int64_t> role_bound_item;
  // From here to the last member, every binding is defaulted; each member starts at 0 or false.
  std::int64_t champ_level = 0;
  std::int64_t double_kills = 0;
  std::int64_t triple_kills = 0;
  std::int64_t quadra_kills = 0;
  std::int64_t penta_kills = 0;
  // The two first-kill flags are the only bools in the defaulted run.
  bool first_blood_kill = false;
  bool first_tower_kill = false;
  std::int64_t total_damage_taken = 0;
  std::int64_t damage_self_mitigated = 0;
  std::int64_t damage_dealt_to_objectives = 0;
  std::int64_t damage_dealt_to_turrets = 0;
  // The three damage types are kept beside total_damage_dealt_to_champions; nothing here checks
  // that they add up to it.
  std::int64_t physical_damage_dealt_to_champions = 0;
  std::int64_t magic_damage_dealt_to_champions = 0;
  std::int64_t true_damage_dealt_to_champions = 0;
  // time_ccing_others is bound to the key timeCCingOthers, whose doubled capital does not follow
  // the member name's plain camelCase form.
  std::int64_t time_ccing_others = 0;
  std::int64_t detector_wards_placed = 0;
  std::int64_t wards_killed = 0;
  std::int64_t gold_spent = 0;
  std::int64_t largest_killing_spree = 0;
  std::int64_t largest_multi_kill = 0;
  std::int64_t largest_critical_strike = 0;
  std::int64_t total_heals_on_teammates = 0;
  std::int64_t total_damage_shielded_on_teammates = 0;
  std::int64_t champion_transform = 0;
  std::int64_t profile_icon = 0;
  // Four spell-cast counters and two summoner-cast counters, one member per slot.
  std::int64_t spell1_casts = 0;
  std::int64_t spell2_casts = 0;
  std::int64_t spell3_casts = 0;
  std::int64_t spell4_casts = 0;
  std::int64_t summoner1_casts = 0;
  std::int64_t summoner2_casts = 0;
  // Fourteen ping counters follow, one member per ping kind, each bound to its own key.
  std::int64_t all_in_pings = 0;
  std::int64_t assist_me_pings = 0;
  std::int64_t basic_pings = 0;
  std::int64_t command_pings = 0;
  std::int64_t danger_pings = 0;
  std::int64_t enemy_missing_pings = 0;
  std::int64_t enemy_vision_pings = 0;
  std::int64_t get_back_pings = 0;
  std::int64_t hold_pings = 0;
  std::int64_t need_vision_pings = 0;
  std::int64_t on_my_way_pings = 0;
  std::int64_t push_pings = 0;
  std::int64_t retreat_pings = 0;
  std::int64_t vision_cleared_pings = 0;
};

}  // namespace pelorin::riot

// A member gets no key unless a binding here names it, so a new member needs a binding added to
// this tuple as well as to the struct.
template <>
struct pelorin::json::Record<pelorin::riot::ParticipantDto> {
  using T = riot::ParticipantDto;
  static constexpr std::string_view name = "ParticipantDto";
  static constexpr auto fields = std::make_tuple(
      required("puuid", &T::puuid), optional("riotIdGameName", &T::riot_id_game_name),
      optional("riotIdTagline", &T::riot_id_tagline), required("teamId", &T::team_id),
      required("championId", &T::champion_id), required("championName", &T::champion_name),
      optional("teamPosition", &T::team_position), required("win", &T::win),
      required("kills", &T::kills), required("deaths", &T::deaths),
      required("assists", &T::assists), required("goldEarned", &T::gold_earned),
      required("totalDamageDealtToChampions", &T::total_damage_dealt_to_champions),
      required("totalMinionsKilled", &T::total_minions_killed),
      required("neutralMinionsKilled", &T::neutral_minions_killed),
      required("visionScore", &T::vision_score), required("wardsPlaced", &T::wards_placed),
      required("item0", &T::item0), required("item1", &T::item1), required("item2", &T::item2),
      required("item3", &T::item3), required("item4", &T::item4), required("item5", &T::item5),
      required("item6", &T::item6), required("summoner1Id", &T::summoner1_id),
      required("summoner2Id", &T::summoner2_id), optional("perks", &T::perks),
      optional_tail("roleBoundItem", &T::role_bound_item), defaulted("champLevel", &T::champ_level),
      defaulted("doubleKills", &T::double_kills), defaulted("tripleKills", &T::triple_kills),
      defaulted("quadraKills", &T::quadra_kills), defaulted("pentaKills", &T::penta_kills),
      defaulted("firstBloodKill", &T::first_blood_kill),
      defaulted("firstTowerKill", &T::first_tower_kill),
      defaulted("totalDamageTaken", &T::total_damage_taken),
      defaulted("damageSelfMitigated", &T::damage_self_mitigated),
      defaulted("damageDealtToObjectives", &T::damage_dealt_to_objectives),
      defaulted("damageDealtToTurrets", &T::damage_dealt_to_turrets),
      defaulted("physicalDamageDealtToChampions", &T::physical_damage_dealt_to_champions),
      defaulted("magicDamageDealtToChampions", &T::magic_damage_dealt_to_champions),
      defaulted("trueDamageDealtToChampions", &T::true_damage_dealt_to_champions),
      defaulted("timeCCingOthers", &T::time_ccing_others),
      defaulted("detectorWardsPlaced", &T::detector_wards_placed),
      defaulted("wardsKilled", &T::wards_killed), defaulted("goldSpent", &T::gold_spent),
      defaulted("largestKillingSpree", &T::largest_killing_spree),
      defaulted("largestMultiKill", &T::largest_multi_kill),
      defaulted("largestCriticalStrike", &T::largest_critical_strike),
      defaulted("totalHealsOnTeammates", &T::total_heals_on_teammates),
      defaulted("totalDamageShieldedOnTeammates", &T::total_damage_shielded_on_teammates),
      defaulted("championTransform", &T::champion_transform),
      defaulted("profileIcon", &T::profile_icon), defaulted("spell1Casts", &T::spell1_casts),
      defaulted("spell2Casts", &T::spell2_casts), defaulted("spell3Casts", &T::spell3_casts),
      defaulted("spell4Casts", &T::spell4_casts), defaulted("summoner1Casts", &T::summoner1_casts),
      defaulted("summoner2Casts", &T::summoner2_casts), defaulted("allInPings", &T::all_in_pings),
      defaulted("assistMePings", &T::assist_me_pings), defaulted("basicPings", &T::basic_pings),
      defaulted("commandPings", &T::command_pings), defaulted("dangerPings", &T::danger_pings),
      defaulted("enemyMissingPings", &T::enemy_missing_pings),
      defaulted("enemyVisionPings", &T::enemy_vision_pings),
      defaulted("getBackPings", &T::get_back_pings), defaulted("holdPings", &T::hold_pings),
      defaulted("needVisionPings", &T::need_vision_pings),
      defaulted("onMyWayPings", &T::on_my_way_pings), defaulted("pushPings", &T::push_pings),
      defaulted("retreatPings", &T::retreat_pings),
      defaulted("visionClearedPings", &T::vision_cleared_pings));
};
