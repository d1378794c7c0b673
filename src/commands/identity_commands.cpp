/*
 * Turns Riot IDs and puuids into Riot accounts and passes them to the back-end's identity and
 * admin calls. Each body reads its text arguments first, so a bad argument ends it before any
 * request. A Riot or back-end error ends it with that error. Answers are plain JSON arrays of
 * strings or integers, or a single integer, whose positions the page must read in the same order.
 */
#include "commands/identity_commands.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "api/calls.hpp"
#include "api/records/replies.hpp"
#include "api/records/requests.hpp"
#include "json/json.hpp"
#include "riot/endpoints.hpp"
#include "riot/riot_id.hpp"

namespace pelorin::commands {
namespace {

// The region every identity is stored under: the program follows one platform.
constexpr const char* kRegion = "euw1";

AppResult<riot::AccountDto> account_of_riot_id(AppState& state, const std::string& riot_id, std::stop_token stop) {
  auto parsed = parse_riot_id(riot_id);
  if (!parsed) return fail(std::move(parsed).error());
  // A malformed Riot ID fails here without reaching Riot.
  return riot::account_by_riot_id(state.riot_client, parsed->game_name, parsed->tag_line, std::move(stop));
}

}  // namespace

Outcome resolve_riot_id(AppState& state, const Arguments& args, std::stop_token stop) {
  const auto riot_id = args.text("riotId");
  auto account = account_of_riot_id(state, riot_id, std::move(stop));
  if (!account) return fail(std::move(account).error());
  // Positional [puuid, gameName, tagLine], taken from Riot's account, so the name and tag have
  // Riot's spelling rather than the typed one.
  return json::write(std::vector<std::string>{account->puuid, account->game_name, account->tag_line});
}

Outcome refresh_player_identity(AppState& state, const Arguments& args, std::stop_token stop) {
  const auto puuid = args.text("puuid");
  auto account = riot::account_by_puuid(state.riot_client, puuid, stop);
  if (!account) return fail(std::move(account).error());
  const api::IdentitySyncRequest request{puuid, account->game_name, account->tag_line, kRegion};
  if (auto synced =
          state.api_client.upload(api::calls::sync_player_identity(api::write_identity_sync_request(request)), stop);
      !synced) {
    return fail(std::move(synced).error());
  }
  return json::write(std::vector<std::string>{account->game_name, account->tag_line});
}

Outcome consolidate_riot_id(AppState& state, const Arguments& args, std::stop_token stop) {
  const auto riot_id = args.text("riotId");
  auto account = account_of_riot_id(state, riot_id, stop);
  if (!account) return fail(std::move(account).error());
  const api::ConsolidateRequest request{account->game_name, account->tag_line, account->puuid};
  auto reply = state.api_client.fetch<api::ConsolidateResponse>(
      api::calls::admin_consolidate(api::write_consolidate_request(request)), api::read_consolidate_response, stop);
  if (!reply) return fail(std::move(reply).error());
  // Positional [mergedPuuids, matchesRerouted].
  return json::write(std::vector<std::int64_t>{reply->merged_puuids, reply->matches_rerouted});
}

Outcome merge_player_into(AppState& state, const Arguments& args, std::stop_token stop) {
  auto from = args.text("fromPuuid");
  auto to = args.text("toPuuid");
  // Both keys are read before this check, so a missing toPuuid is an argument error even when
  // fromPuuid is empty. The comparison below is byte for byte.
  if (from.empty() || to.empty()) return fail(AppError::Other{"merge refused: both puuids must be given"});
  if (from == to) return fail(AppError::Other{"merge refused: a player cannot be merged into itself"});
  const api::MergeRequest request{std::move(from), std::move(to)};
  auto reply = state.api_client.fetch<api::MergeResponse>(api::calls::admin_merge(api::write_merge_request(request)),
                                                          api::read_merge_response, std::move(stop));
  if (!reply) return fail(std::move(reply).error());
  return json::write(reply->matches_rerouted);
}

}  // namespace pelorin::commands
