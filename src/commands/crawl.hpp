#pragma once

#include <stop_token>
#include <string>

#include "api/client.hpp"
#include "runtime/event_sink.hpp"
#include "commands/frame.hpp"
#include "crawler/running.hpp"
#include "riot/client.hpp"
#include "riot/error.hpp"

namespace pelorin::commands {

// The two crawl bodies. Each answers the crawl's summary written as JSON, or the error that ended
// it; the crawl's progress goes to `events` as "crawl:progress". With `running`, a request for a
// player whose crawl of that season runs joins it (see crawler::crawl).

// "crawl_player": riotId (text), seasonCode (optional text).
AppResult<std::string> crawl_player(const Arguments& args, runtime::EventSink& events, const api::ApiClient& api,
                                    const riot::RiotClient& riot, std::stop_token stop,
                                    crawler::RunningCrawls* running = nullptr);

// "crawl_player_by_puuid": puuid (text), seasonCode (optional text). Looks the account up first,
// then crawls it by the Riot ID that Riot gives.
AppResult<std::string> crawl_player_by_puuid(const Arguments& args, runtime::EventSink& events, const api::ApiClient& api,
                                             const riot::RiotClient& riot, std::stop_token stop,
                                             crawler::RunningCrawls* running = nullptr);

}  // namespace pelorin::commands
