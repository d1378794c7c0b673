#pragma once

#include <stop_token>

#include "api/client.hpp"
#include "commands/dispatch.hpp"
#include "commands/frame.hpp"
#include "riot/client.hpp"

namespace pelorin::commands {

// "crawl_player": riotId (text), seasonCode (optional text). Answers the crawl's summary; the
// crawl's progress goes to `events` as "crawl:progress".
Answer crawl_player(const Arguments& args, EventSink& events, const api::ApiClient& api, const riot::RiotClient& riot,
                    std::stop_token stop);

// "crawl_player_by_puuid": puuid (text), seasonCode (optional text). Looks the account up first,
// then crawls it by the Riot ID that Riot gives.
Answer crawl_player_by_puuid(const Arguments& args, EventSink& events, const api::ApiClient& api,
                             const riot::RiotClient& riot, std::stop_token stop);

}  // namespace pelorin::commands
