/*
 * Maps each Riot endpoint the program uses to one riot_get call, choosing the routing host and
 * building the path. Every caller-supplied segment (puuid, Riot ID parts, match id) is
 * percent-encoded before it is joined. The account, match and timeline calls use regional routing,
 * while the summoner and spectator calls use the platform host. Only active_game_by_summoner
 * reshapes the result, turning a not-found error into an empty optional.
 */
#include "riot/endpoints.hpp"

#include <utility>

#include "http/text.hpp"
#include "riot/riot_get.hpp"

namespace pelorin::riot {

// With start 0, count 100, queue SoloQ and no times, this gives "start=0&count=100&queue=420". The
// queue is sent as its numeric id, and the times as plain integers.
std::string match_ids_query_text(const MatchIdsQuery& query) {
  std::string text = "start=" + std::to_string(query.start) + "&count=" + std::to_string(query.count);
  if (query.queue) text += "&queue=" + std::to_string(static_cast<std::uint16_t>(*query.queue));
  if (query.start_time) text += "&startTime=" + std::to_string(*query.start_time);
  if (query.end_time) text += "&endTime=" + std::to_string(*query.end_time);
  return text;
}

AppResult<AccountDto> account_by_puuid(const RiotClient& client, std::string_view puuid, std::stop_token stop) {
  return riot_get<AccountDto>(client, Routing::Regional,
                              "/riot/account/v1/accounts/by-puuid/" + http::percent_encode(puuid), std::move(stop));
}

AppResult<AccountDto> account_by_riot_id(const RiotClient& client, std::string_view game_name,
                                         std::string_view tag_line, std::stop_token stop) {
  // Game name and tag line are encoded separately and joined by '/', giving
  // ".../by-riot-id/<name>/<tag>".
  return riot_get<AccountDto>(client, Routing::Regional,
                              "/riot/account/v1/accounts/by-riot-id/" + http::percent_encode(game_name) + "/" +
                                  http::percent_encode(tag_line),
                              std::move(stop));
}

AppResult<SummonerDto> summoner_by_puuid(const RiotClient& client, std::string_view puuid, std::stop_token stop) {
  return riot_get<SummonerDto>(client, Routing::Platform,
                               "/lol/summoner/v4/summoners/by-puuid/" + http::percent_encode(puuid), std::move(stop));
}

AppResult<std::vector<std::string>> match_ids_by_puuid(const RiotClient& client, std::string_view puuid,
                                                       const MatchIdsQuery& query, std::stop_token stop) {
  // Only the part after '?' is not encoded; its values are numbers written by
  // match_ids_query_text.
  return riot_get<std::vector<std::string>>(
      client, Routing::Regional,
      "/lol/match/v5/matches/by-puuid/" + http::percent_encode(puuid) + "/ids?" + match_ids_query_text(query),
      std::move(stop));
}

// The match id is encoded as one segment, so the result is "/lol/match/v5/matches/<id>".
AppResult<MatchDto> match_by_id(const RiotClient& client, std::string_view match_id, std::stop_token stop) {
  return riot_get<MatchDto>(client, Routing::Regional, "/lol/match/v5/matches/" + http::percent_encode(match_id),
                            std::move(stop));
}

AppResult<nlohmann::json> timeline_by_match_id(const RiotClient& client, std::string_view match_id,
                                               std::stop_token stop) {
  return riot_get<nlohmann::json>(client, Routing::Regional,
                                  "/lol/match/v5/matches/" + http::percent_encode(match_id) + "/timeline",
                                  std::move(stop));
}

AppResult<std::optional<ActiveGameDto>> active_game_by_summoner(const RiotClient& client, std::string_view puuid,
                                                                std::stop_token stop) {
  auto game = riot_get<ActiveGameDto>(
      client, Routing::Platform, "/lol/spectator/v5/active-games/by-summoner/" + http::percent_encode(puuid),
      std::move(stop));
  if (game) return std::optional<ActiveGameDto>(std::move(game).value());
  // A NotFound error becomes an empty optional, so "not in a game" is an ordinary result; every
  // other error passes through unchanged.
  if (game.error().is<AppError::NotFound>()) return std::optional<ActiveGameDto>();
  return fail(std::move(game).error());
}

}  // namespace pelorin::riot
