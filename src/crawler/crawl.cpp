/*
 * Crawls one player's matches for a season into the back-end. crawl checks that the back-end takes
 * writes, picks the season and resolves the Riot id. It then joins a running crawl of the same
 * player and season, or runs the stages itself. The stages look up the summoner, upload the
 * player, collect match ids and drop those already stored. run_match_stage then fetches and
 * uploads each remaining match. Progress sends phase events and remembers the last, so a failure
 * ends with a Failed event where the crawl stood.
 */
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

// Sends every candidate id in one request and returns the reply's existing list.
AppResult<std::vector<std::string>> match_exists_batch(const api::ApiClient& api, const std::vector<std::string>& ids,
                                                       std::stop_token stop) {
  auto reply = api.fetch<api::Response>(api::calls::match_exists_batch(api::write_exists_batch_request({ids})),
                                        api::read_exists_batch_response, std::move(stop));
  if (!reply) return fail(std::move(reply).error());
  return std::move(reply->existing);
}

// Every cancelled path fails with this same error.
AppError cancelled() { return AppError::Other{"cancelled"}; }

}  // namespace

// With a code, returns the first season whose code equals it; without one, the first marked
// current. An empty list fails either way: code "x" gives "unknown season `x`".
AppResult<api::Season> choose_season(const std::vector<api::Season>& seasons, const std::optional<std::string>& code) {
  for (const auto& season : seasons) {
    if (code ? season.code == *code : season.is_current) return season;
  }
  if (code) return fail(AppError::Other{"unknown season `" + *code + "`"});
  return fail(AppError::Other{"no season configured"});
}

// The fetch listens to fetch_stop, which the stage also fires on a key refusal, while the upload
// listens only to the caller's stop.
AppResult<MatchOutcome> process_match(const riot::RiotClient& riot, const api::ApiClient& api,
                                      const std::string& match_id, std::stop_token stop, std::stop_token fetch_stop) {
  auto match = riot::match_by_id(riot, match_id, fetch_stop);
  // Checked before the fetch result, so after cancellation a fetched match is not uploaded and
  // counts as Cancelled.
  if (stop.stop_requested()) return MatchOutcome::Cancelled;
  if (!match) {
    // A fetch cut short by the halt is Cancelled, not a failed match.
    if (fetch_stop.stop_requested()) return MatchOutcome::Cancelled;
    log::warn(kLogTarget, "fetch failed", {{"match_id", match_id}, {"error", match.error().message()}});
    // Only a key refusal becomes an error and ends the stage; any other fetch error costs this
    // match alone.
    if (match.error().refuses_key()) return fail(std::move(match).error());
    return MatchOutcome::Failed;
  }
  // Nothing the back-end could store: counted as failed, so the crawl's answer tells it.
  if (match->info.participants.empty() || match->info.teams.empty()) {
    log::warn(kLogTarget, "match without participants or teams",
              {{"match_id", match_id},
               {"participants", std::uint64_t{match->info.participants.size()}},
               {"teams", std::uint64_t{match->info.teams.size()}}});
    return MatchOutcome::Failed;
  }
  const auto request = api::build_match_sync_request(match->info, match_id);
  if (auto sent = api.upload(api::calls::sync_match(api::write_match_sync_request(request)), stop); !sent) {
    // An upload that failed because the crawl was cancelled is not counted as a failure.
    if (stop.stop_requested()) return MatchOutcome::Cancelled;
    log::warn(kLogTarget, "sync failed", {{"match_id", match_id}, {"error", sent.error().message()}});
    return MatchOutcome::Failed;
  }
  return MatchOutcome::Uploaded;
}

namespace {

// Sends a crawl's progress events and remembers where it stood, so that a crawl that fails can
// tell the page with its last event, which ends the page's progress display.
class Progress {
 public:
  explicit Progress(runtime::EventSink* sink) : sink_(sink) {}

