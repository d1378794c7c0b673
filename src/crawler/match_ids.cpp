/*
 * Gathers a player's ranked match ids from Riot's paged listing, which yields at most ten pages of
 * 100 ids for one time range. collect_ids runs collect_queue_ids for SoloQ and then Flex. Each
 * works through a stack of time chunks: fetch_chunk_ids reads a chunk's pages, and a chunk that
 * filled all ten is split in two by split_capped_chunk until it is 14 days or shorter. A failed
 * page ends only its chunk and is counted, while Riot refusing the key travels up and ends the
 * whole collection. The merged list is sorted and freed of duplicates.
 */
#include "crawler/match_ids.hpp"

#include <algorithm>
#include <chrono>

#include "core/logging.hpp"
#include "crawler/progress.hpp"

namespace pelorin::crawler {

// Example: a 30-day chunk spans 2,592,000,000 ms, more than the 1,209,600,000 limit, so mid is
// start + 1,296,000,000 and the halves are [start, mid] and [mid + 1, end], sharing no
// millisecond. A span of exactly 14 days is not split.
std::optional<std::pair<TimeChunk, TimeChunk>> split_capped_chunk(TimeChunk chunk) {
  const std::int64_t span = chunk.end_ms - chunk.start_ms;
  if (span <= kSplitAboveMs) return std::nullopt;
  const std::int64_t mid = chunk.start_ms + span / 2;
  return std::pair{TimeChunk{chunk.start_ms, mid}, TimeChunk{mid + 1, chunk.end_ms}};
}

AppResult<ChunkIds> fetch_chunk_ids(const PageFetch& fetch, riot::RankedQueue queue, TimeChunk chunk,
                                    std::stop_token stop) {
  ChunkIds result;
  riot::MatchIdsQuery query;
  query.count = kPageSize;
  query.queue = queue;
  // The query takes seconds, so milliseconds are truncated; mid and mid + 1 usually fall in the
  // same second, and the two halves can then list the same match.
  query.start_time = chunk.start_ms / 1000;
  query.end_time = chunk.end_ms / 1000;
  // Pages start at 0, 100, ..., 900, so there are ten requests at most. Leaving the loop means
  // every page was full, which is how the 1000 cap is detected.
  for (query.start = 0; query.start < kMaxIdsPerRange; query.start += kPageSize) {
    // A stop returns the ids read so far without setting page_failed, so a cancelled chunk is
    // never counted as an unreadable page.
    if (stop.stop_requested()) return result;
    auto page = fetch(query);
    if (!page) {
      // A fetch that failed because of the stop is neither logged nor counted.
      if (stop.stop_requested()) return result;
      log::warn(kLogTarget, "failed to fetch match ids page",
                {{"queue", queue_text(queue)}, {"error", page.error().message()}});
      if (page.error().refuses_key()) return fail(std::move(page).error());
      result.page_failed = true;
      return result;
    }
    // A short page is the last one. Example: 250 ids come as 100, 100 and 50, and the third page
    // ends the chunk with cap_hit left false.
    const bool full = page->size() >= kPageSize;
    result.ids.insert(result.ids.end(), std::make_move_iterator(page->begin()), std::make_move_iterator(page->end()));
    if (!full) return result;
  }
  result.cap_hit = true;
  return result;
}

AppResult<CollectedIds> collect_queue_ids(const PageFetch& fetch, riot::RankedQueue queue, TimeChunk window,
                                          std::stop_token stop) {
  CollectedIds collected;
  // The stack makes the walk depth-first, so a split chunk's halves are finished before the chunks
  // already waiting beneath them.
  std::vector<TimeChunk> stack{window};
  while (!stack.empty() && !stop.stop_requested()) {
    const TimeChunk chunk = stack.back();
    stack.pop_back();
    auto fetched = fetch_chunk_ids(fetch, queue, chunk, stop);
    if (!fetched) return fail(std::move(fetched).error());
    auto& ids = fetched->ids;
    collected.ids.insert(collected.ids.end(), std::make_move_iterator(ids.begin()), std::make_move_iterator(ids.end()));
    if (fetched->page_failed) ++collected.failed_pages;
    // Only a chunk whose ten pages were all full is split; its ids already read are kept, and its
    // halves fetch them again.
    if (!fetched->cap_hit) continue;
    if (auto halves = split_capped_chunk(chunk)) {
      // The later half goes on top, so it is fetched first.
      stack.push_back(halves->first);
      stack.push_back(halves->second);
    } else {
      // A capped chunk that is too short to split keeps only its first 1000 ids.
      log::warn(kLogTarget, "1000-cap hit on chunk <14d — accepting truncation",
                {{"queue", queue_text(queue)}, {"span_days", (chunk.end_ms - chunk.start_ms) / 86'400'000}});
    }
  }
  return collected;
}

AppResult<CollectedIds> collect_ids(const PageFetch& fetch, std::int64_t start_ms, std::int64_t end_ms,
                                    std::int64_t now_ms, std::stop_token stop) {
  // kOpenEnd becomes the current time. A window that is empty or reversed after this yields no ids
  // and makes no request.
  if (end_ms == kOpenEnd) end_ms = now_ms;
  CollectedIds collected;
  if (start_ms >= end_ms) return collected;
  // SoloQ is collected in full before Flex. A key refusal anywhere returns the error and discards
  // every id gathered so far.
  for (const auto queue : {riot::RankedQueue::SoloQ, riot::RankedQueue::Flex}) {
    auto of_queue = collect_queue_ids(fetch, queue, {start_ms, end_ms}, stop);
    if (!of_queue) return fail(std::move(of_queue).error());
    auto& ids = of_queue->ids;
    collected.ids.insert(collected.ids.end(), std::make_move_iterator(ids.begin()), std::make_move_iterator(ids.end()));
    collected.failed_pages += of_queue->failed_pages;
  }
  auto& ids = collected.ids;
  // std::unique only removes adjacent duplicates, so the byte-wise sort must come first.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return collected;
}

std::int64_t utc_now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

AppResult<CollectedIds> collect_match_ids(const riot::RiotClient& riot, std::string_view puuid, std::int64_t start_ms,
                                          std::int64_t end_ms, std::stop_token stop) {
  // The lambda captures riot, puuid and stop by reference; this is sound only because fetch is
  // used solely within the collect_ids call below.
  const PageFetch fetch = [&](const riot::MatchIdsQuery& query) {
    return riot::match_ids_by_puuid(riot, puuid, query, stop);
  };
  return collect_ids(fetch, start_ms, end_ms, utc_now_ms(), stop);
}

}  // namespace pelorin::crawler
