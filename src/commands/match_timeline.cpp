/*
 * Fetches a match's timeline through the state's Riot client, writes the document back to JSON
 * text for summarise_timeline, and answers with the summary as JSON. An error from either step
 * becomes the command's failure.
 */
#include "commands/match_timeline.hpp"

#include "json/json.hpp"
#include "riot/endpoints.hpp"
#include "riot/timeline_summary.hpp"

namespace pelorin::commands {

Outcome get_match_timeline(AppState& state, const Arguments& args, std::stop_token stop) {
  const auto match_id = args.text("matchId");
  auto document = riot::timeline_by_match_id(state.riot_client, match_id, std::move(stop));
  if (!document) return fail(std::move(document).error());
  auto timeline = riot::summarise_timeline(json::write(document.value()));
  if (!timeline) return fail(std::move(timeline).error());
  return json::write(timeline.value());
}

}  // namespace pelorin::commands
