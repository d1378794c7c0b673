/*
 * Builds the table that maps each command name to a handler bound to one AppState. Reads that only
 * turn arguments into one back-end call go through back_end_read. Each such read gets a request
 * builder from this file, plus the reader and writer for its reply's record type. Commands that do
 * more, such as the crawls, key and identity changes, the live game and the match timeline, go
 * through bind_body. Their bodies receive the state, the arguments and a stop token.
 */
#include "commands/table.hpp"

#include "api/calls.hpp"
#include "api/records/activity.hpp"
#include "api/records/history.hpp"
#include "api/records/match_detail.hpp"
#include "api/records/performance.hpp"
#include "api/records/profile.hpp"
#include "commands/back_end_read.hpp"
#include "commands/champ_select_lobby.hpp"
#include "commands/crawl.hpp"
#include "commands/identity_commands.hpp"
#include "commands/key_commands.hpp"
#include "commands/live_game.hpp"
#include "commands/match_timeline.hpp"
#include "riot/riot_id.hpp"

namespace pelorin::commands {
namespace {

namespace calls = api::calls;

// Each request reads its arguments in separate statements: their order is the order in which a
// bad argument is reported.
AppResult<api::Call> seasons(const Arguments&) { return calls::fetch_seasons(); }

AppResult<api::Call> recent_targets(const Arguments& args) {
  // The optional limit goes through clamp_limit with this command's own pair of bounds before it
  // reaches the call; each builder below passes its own pair.
  return calls::fetch_recent_targets(clamp_limit(args.optional_integer("limit"), {6, 50}));
}

AppResult<api::Call> profile_by_riot_id(const Arguments& args) {
  const auto riot_id = args.text("riotId");
  const auto season = args.optional_text("seasonCode");
  // A riotId that parse_riot_id rejects fails the request with that error, so no api::Call is
  // built; otherwise its game name and tag line go to the call.
  auto parsed = parse_riot_id(riot_id);
  if (!parsed) return fail(std::move(parsed).error());
  return calls::fetch_profile_by_riot_id(parsed->game_name, parsed->tag_line, season);
}

AppResult<api::Call> profile(const Arguments& args) {
  const auto puuid = args.text("puuid");
  // seasonCode is read inside the call expression, which still runs after the puuid statement, so
  // the reporting order holds.
  return calls::fetch_profile(puuid, args.optional_text("seasonCode"));
}

AppResult<api::Call> coplayers(const Arguments& args) {
  const auto puuid = args.text("puuid");
  const auto season = args.optional_text("seasonCode");
  // Unlike the other limits, this pair leaves its second member empty.
  return calls::fetch_coplayers(puuid, season, clamp_limit(args.optional_integer("limit"), {10'000, {}}));
}

AppResult<api::Call> coplayer_matches(const Arguments& args) {
  const auto root = args.text("rootPuuid");
  const auto other = args.text("otherPuuid");
  // Both player ids are read with text, root first, and only the season is optional.
  return calls::fetch_coplayer_matches(root, other, args.optional_text("seasonCode"));
}

// With a single argument there is no order to keep, so it is read inline.
AppResult<api::Call> match_detail(const Arguments& args) { return calls::fetch_match_detail(args.text("matchId")); }

AppResult<api::Call> match_history(const Arguments& args) {
  const auto puuid = args.text("puuid");
  const auto season = args.optional_text("seasonCode");
  return calls::fetch_match_history(puuid, season, clamp_limit(args.optional_integer("limit"), {20, 10'000}));
}

AppResult<api::Call> role_stats(const Arguments& args) {
  const auto puuid = args.text("puuid");
  return calls::fetch_role_stats(puuid, args.optional_text("seasonCode"));
}

AppResult<api::Call> champion_stats(const Arguments& args) {
  const auto puuid = args.text("puuid");
  const auto season = args.optional_text("seasonCode");
  return calls::fetch_champion_stats(puuid, season, clamp_limit(args.optional_integer("limit"), {15, 200}));
}

AppResult<api::Call> synergies(const Arguments& args) {
  const auto puuid = args.text("puuid");
  const auto season = args.optional_text("seasonCode");
  // The two counts are clamped separately, minGames before limit, each with its own pair, and
  // passed in that order after the season.
  const auto min_games = clamp_limit(args.optional_integer("minGames"), {5, 50});
  const auto limit = clamp_limit(args.optional_integer("limit"), {30, 200});
  return calls::fetch_synergies(puuid, season, min_games, limit);
}

AppResult<api::Call> activity_timeline(const Arguments& args) {
  const auto puuid = args.text("puuid");
  return calls::fetch_activity_timeline(puuid, args.optional_text("seasonCode"));
}

AppResult<api::Call> performance_stats(const Arguments& args) {
  const auto puuid = args.text("puuid");
  return calls::fetch_performance_stats(puuid, args.optional_text("seasonCode"));
}

// The crawls run on the state's own clients, send their progress to its event sink and join a
// running crawl of the same player and season.
Outcome crawl_by_riot_id(AppState& state, const Arguments& args, std::stop_token stop) {
  return crawl_player(args, state.events, state.api_client, state.riot_client, std::move(stop),
                      &state.running_crawls);
}

Outcome crawl_by_puuid(AppState& state, const Arguments& args, std::stop_token stop) {
  return crawl_player_by_puuid(args, state.events, state.api_client, state.riot_client, std::move(stop),
                               &state.running_crawls);
}

Outcome champ_select_lobby(AppState& state, const Arguments&, std::stop_token stop) {
  // Only adapts the signature: the lobby lookup takes no arguments, so they are dropped.
  return get_champ_select_lobby(state, std::move(stop));
}

}  // namespace

// Each entry captures the state by reference through bind_body or back_end_read, so the returned
// vector is tied to that one state.
std::vector<Command> command_table(AppState& state) {
  // The two profile commands share one reader and writer, so they answer with the same record
  // whether the player is named by Riot id or by puuid. get_match_timeline uses bind_body because
  // its body reads from Riot, not from the back-end.
  return {
      {"has_api_key", bind_body(state, has_api_key)},
      {"set_api_key", bind_body(state, set_api_key)},
      {"get_rate_limit_status", bind_body(state, get_rate_limit_status)},
      {"get_recent_targets",
       back_end_read(state, recent_targets, api::read_recent_target_list, api::write_recent_target_list)},
      {"get_seasons", back_end_read(state, seasons, api::read_season_list, api::write_season_list)},
      {"crawl_player", bind_body(state, crawl_by_riot_id)},
      {"crawl_player_by_puuid", bind_body(state, crawl_by_puuid)},
      {"consolidate_riot_id", bind_body(state, consolidate_riot_id)},
      {"merge_player_into", bind_body(state, merge_player_into)},
      {"resolve_riot_id", bind_body(state, resolve_riot_id)},
      {"refresh_player_identity", bind_body(state, refresh_player_identity)},
      {"get_profile_by_riot_id",
       back_end_read(state, profile_by_riot_id, api::read_player_profile, api::write_player_profile)},
      {"get_profile", back_end_read(state, profile, api::read_player_profile, api::write_player_profile)},
      {"get_coplayers", back_end_read(state, coplayers, api::read_co_player_list, api::write_co_player_list)},
      {"get_coplayer_matches",
       back_end_read(state, coplayer_matches, api::read_coplayer_match_list, api::write_coplayer_match_list)},
      {"get_match_detail", back_end_read(state, match_detail, api::read_match_detail, api::write_match_detail)},
      {"get_match_timeline", bind_body(state, get_match_timeline)},
      {"get_match_history",
       back_end_read(state, match_history, api::read_match_history_entry_list, api::write_match_history_entry_list)},
      {"get_role_stats", back_end_read(state, role_stats, api::read_role_stat_list, api::write_role_stat_list)},
      {"get_champion_stats",
       back_end_read(state, champion_stats, api::read_champion_stat_list, api::write_champion_stat_list)},
      {"get_synergies", back_end_read(state, synergies, api::read_synergy_entry_list, api::write_synergy_entry_list)},
      {"get_activity_timeline",
       back_end_read(state, activity_timeline, api::read_activity_timeline, api::write_activity_timeline)},
      {"get_performance_stats",
       back_end_read(state, performance_stats, api::read_performance_stats, api::write_performance_stats)},
      {"get_live_game", bind_body(state, get_live_game)},
      {"get_champ_select_lobby", bind_body(state, champ_select_lobby)},
  };
}

}  // namespace pelorin::commands