  void send(CrawlProgress progress) {
    emit_crawl_progress(sink_, progress);
    last_ = std::move(progress);
  }
  // Where the crawl stands after events sent by others (the match stage's).
  void stand_at(CrawlProgress progress) { last_ = std::move(progress); }
  // The "failed" event, once something was sent.
  void fail(const AppError& error) {
    // Does nothing before the first event. Otherwise it repeats the last done and total with the
    // error's message, so Matches 3 of 10 becomes Failed 3 of 10.
    if (last_) send({last_->puuid, CrawlPhase::Failed, last_->done, last_->total, error.message()});
  }
  runtime::EventSink* sink() const { return sink_; }

 private:
  runtime::EventSink* sink_;
  std::optional<CrawlProgress> last_;
};

// The rest of a crawl once its account is known: the summoner, the player upload, the match ids
// and the match stage.
AppResult<CrawlSummary> crawl_stages(Progress& progress, const api::ApiClient& api, const riot::RiotClient& riot,
                                     const api::Season& season, const riot::AccountDto& account,
                                     runtime::Clock::time_point t0, std::stop_token stop) {
  const std::string& puuid = account.puuid;
  // Profile, MatchIds and Matches are each announced before their work starts; Done is sent after.
  progress.send({puuid, CrawlPhase::Profile, 0, 0, std::nullopt});

  auto summoner = riot::summoner_by_puuid(riot, puuid, stop);
  if (!summoner) return fail(std::move(summoner).error());
  if (auto synced = sync_player(api, {puuid, account.game_name, account.tag_line, std::string(kRegion),
                                      summoner->summoner_level, summoner->profile_icon_id},
                                  stop);
      !synced) {
    return fail(std::move(synced).error());
  }
  progress.send({puuid, CrawlPhase::MatchIds, 0, 0, std::nullopt});

  const std::int64_t end_ms = season.end_at.value_or(kOpenEnd);
  auto collected = collect_match_ids(riot, puuid, season.start_at, end_ms, stop);
  // Cancellation is checked before the result, so a cancelled collection reports "cancelled"
  // rather than its own error.
  if (stop.stop_requested()) return fail(cancelled());
  if (!collected) return fail(std::move(collected).error());
  const auto& candidates = collected->ids;
  // Failed pages do not fail the crawl; their count is only carried into the summary.
  const auto failed_pages = static_cast<std::int64_t>(collected->failed_pages);
  log::info(kLogTarget, "candidate match IDs", {{"count", std::uint64_t{candidates.size()}}, {"season", season.code}});

  std::unordered_set<std::string> existing;
  if (!candidates.empty()) {
    if (auto stored = match_exists_batch(api, candidates, stop)) {
      existing.insert(std::make_move_iterator(stored->begin()), std::make_move_iterator(stored->end()));
    } else if (stop.stop_requested()) {
      return fail(cancelled());
    } else {
      // A failed existence check is not fatal: existing stays empty, so every candidate is
      // fetched.
      log::warn(kLogTarget, "match_exists_batch failed — fetching all matches", {{"error", stored.error().message()}});
    }
  }
  auto to_fetch = skip_existing_ids(candidates, existing);
  // If 25 of 40 candidates are stored, to_fetch holds 15 and skipped is 25.
  const auto skipped = static_cast<std::int64_t>(candidates.size() - to_fetch.size());
  const std::uint64_t total = to_fetch.size();
  log::info(kLogTarget, "filtered out matches already in DB", {{"to_fetch", total}, {"skipped_existing", skipped}});
  progress.send({puuid, CrawlPhase::Matches, 0, total, std::nullopt});

  // A key that Riot refuses ends the stage: no further match starts and the fetches in flight give
  // up, but a match already fetched is still uploaded, and an upload once started ends only on `stop`.
  std::stop_source halt;
  // The caller's stop also fires halt, so the stage watches one token. Declared after halt, this
  // callback is destroyed first.
  const std::stop_callback follow(stop, [&halt] { halt.request_stop(); });
  std::mutex refusal_mutex;
  std::optional<AppError> refusal;
  // refusal is shared by every call of the job and written under refusal_mutex; only the first
  // refusal is kept.
  const MatchJob job = [&](const std::string& match_id) {
    auto outcome = process_match(riot, api, match_id, stop, halt.get_token());
    if (outcome) return *outcome;
    {
      std::lock_guard lock(refusal_mutex);
      if (!refusal) refusal = std::move(outcome).error();
    }
    // The halt stops new matches and the fetches in flight; this match itself counts as failed.
    halt.request_stop();
    return MatchOutcome::Failed;
  };
  const auto counts = run_match_stage(std::move(to_fetch), job, {progress.sink(), puuid}, halt.get_token());
  // run_match_stage sent the match events itself, so Progress learns where it stopped and a later
  // failure reports counts.done.
  progress.stand_at({puuid, CrawlPhase::Matches, counts.done, total, std::nullopt});
  if (stop.stop_requested()) return fail(cancelled());
  if (refusal) return fail(std::move(*refusal));

  // Measured on the Riot client's clock from t0, which was taken before the season was fetched.
  const auto elapsed = riot.clock().now() - t0;
  const auto duration_ms =
      static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
  const auto new_matches = static_cast<std::int64_t>(counts.uploaded);
  const auto failed = static_cast<std::int64_t>(counts.failed);
  log::info(kLogTarget, "crawl complete",
            {{"season", season.code}, {"new_matches", new_matches}, {"failed", failed}, {"duration_ms", duration_ms}});
  progress.send({puuid, CrawlPhase::Done, total, total, std::nullopt});

  return CrawlSummary{puuid, account.game_name, account.tag_line, new_matches, skipped, failed, failed_pages, duration_ms};
}

// Gives the stages their own Progress and turns any error into a final Failed event.
AppResult<CrawlSummary> crawl_account(runtime::EventSink* sink, const api::ApiClient& api, const riot::RiotClient& riot,
                                      const api::Season& season, const riot::AccountDto& account,
                                      runtime::Clock::time_point t0, std::stop_token stop) {
  Progress progress(sink);
  auto result = crawl_stages(progress, api, riot, season, account, t0, std::move(stop));
  if (!result) progress.fail(result.error());
  return result;
}

}  // namespace

