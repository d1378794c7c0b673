#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "riot/client.hpp"
#include "riot/error.hpp"
#include "riot/records/account.hpp"
#include "riot/records/match.hpp"

namespace pelorin::riot {

// The ranked queues a season crawl filters on, by their Riot queue ids.
enum class RankedQueue : std::uint16_t { SoloQ = 420, Flex = 440 };

// One page of match ids: start and count always sent, the rest only when present.
struct MatchIdsQuery {
  std::uint32_t start = 0;
  std::uint32_t count = 100;
  std::optional<RankedQueue> queue;
  std::optional<std::int64_t> start_time;  // epoch seconds
  std::optional<std::int64_t> end_time;    // epoch seconds
};

// "start=0&count=100&queue=420&startTime=...&endTime=...", absent keys left out.
std::string match_ids_query_text(const MatchIdsQuery& query);

AppResult<AccountDto> account_by_puuid(const RiotClient& client, std::string_view puuid, std::stop_token stop = {});
AppResult<AccountDto> account_by_riot_id(const RiotClient& client, std::string_view game_name,
                                         std::string_view tag_line, std::stop_token stop = {});
AppResult<SummonerDto> summoner_by_puuid(const RiotClient& client, std::string_view puuid, std::stop_token stop = {});
AppResult<std::vector<std::string>> match_ids_by_puuid(const RiotClient& client, std::string_view puuid,
                                                       const MatchIdsQuery& query, std::stop_token stop = {});
AppResult<MatchDto> match_by_id(const RiotClient& client, std::string_view match_id, std::stop_token stop = {});
// Any JSON document; judging its content is the summariser's work.
AppResult<nlohmann::json> timeline_by_match_id(const RiotClient& client, std::string_view match_id,
                                               std::stop_token stop = {});
// None when the player is in no game (Riot answers 404).
AppResult<std::optional<ActiveGameDto>> active_game_by_summoner(const RiotClient& client, std::string_view puuid,
                                                                std::stop_token stop = {});

}  // namespace pelorin::riot
