#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "api/client.hpp"
#include "api/records/profile.hpp"
#include "runtime/event_sink.hpp"
#include "crawler/match_stage.hpp"
#include "crawler/progress.hpp"
#include "crawler/running.hpp"
#include "riot/client.hpp"
#include "riot/error.hpp"

namespace pelorin::crawler {

// The season to crawl: the first whose code equals `code` byte for byte, or without a code the
// first flagged current. Errors: "unknown season `{}`" and "no season configured".
AppResult<api::Season> choose_season(const std::vector<api::Season>& seasons, const std::optional<std::string>& code);

// Fetches one match from Riot and uploads it to the back-end; logs its own failures (a match without
// participants or teams is one). Fails only when Riot refuses the key (401 or 403), which no later
// request would get past. `fetch_stop` gives up a fetch in flight alone: a match already fetched is
// still uploaded, and its upload ends only on `stop`.
AppResult<MatchOutcome> process_match(const riot::RiotClient& riot, const api::ApiClient& api,
                                      const std::string& match_id, std::stop_token stop = {},
                                      std::stop_token fetch_stop = {});

// Crawls one player's ranked matches of a season and uploads the new ones. Only a failure up to
// the player upload, or Riot refusing the key later on, ends it with an error; otherwise it reaches
// its summary, which counts the matches and the id pages it could not read. Progress events go to
// `sink` when there is one; a crawl that fails after its first event ends them with a "failed" one.
// A stop request ends it with "cancelled". With `running`, a crawl of a player and season already running is joined: no
// second crawl starts, and the answer is the running crawl's once it ends.
AppResult<CrawlSummary> crawl(runtime::EventSink* sink, const api::ApiClient& api, const riot::RiotClient& riot,
                              std::string_view game_name, std::string_view tag_line,
                              const std::optional<std::string>& season_code, std::stop_token stop = {},
                              RunningCrawls* running = nullptr);

}  // namespace pelorin::crawler