AppResult<CrawlSummary> crawl(runtime::EventSink* sink, const api::ApiClient& api, const riot::RiotClient& riot,
                              std::string_view game_name, std::string_view tag_line,
                              const std::optional<std::string>& season_code, std::stop_token stop,
                              RunningCrawls* running) {
  const auto t0 = riot.clock().now();
  // Nothing fetched could be stored: no Riot request is spent.
  if (auto refusal = api.write_refusal()) return fail(std::move(*refusal));

  auto seasons = api.fetch<std::vector<api::Season>>(api::calls::fetch_seasons(), api::read_season_list, stop);
  if (!seasons) return fail(std::move(seasons).error());
  auto chosen = choose_season(*seasons, season_code);
  if (!chosen) return fail(std::move(chosen).error());
  const api::Season& season = *chosen;

  log::info(kLogTarget, "starting crawl", {{"game_name", game_name}, {"tag_line", tag_line}, {"season", season.code}});
  Progress progress(sink);
  // Starting carries no puuid, since the account is not known yet, and the season's label as its
  // message.
  progress.send({std::nullopt, CrawlPhase::Starting, 0, 0, "Saison : " + season.label});

  auto account = riot::account_by_riot_id(riot, game_name, tag_line, stop);
  if (!account) {
    // Starting was sent, so fail has a last event to report from.
    progress.fail(account.error());
    return fail(std::move(account).error());
  }
  // Without a registry the crawl runs alone and nothing can join it.
  if (running == nullptr) return crawl_account(sink, api, riot, season, *account, t0, stop);

  auto entered = running->enter(account->puuid, season.code, sink);
  if (auto* joined = std::get_if<RunningCrawls::Joined>(&entered)) {
    // The page learns at once how far the running crawl has come, not at its next event; the
    // running crawl tells the page how it ends.
    joined->replay(write_crawl_progress({account->puuid, CrawlPhase::Profile, 0, 0, std::nullopt}));
    return joined->wait(stop);
  }
  // The lease holder crawls with the lease's sink and passes the result to finish before returning
  // it.
  auto& lease = std::get<RunningCrawls::Lease>(entered);
  auto result = crawl_account(lease.sink(), api, riot, season, *account, t0, stop);
  lease.finish(result);
  return result;
}

}  // namespace pelorin::crawler
