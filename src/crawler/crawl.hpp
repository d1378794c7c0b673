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
#include "riot/client.hpp"
#include "riot/error.hpp"

namespace pelorin::crawler {

// The season to crawl: the first whose code equals `code` byte for byte, or without a code the
// first flagged current. Errors: "unknown season `{}`" and "no season configured".
AppResult<api::Season> choose_season(const std::vector<api::Season>& seasons, const std::optional<std::string>& code);

// Fetches one match from Riot and uploads it to the back-end; logs its own failures.
MatchOutcome process_match(const riot::RiotClient& riot, const api::ApiClient& api, const std::string& match_id,
                           std::stop_token stop = {});

// Crawls one player's ranked matches of a season and uploads the new ones. Only a failure up to
// the player upload ends it with an error; after that it always reaches its summary. Progress
// events go to `sink` when there is one. A stop request ends it with "cancelled".
AppResult<CrawlSummary> crawl(runtime::EventSink* sink, const api::ApiClient& api, const riot::RiotClient& riot,
                              std::string_view game_name, std::string_view tag_line,
                              const std::optional<std::string>& season_code, std::stop_token stop = {});

}  // namespace pelorin::crawler
