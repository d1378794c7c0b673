#include "crawler/crawl.hpp"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <utility>

#include "api/calls.hpp"
#include "api/records/match_sync.hpp"
#include "api/records/replies.hpp"
#include "api/records/requests.hpp"
#include "core/logging.hpp"
#include "crawler/match_ids.hpp"
#include "crawler/running.hpp"
#include "riot/endpoints.hpp"

namespace pelorin::crawler {
namespace {

// The platform every Riot request of the crawl goes to; the back-end files the player under it.
constexpr std::string_view kRegion = "euw1";

AppResult<void> sync_player(const api::ApiClient& api, const api::PlayerSyncRequest& request, std::stop_token stop) {
  return api.upload(api::calls::sync_player(api::write_player_sync_request(request)), std::move(stop));
}

AppResult<std::vector<std::string>> match_exists_batch(const api::ApiClient& api, const std::vector<std::string>& ids,
                                                       std::stop_token stop) {
  auto reply = api.fetch<api::Response>(api::calls::match_exists_batch(api::write_exists_batch_request({ids})),
                                        api::read_exists_batch_response, std::move(stop));
  if (!reply) return fail(std::move(reply).error());
  return std::move(reply->existing);
}

AppError cancelled() { return AppError::Other{"cancelled"}; }

}  // namespace

AppResult<api::Season> choose_season(const std::vector<api::Season>& seasons, const std::optional<std::string>& code) {
  for (const auto& season : seasons) {
    if (code ? season.code == *code : season.is_current) return season;
  }
  if (code) return fail(AppError::Other{"unknown season `" + *code + "`"});
  return fail(AppError::Other{"no season configured"});
}

AppResult<MatchOutcome> process_match(const riot::RiotClient& riot, const api::ApiClient& api,
                                      const std::string& match_id, std::stop_token stop, std::stop_token fetch_stop) {
  auto match = riot::match_by_id(riot, match_id, fetch_stop);
  if (fetch_stop.stop_requested() || stop.stop_requested()) return MatchOutcome::Cancelled;
  if (!match) {
    log::warn(kLogTarget, "fetch failed", {{"match_id", match_id}, {"error", match.error().message()}});
    // Riot refuses this key for every later request as well.
    if (match.error().is<AppError::Unauthorized>() || match.error().is<AppError::Forbidden>()) {
      return fail(std::move(match).error());
    }
    return MatchOutcome::Failed;
  }
  if (match->info.participants.empty() || match->info.teams.empty()) return MatchOutcome::Skipped;
  const auto request = api::build_match_sync_request(match->info, match_id);
  if (auto sent = api.upload(api::calls::sync_match(api::write_match_sync_request(request)), stop); !sent) {
    if (stop.stop_requested()) return MatchOutcome::Cancelled;
    log::warn(kLogTarget, "sync failed", {{"match_id", match_id}, {"error", sent.error().message()}});
    return MatchOutcome::Failed;
  }
  return MatchOutcome::Uploaded;
}

namespace {

// The rest of a crawl once its account is known: the summoner, the player upload, the match ids
// and the match stage.
AppResult<CrawlSummary> crawl_account(runtime::EventSink* sink, const api::ApiClient& api, const riot::RiotClient& riot,
                                      const api::Season& season, const riot::AccountDto& account,
                                      runtime::Clock::time_point t0, std::stop_token stop) {
  const std::string& puuid = account.puuid;
  emit_crawl_progress(sink, {puuid, CrawlPhase::Profile, 0, 0, std::nullopt});

  auto summoner = riot::summoner_by_puuid(riot, puuid, stop);
  if (!summoner) return fail(std::move(summoner).error());
  if (auto synced = sync_player(api, {puuid, account.game_name, account.tag_line, std::string(kRegion),
                                      summoner->summoner_level, summoner->profile_icon_id},
                                  stop);
      !synced) {
    return fail(std::move(synced).error());
  }
  emit_crawl_progress(sink, {puuid, CrawlPhase::MatchIds, 0, 0, std::nullopt});

  const std::int64_t end_ms = season.end_at.value_or(kOpenEnd);
  const auto candidates = collect_match_ids(riot, puuid, season.start_at, end_ms, stop);
  if (stop.stop_requested()) return fail(cancelled());
  log::info(kLogTarget, "candidate match IDs", {{"count", std::uint64_t{candidates.size()}}, {"season", season.code}});

  std::unordered_set<std::string> existing;
  if (!candidates.empty()) {
    if (auto stored = match_exists_batch(api, candidates, stop)) {
      existing.insert(std::make_move_iterator(stored->begin()), std::make_move_iterator(stored->end()));
    } else if (stop.stop_requested()) {
      return fail(cancelled());
    } else {
      log::warn(kLogTarget, "match_exists_batch failed — fetching all matches", {{"error", stored.error().message()}});
    }
  }
  auto to_fetch = skip_existing_ids(candidates, existing);
  const auto skipped = static_cast<std::int64_t>(candidates.size() - to_fetch.size());
  const std::uint64_t total = to_fetch.size();
  log::info(kLogTarget, "filtered out matches already in DB", {{"to_fetch", total}, {"skipped_existing", skipped}});
  emit_crawl_progress(sink, {puuid, CrawlPhase::Matches, 0, total, std::nullopt});

  // A key that Riot refuses ends the stage: no further match starts and fetches still waiting for
  // their turn give up, while uploads of matches already fetched go on.
  std::stop_source halt;
  const std::stop_callback follow(stop, [&halt] { halt.request_stop(); });
  std::mutex refusal_mutex;
  std::optional<AppError> refusal;
  const MatchJob job = [&](const std::string& match_id) {
    auto outcome = process_match(riot, api, match_id, stop, halt.get_token());
    if (outcome) return *outcome;
    {
      std::lock_guard lock(refusal_mutex);
      if (!refusal) refusal = std::move(outcome).error();
    }
    halt.request_stop();
    return MatchOutcome::Failed;
  };
  const auto counts = run_match_stage(std::move(to_fetch), job, {sink, puuid}, halt.get_token());
  if (stop.stop_requested()) return fail(cancelled());
  if (refusal) return fail(std::move(*refusal));

  const auto elapsed = riot.clock().now() - t0;
  const auto duration_ms =
      static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
  const auto new_matches = static_cast<std::int64_t>(counts.uploaded);
  const auto failed = static_cast<std::int64_t>(counts.failed);
  log::info(kLogTarget, "crawl complete",
            {{"season", season.code}, {"new_matches", new_matches}, {"failed", failed}, {"duration_ms", duration_ms}});
  emit_crawl_progress(sink, {puuid, CrawlPhase::Done, total, total, std::nullopt});

  return CrawlSummary{puuid, account.game_name, account.tag_line, new_matches, skipped, failed, duration_ms};
}

}  // namespace

AppResult<CrawlSummary> crawl(runtime::EventSink* sink, const api::ApiClient& api, const riot::RiotClient& riot,
                              std::string_view game_name, std::string_view tag_line,
                              const std::optional<std::string>& season_code, std::stop_token stop,
                              RunningCrawls* running) {
  const auto t0 = riot.clock().now();

  auto seasons = api.fetch<std::vector<api::Season>>(api::calls::fetch_seasons(), api::read_season_list, stop);
  if (!seasons) return fail(std::move(seasons).error());
  auto chosen = choose_season(*seasons, season_code);
  if (!chosen) return fail(std::move(chosen).error());
  const api::Season& season = *chosen;

  log::info(kLogTarget, "starting crawl", {{"game_name", game_name}, {"tag_line", tag_line}, {"season", season.code}});
  emit_crawl_progress(sink, {std::nullopt, CrawlPhase::Starting, 0, 0, "Saison : " + season.label});

  auto account = riot::account_by_riot_id(riot, game_name, tag_line, stop);
  if (!account) return fail(std::move(account).error());
  if (running == nullptr) return crawl_account(sink, api, riot, season, *account, t0, stop);

  auto entered = running->enter(account->puuid, season.code, sink);
  if (auto* joined = std::get_if<RunningCrawls::Joined>(&entered)) {
    // The page learns at once how far the running crawl has come, not at its next event.
    const auto last = joined->last_progress();
    if (last) {
      emit_crawl_payload(sink, *last);
    } else {
      emit_crawl_progress(sink, {account->puuid, CrawlPhase::Profile, 0, 0, std::nullopt});
    }
    return joined->wait(stop);
  }
  auto& lease = std::get<RunningCrawls::Lease>(entered);
  auto result = crawl_account(lease.sink(), api, riot, season, *account, t0, stop);
  lease.finish(result);
  return result;
}

}  // namespace pelorin::crawler
