#include "commands/live_game.hpp"

#include "api/calls.hpp"
#include "api/records/profile.hpp"
#include "json/json.hpp"
#include "riot/endpoints.hpp"

namespace pelorin::commands {
namespace {

// Only decorates the participant: a failed lookup is dropped unlogged and leaves the fields null.
void take_profile(const api::ApiClient& client, std::string_view puuid, LiveParticipant& participant,
                  std::stop_token stop) {
  auto profile = client.fetch<api::PlayerProfile>(api::calls::fetch_profile(puuid, std::nullopt),
                                                  api::read_player_profile, std::move(stop));
  if (!profile) return;
  participant.game_name = std::move(profile->game_name);
  participant.tag_line = std::move(profile->tag_line);
  participant.last_crawled_at = profile->last_crawled_at;
}

}  // namespace

std::string write_live_participant(const LiveParticipant& participant) { return json::write(participant); }
std::string write_live_game(const LiveGame& game) { return json::write(game); }

LiveParticipant enrich_lobby_member(const AppState& state, const lcu::TeamMember& member, std::int64_t team_id,
                                    std::stop_token stop) {
  LiveParticipant participant;
  participant.puuid = member.puuid;
  participant.team_id = team_id;
  participant.champion_id = member.champion_id > 0 ? member.champion_id : member.champion_pick_intent;
  if (!member.puuid.empty()) take_profile(state.api_client, member.puuid, participant, std::move(stop));
  return participant;
}

Outcome get_live_game(AppState& state, const Arguments& args, std::stop_token stop) {
  const auto puuid = args.text("puuid");
  auto active = riot::active_game_by_summoner(state.riot_client, puuid, stop);
  if (!active) return fail(std::move(active).error());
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
  game.participants.reserve(spectated.participants.size());
  // One lookup at a time, in Riot's order: the back-end is asked for one player after another.
  for (auto& player : spectated.participants) {
    if (stop.stop_requested()) return fail(AppError::Other{"cancelled"});
    LiveParticipant participant;
    participant.puuid = std::move(player.puuid);
    participant.team_id = player.team_id;
    participant.champion_id = player.champion_id;
    participant.spell1_id = player.spell1_id;
    participant.spell2_id = player.spell2_id;
    take_profile(state.api_client, participant.puuid, participant, stop);
    game.participants.push_back(std::move(participant));
  }
  return write_live_game(game);
}

}  // namespace pelorin::commands
