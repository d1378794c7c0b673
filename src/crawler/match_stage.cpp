#include "crawler/match_stage.hpp"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>

#include "crawler/progress.hpp"

namespace pelorin::crawler {

StageCounts run_match_stage(std::vector<std::string> ids, const MatchJob& job, const StageProgress& progress,
                            std::stop_token stop) {
  const std::uint64_t total = ids.size();
  std::mutex mutex;
  std::size_t next = 0;
  StageCounts counts;

  // Each worker is one slot: it takes the next id only once its previous match is counted.
  auto worker = [&] {
    for (;;) {
      std::string id;
      {
        std::lock_guard lock(mutex);
        if (next == ids.size() || stop.stop_requested()) return;
        id = std::move(ids[next++]);
      }
      MatchOutcome outcome = MatchOutcome::Failed;
      // An escaping exception would end the process from this thread; it counts as a failure.
      try {
        outcome = job(id);
      } catch (const std::exception&) {
      }
      if (outcome == MatchOutcome::Cancelled) return;
      std::lock_guard lock(mutex);
      if (outcome == MatchOutcome::Uploaded) ++counts.uploaded;
      if (outcome == MatchOutcome::Failed) ++counts.failed;
      ++counts.done;
      emit_crawl_progress(progress.sink, {progress.puuid, CrawlPhase::Matches, counts.done, total, std::nullopt});
    }
  };

  {
    std::vector<std::jthread> slots;
    const std::size_t width = std::min(kMatchesInFlight, ids.size());
    for (std::size_t i = 0; i < width; ++i) slots.emplace_back(worker);
  }
  return counts;
}

}  // namespace pelorin::crawler
