#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "runtime/event_sink.hpp"

namespace pelorin::crawler {

inline constexpr std::size_t kMatchesInFlight = 10;

enum class MatchOutcome : unsigned char {
  Uploaded,
  Failed,
  Cancelled,  // cut short by a stop request: not counted, no event
};

// The work for one match id; it never throws and reports its own failures.
using MatchJob = std::function<MatchOutcome(const std::string& match_id)>;

struct StageCounts {
  std::uint64_t done = 0;
  std::uint64_t uploaded = 0;
  std::uint64_t failed = 0;
};

// Where the stage's "matches" events go, and what they carry besides the counts.
struct StageProgress {
  runtime::EventSink* sink = nullptr;
  std::string puuid;
};

// Runs `job` over the ids with at most kMatchesInFlight at once, the next id starting as soon as
// one finishes. After each match the counts and its progress event are updated under one lock, so
// the events leave with done = 1, 2, ... in order. A stop request keeps further ids from starting.
StageCounts run_match_stage(std::vector<std::string> ids, const MatchJob& job, const StageProgress& progress,
                            std::stop_token stop = {});

}  // namespace pelorin::crawler
