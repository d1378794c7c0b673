/*
 * Turns the two crawl commands' arguments into a game name and tag line and hands them to
 * crawler::crawl. The puuid variant first asks Riot for the account to learn that name and tag.
 * Both end in crawl_answer, which turns a finished crawl into its JSON summary.
 */
#include "commands/crawl.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "crawler/crawl.hpp"
#include "riot/endpoints.hpp"
#include "riot/riot_id.hpp"

namespace pelorin::commands {
namespace {

AppResult<std::string> crawl_answer(runtime::EventSink& events, const api::ApiClient& api, const riot::RiotClient& riot,
                                    std::string_view game_name, std::string_view tag_line,
                                    const std::optional<std::string>& season, std::stop_token stop,
                                    crawler::RunningCrawls* running) {
  // The sink is passed by address. `running` passes through as given, so a null pointer starts a
  // crawl that no later request can join.
  auto summary = crawler::crawl(&events, api, riot, game_name, tag_line, season, stop, running);
  if (!summary) return fail(std::move(summary).error());
  return crawler::write_crawl_summary(*summary);
}

}  // namespace

AppResult<std::string> crawl_player(const Arguments& args, runtime::EventSink& events, const api::ApiClient& api,
                                    const riot::RiotClient& riot, std::stop_token stop,
                                    crawler::RunningCrawls* running) {
  // Both keys are read before parsing. A missing or non-string riotId throws ArgumentError, and a
  // malformed ID fails through parse_riot_id, in both cases before any crawl starts.
  const auto riot_id_text = args.text("riotId");
  const auto season = args.optional_text("seasonCode");
  auto riot_id = parse_riot_id(riot_id_text);
  if (!riot_id) return fail(std::move(riot_id).error());
  return crawl_answer(events, api, riot, riot_id->game_name, riot_id->tag_line, season, stop, running);
}

AppResult<std::string> crawl_player_by_puuid(const Arguments& args, runtime::EventSink& events, const api::ApiClient& api,
                                             const riot::RiotClient& riot, std::stop_token stop,
                                             crawler::RunningCrawls* running) {
  const auto puuid = args.text("puuid");
  const auto season = args.optional_text("seasonCode");
  // The crawl is started by name and tag, so the puuid serves only to find the account. A failed
  // Riot lookup ends the command before any crawl or progress event.
  auto account = riot::account_by_puuid(riot, puuid, stop);
  if (!account) return fail(std::move(account).error());
  return crawl_answer(events, api, riot, account->game_name, account->tag_line, season, stop, running);
}

}  // namespace pelorin::commands
