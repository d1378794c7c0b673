#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "riot/client.hpp"
#include "riot/endpoints.hpp"
#include "riot/error.hpp"

namespace pelorin::crawler {

// Riot lists at most ten pages of 100 ids for one time range.
inline constexpr std::uint32_t kPageSize = 100;
inline constexpr std::uint32_t kMaxIdsPerRange = 1000;
// A range that fills its ten pages is halved while longer than this.
inline constexpr std::int64_t kSplitAboveMs = 14LL * 86'400'000;
// A season without an end carries this end until the collection replaces it by the current time.
inline constexpr std::int64_t kOpenEnd = std::numeric_limits<std::int64_t>::max();

struct TimeChunk {
  std::int64_t start_ms = 0;
  std::int64_t end_ms = 0;

  bool operator==(const TimeChunk&) const = default;
};

// The two halves of a chunk that hit the cap, earlier half first; none when the chunk is 14 days
// or shorter and its truncation is accepted.
std::optional<std::pair<TimeChunk, TimeChunk>> split_capped_chunk(TimeChunk chunk);

// One page request; the queue, start and time bounds are always set.
using PageFetch = std::function<AppResult<std::vector<std::string>>(const riot::MatchIdsQuery&)>;

struct ChunkIds {
  std::vector<std::string> ids;
  bool cap_hit = false;
  bool page_failed = false;  // a page could not be read: the chunk ended there
};

// The pages of one chunk. Fails only when Riot refuses the key; any other failed page ends the
// chunk with the ids read before it.
AppResult<ChunkIds> fetch_chunk_ids(const PageFetch& fetch, riot::RankedQueue queue, TimeChunk chunk,
                                    std::stop_token stop = {});

struct CollectedIds {
  std::vector<std::string> ids;
  // Pages that could not be read, one per chunk that ended at it: the list is incomplete.
  std::uint64_t failed_pages = 0;
};

// The ids of one queue over the window, in the order fetched (duplicates of split chunks kept).
AppResult<CollectedIds> collect_queue_ids(const PageFetch& fetch, riot::RankedQueue queue, TimeChunk window,
                                          std::stop_token stop = {});
// Both ranked queues over [start_ms, end_ms] (kOpenEnd meaning `now_ms`), sorted byte-wise without
// duplicates. A failed page ends only its chunk and is counted; Riot refusing the key ends it all.
AppResult<CollectedIds> collect_ids(const PageFetch& fetch, std::int64_t start_ms, std::int64_t end_ms,
                                    std::int64_t now_ms, std::stop_token stop = {});

// The current UTC time in epoch milliseconds.
std::int64_t utc_now_ms();

// collect_ids over the player's listing at Riot.
AppResult<CollectedIds> collect_match_ids(const riot::RiotClient& riot, std::string_view puuid, std::int64_t start_ms,
                                          std::int64_t end_ms, std::stop_token stop = {});

}  // namespace pelorin::crawler
