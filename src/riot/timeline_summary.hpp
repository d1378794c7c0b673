#pragma once

#include <string_view>

#include "riot/error.hpp"
#include "riot/records/timeline.hpp"

namespace pelorin::riot {

// Turns a match-v5 timeline document into what the match page draws. Pure and tolerant: only text
// that is not one JSON document (AppError::Json) and a root without "info" (AppError::Other,
// "timeline: missing info") fail; every other missing or ill-typed value takes a default or is
// passed over.
AppResult<MatchTimeline> summarise_timeline(std::string_view text);

}  // namespace pelorin::riot
