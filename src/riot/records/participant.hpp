#pragma once

// One player's entry in a match-v5 match: the 73 keys the program keeps, in the reply's own names.

#include <cstdint>
#include <optional>
#include <string>

#include "riot/records/runes.hpp"

namespace pelorin::riot {

struct ParticipantDto {
  std::string puuid;
  std::optional<std::string> riot_id_game_name;
  std::optional<std::string> riot_id_tagline;
  std::int64_t team_id = 0;
  std::int64_t champion_id = 0;
  std::string champion_name;
  std::optional<std::string> team_position;
  bool win = false;
  std::int64_t kills = 0;
  std::int64_t deaths = 0;
  std::int64_t assists = 0;
  std::int64_t gold_earned = 0;
  std::int64_t total_damage_dealt_to_champions = 0;
  std::int64_t total_minions_killed = 0;
  std::int64_t neutral_minions_killed = 0;
  std::int64_t vision_score = 0;
  std::int64_t wards_placed = 0;
  std::int64_t item0 = 0;
  std::int64_t item1 = 0;
  std::int64_t item2 = 0;
  std::int64_t item3 = 0;
  std::int64_t item4 = 0;
  std::int64_t item5 = 0;
  std::int64_t item6 = 0;
  std::int64_t summoner1_id = 0;
  std::int64_t summoner2_id = 0;
  std::optional<PerksDto> perks;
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
  std::int64_t physical_damage_dealt_to_champions = 0;
  std::int64_t magic_damage_dealt_to_champions = 0;
  std::int64_t true_damage_dealt_to_champions = 0;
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
  std::int64_t spell1_casts = 0;
  std::int64_t spell2_casts = 0;
  std::int64_t spell3_casts = 0;
  std::int64_t spell4_casts = 0;
  std::int64_t summoner1_casts = 0;
  std::int64_t summoner2_casts = 0;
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
