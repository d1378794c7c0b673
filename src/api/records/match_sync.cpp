/*
 * Turns one Riot match, an InfoDto plus its id, into the MatchSyncRequest uploaded to the
 * back-end, and writes that request as JSON. build_match_sync_request converts every participant
 * with to_sync_participant and every team with to_sync_teams, keeping Riot's order in both lists.
 * to_sync_participant copies the scalar stats field by field, then fills position and the rune
 * keys, which the initializer leaves empty. The helpers in the anonymous namespace rename Riot's
 * objective, perk and ping fields into the shared match-part records.
 */
#include "api/records/match_sync.hpp"

#include <utility>

#include "json/json.hpp"

namespace pelorin::api {
namespace {

ObjectiveStat to_objective_stat(const riot::ObjectiveStatDto& stat) {
  return {.first = stat.first, .kills = stat.kills};
}

// Riot's champion and rift_herald entries become champion_kills and heralds; the other six differ
// at most by a plural.
TeamObjectives to_team_objectives(const riot::ObjectivesDto& o) {
  return {
      .champion_kills = to_objective_stat(o.champion),
      .towers = to_objective_stat(o.tower),
      .inhibitors = to_objective_stat(o.inhibitor),
      .dragons = to_objective_stat(o.dragon),
      .barons = to_objective_stat(o.baron),
      .heralds = to_objective_stat(o.rift_herald),
      .hordes = to_objective_stat(o.horde),
      .atakhan = to_objective_stat(o.atakhan),
  };
}

// Keeps each selection's perk id in Riot's order; an empty selection list gives an empty vector.
std::vector<std::int64_t> perks_of(const riot::PerkStyleDto& style) {
  std::vector<std::int64_t> perks;
  perks.reserve(style.selections.size());
  for (const auto& selection : style.selections) perks.push_back(selection.perk);
  return perks;
}

// Each Riot *_pings counter goes to the PingCounts member of the same name without the suffix.
PingCounts to_ping_counts(const riot::ParticipantDto& p) {
  return {
      .all_in = p.all_in_pings,
      .assist_me = p.assist_me_pings,
      .basic = p.basic_pings,
      .command = p.command_pings,
      .danger = p.danger_pings,
      .enemy_missing = p.enemy_missing_pings,
      .enemy_vision = p.enemy_vision_pings,
      .get_back = p.get_back_pings,
      .hold = p.hold_pings,
      .need_vision = p.need_vision_pings,
      .on_my_way = p.on_my_way_pings,
      .push = p.push_pings,
      .retreat = p.retreat_pings,
      .vision_cleared = p.vision_cleared_pings,
  };
}

// The rune keys: styles beyond the second are ignored, and the full page is sent only when
// there is a secondary style to go with the primary one.
void fill_runes(MatchSyncParticipant& out, const std::optional<riot::PerksDto>& perks) {
  // With no perks or no styles, primary_style, sub_style, primary_keystone and runes stay
  // std::nullopt, as to_sync_participant set them.
  if (!perks || perks->styles.empty()) return;
  const auto& primary = perks->styles[0];
  out.primary_style = primary.style;
  // The keystone is the perk of the first primary selection. An empty selection list leaves it
  // unset while primary_style is still set.
  if (!primary.selections.empty()) out.primary_keystone = primary.selections.front().perk;
  // A page with a single style stops here: the primary keys are set, but sub_style and runes stay
  // empty.
  if (perks->styles.size() < 2) return;
  const auto& sub = perks->styles[1];
  out.sub_style = sub.style;
  // When stat_perks is missing, StatPerksDto{} is used, so the page is still sent with its three
  // stat keys.
  const riot::StatPerksDto stats = perks->stat_perks.value_or(riot::StatPerksDto{});
  out.runes = CompleteRunes{
      .primary_style = primary.style,
      .primary_perks = perks_of(primary),
      .sub_style = sub.style,
      .sub_perks = perks_of(sub),
      .stat_offense = stats.offense,
      .stat_flex = stats.flex,
      .stat_defense = stats.defense,
  };
}

}  // namespace

// Copies the Riot participant into the upload record. items becomes a seven-entry vector holding
// item0 to item6 in slot order, and a few fields are renamed, for example detector_wards_placed to
// control_wards_placed and physical_damage_dealt_to_champions to physical_damage_to_champions.
MatchSyncParticipant to_sync_participant(const riot::ParticipantDto& p) {
  MatchSyncParticipant out{
      .puuid = p.puuid,
      .riot_id_game_name = p.riot_id_game_name,
      .riot_id_tagline = p.riot_id_tagline,
      .team_id = p.team_id,
      .champion_id = p.champion_id,
      .champion_name = p.champion_name,
      .position = std::nullopt,
      .win = p.win,
      .kills = p.kills,
      .deaths = p.deaths,
      .assists = p.assists,
      .gold_earned = p.gold_earned,
      .total_damage_dealt_to_champions = p.total_damage_dealt_to_champions,
      .total_minions_killed = p.total_minions_killed,
      .neutral_minions_killed = p.neutral_minions_killed,
      .vision_score = p.vision_score,
      .wards_placed = p.wards_placed,
      .items = {p.item0, p.item1, p.item2, p.item3, p.item4, p.item5, p.item6},
      .summoner1_id = p.summoner1_id,
      .summoner2_id = p.summoner2_id,
      .primary_style = std::nullopt,
      .sub_style = std::nullopt,
      .primary_keystone = std::nullopt,
      .role_bound_item = p.role_bound_item,
      .champ_level = p.champ_level,
      .double_kills = p.double_kills,
      .triple_kills = p.triple_kills,
      .quadra_kills = p.quadra_kills,
      .penta_kills = p.penta_kills,
      .first_blood_kill = p.first_blood_kill,
      .first_tower_kill = p.first_tower_kill,
      .total_damage_taken = p.total_damage_taken,
      .damage_self_mitigated = p.damage_self_mitigated,
      .damage_dealt_to_objectives = p.damage_dealt_to_objectives,
      .damage_dealt_to_turrets = p.damage_dealt_to_turrets,
      .physical_damage_to_champions = p.physical_damage_dealt_to_champions,
      .magic_damage_to_champions = p.magic_damage_dealt_to_champions,
      .true_damage_to_champions = p.true_damage_dealt_to_champions,
      .time_ccing_others = p.time_ccing_others,
      .control_wards_placed = p.detector_wards_placed,
      .wards_killed = p.wards_killed,
      .gold_spent = p.gold_spent,
      .largest_killing_spree = p.largest_killing_spree,
      .largest_multi_kill = p.largest_multi_kill,
      .largest_critical_strike = p.largest_critical_strike,
      .total_heals_on_teammates = p.total_heals_on_teammates,
      .total_damage_shielded_on_teammates = p.total_damage_shielded_on_teammates,
      .champion_transform = p.champion_transform,
      .profile_icon = p.profile_icon,
      .spell1_casts = p.spell1_casts,
      .spell2_casts = p.spell2_casts,
      .spell3_casts = p.spell3_casts,
      .spell4_casts = p.spell4_casts,
      .summoner1_casts = p.summoner1_casts,
      .summoner2_casts = p.summoner2_casts,
      .pings = to_ping_counts(p),
      .runes = std::nullopt,
  };
  // Riot sends "" for players without an assigned position (remakes, some queues).
  if (p.team_position && !p.team_position->empty()) out.position = p.team_position;
  // Runs after the initializer so that the rune keys it fills are not replaced by the std::nullopt
  // values set there.
  fill_runes(out, p.perks);
  return out;
}

// Builds one MatchSyncTeam per Riot team, in the same order. Each team's bans keep Riot's order
// and carry only champion_id and pick_turn.
std::vector<MatchSyncTeam> to_sync_teams(const std::vector<riot::TeamDto>& teams) {
  std::vector<MatchSyncTeam> out;
  out.reserve(teams.size());
  for (const auto& team : teams) {
    std::vector<TeamBan> bans;
    bans.reserve(team.bans.size());
    for (const auto& ban : team.bans) {
      bans.push_back({.champion_id = ban.champion_id, .pick_turn = ban.pick_turn});
    }
    out.push_back({.team_id = team.team_id,
                   .win = team.win,
                   .objectives = to_team_objectives(team.objectives),
                   .bans = std::move(bans)});
  }
  return out;
}

// The match id comes from the caller, not from info. It is taken by value and moved into the
// request, so a temporary passed in is not copied again.
MatchSyncRequest build_match_sync_request(const riot::InfoDto& info, std::string match_id) {
  std::vector<MatchSyncParticipant> participants;
  participants.reserve(info.participants.size());
  for (const auto& participant : info.participants) {
    participants.push_back(to_sync_participant(participant));
  }
  return {
      .match_id = std::move(match_id),
      .queue_id = info.queue_id,
      .game_creation = info.game_creation,
      .game_duration = info.game_duration,
      .game_version = info.game_version,
      .platform_id = info.platform_id,
      .participants = std::move(participants),
      .teams = to_sync_teams(info.teams),
  };
}

std::string write_match_sync_request(const MatchSyncRequest& request) {
  return json::write(request);
}

}  // namespace pelorin::api
