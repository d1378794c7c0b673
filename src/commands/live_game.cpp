/*
 * Builds the rows of the live-game and champion-select views. Each participant gets its back-end
 * profile and its counts with and against the root player, taken from one co-player read.
 * get_live_game asks Riot for the root's current game, reads the co-players once, then fills each
 * participant in turn. enrich_lobby_member does only the profile part; its caller adds the counts.
 * Profile and co-player failures only leave fields empty; only the Riot lookup or a stop ends the
 * command.
 */
#include "commands/live_game.hpp"

#include "api/calls.hpp"
#include "api/records/profile.hpp"
#include "core/logging.hpp"
#include "json/json.hpp"
#include "riot/endpoints.hpp"

namespace pelorin::commands {
namespace {

// Enough to hold every player met by someone with thousands of indexed games.
constexpr std::int64_t kCoPlayerLimit = 10'000;

// The rank a row shows: solo queue's, else flex's.
const api::RankEntry* shown_rank(const std::vector<api::RankEntry>& ranks) {
  // Queue order outranks list order: a flex entry listed before a solo entry is still passed over
  // while the solo entry exists.
  for (const auto* queue : {"RANKED_SOLO_5x5", "RANKED_FLEX_SR"}) {
    for (const auto& rank : ranks) {
      if (rank.queue_type == queue) return &rank;
    }
  }
  return nullptr;
}

// Only decorates the participant: a failed lookup is dropped unlogged and leaves the fields null.
void take_profile(const api::ApiClient& client, std::string_view puuid, LiveParticipant& participant,
                  std::stop_token stop) {
  auto profile = client.fetch<api::PlayerProfile>(api::calls::fetch_profile(puuid, std::nullopt),
                                                  api::read_player_profile, std::move(stop));
  if (!profile) return;
  participant.game_name = std::move(profile->game_name);
  participant.tag_line = std::move(profile->tag_line);
  participant.last_crawled_at = profile->last_crawled_at;
  participant.games_indexed = profile->aggregate.games_count;
  if (const auto* rank = shown_rank(profile->ranks)) {
    participant.tier = rank->tier;
    participant.division = rank->division;
    participant.league_points = rank->league_points;
  }
}

}  // namespace

SharedGames read_shared_games(const api::ApiClient& client, std::string_view root_puuid, std::stop_token stop) {
  auto list = client.fetch<std::vector<api::CoPlayer>>(
      api::calls::fetch_coplayers(root_puuid, std::nullopt, kCoPlayerLimit), api::read_co_player_list, stop);
  SharedGames shared;
  if (!list) {
    // The rows still show without the counts; the log tells why they are empty.
    if (!stop.stop_requested()) {
      log::warn("pelorin_lib::commands", "co-player read failed", {{"error", list.error().message()}});
    }
    return shared;
  }
  for (auto& coplayer : *list) {
    // The key is copied because the co-player itself is moved into the map. A puuid listed twice
    // keeps its last entry.
    auto puuid = coplayer.puuid;
    shared.insert_or_assign(std::move(puuid), std::move(coplayer));
  }
  return shared;
}

void take_shared_games(const SharedGames& shared, LiveParticipant& participant) {
  const auto found = shared.find(participant.puuid);
  if (found == shared.end()) return;
  const auto& coplayer = found->second;
  participant.games_with_root = coplayer.games_with;
  participant.wins_with_root = coplayer.wins_with;
  participant.games_vs_root = coplayer.games_vs;
  participant.wins_vs_root = coplayer.wins_vs;
  // An empty match id means no shared match is on record, so both last-shared fields stay null
  // rather than pairing an empty id with a time.
  if (!coplayer.last_match_id.empty()) {
    participant.last_shared_match_id = coplayer.last_match_id;
    participant.last_shared_played_at = coplayer.last_played_at;
  }
}

std::string write_live_participant(const LiveParticipant& participant) { return json::write(participant); }
std::string write_live_game(const LiveGame& game) { return json::write(game); }

LiveParticipant enrich_lobby_member(const AppState& state, const lcu::TeamMember& member, std::int64_t team_id,
                                    std::stop_token stop) {
  LiveParticipant participant;
  participant.puuid = member.puuid;
  participant.team_id = team_id;
  // A champion id above 0 wins; otherwise the pick intent shows, which may itself be 0.
  participant.champion_id = member.champion_id > 0 ? member.champion_id : member.champion_pick_intent;
  // A member without a puuid gets no lookup and keeps null profile fields.
  if (!member.puuid.empty()) take_profile(state.api_client, member.puuid, participant, std::move(stop));
  return participant;
}

Outcome get_live_game(AppState& state, const Arguments& args, std::stop_token stop) {
  const auto puuid = args.text("puuid");
  auto active = riot::active_game_by_summoner(state.riot_client, puuid, stop);
  if (!active) return fail(std::move(active).error());
  // A root who is in no game answers null rather than an error.
  if (!active->has_value()) return std::string("null");
  auto& spectated = **active;

  LiveGame game;
  game.game_id = spectated.game_id;
  game.game_mode = std::move(spectated.game_mode);
  game.queue_id = spectated.game_queue_config_id;
  game.game_start_time = spectated.game_start_time;
  game.game_length = spectated.game_length;
  game.map_id = spectated.map_id;
  game.bans = std::move(spectated.banned_champions);
  // One read serves every participant; it is made before the loop so each row only looks its
  // player up in the map.
  const auto shared = read_shared_games(state.api_client, puuid, stop);
  game.participants.reserve(spectated.participants.size());
  // One lookup at a time, in Riot's order: the back-end is asked for one player after another.
  for (auto& player : spectated.participants) {
    // Checked before each participant, so a stop fails with "cancelled" instead of answering a
    // game with some rows missing.
    if (stop.stop_requested()) return fail(AppError::Other{"cancelled"});
    LiveParticipant participant;
    participant.puuid = std::move(player.puuid);
    participant.team_id = player.team_id;
    participant.champion_id = player.champion_id;
    participant.spell1_id = player.spell1_id;
    participant.spell2_id = player.spell2_id;
    take_profile(state.api_client, participant.puuid, participant, stop);
    take_shared_games(shared, participant);
    game.participants.push_back(std::move(participant));
  }
  return write_live_game(game);
}

}  // namespace pelorin::commands
