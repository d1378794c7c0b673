#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "runtime/event_sink.hpp"
#include "json/record.hpp"
#include "riot/endpoints.hpp"

namespace pelorin::crawler {

// Every crawler event is logged under this target, whoever calls it.
inline constexpr std::string_view kLogTarget = "pelorin_lib::crawler";
inline constexpr std::string_view kProgressEvent = "crawl:progress";

// Failed is the last event of a crawl that ended in an error after its first event.
enum class CrawlPhase : unsigned char { Starting, Profile, MatchIds, Matches, Done, Failed };

std::string_view phase_text(CrawlPhase phase);

// The payload of one "crawl:progress" event.
struct CrawlProgress {
  std::optional<std::string> puuid;  // none only before the account is known
  CrawlPhase phase = CrawlPhase::Starting;
  std::uint64_t done = 0;
  std::uint64_t total = 0;
  std::optional<std::string> message;
};

std::string write_crawl_progress(const CrawlProgress& progress);

// Sends the event through `sink` when there is one; never waits on the page and never fails.
void emit_crawl_progress(runtime::EventSink* sink, const CrawlProgress& progress);
// The same for a progress already written.
void emit_crawl_payload(runtime::EventSink* sink, std::string payload_json);

// What a finished crawl hands back to the page.
struct CrawlSummary {
  std::string puuid;
  std::string game_name;
  std::string tag_line;
  std::int64_t new_matches = 0;
  std::int64_t skipped_existing = 0;
  std::int64_t failed_matches = 0;
  // Listing pages that could not be read. Each ended its slice (one queue over a span of dates):
  // the slice's later pages, and the halves it would have been split into, were never asked.
  std::int64_t failed_id_pages = 0;
  std::int64_t duration_ms = 0;

  bool operator==(const CrawlSummary&) const = default;
};

std::string write_crawl_summary(const CrawlSummary& summary);

// "SoloQ" or "Flex": how a queue appears in log fields.
std::string_view queue_text(riot::RankedQueue queue);

// The candidates not in `existing`, copied in candidate order; one set lookup per candidate.
std::vector<std::string> skip_existing_ids(const std::vector<std::string>& candidates,
                                           const std::unordered_set<std::string>& existing);

}  // namespace pelorin::crawler

template <>
struct pelorin::json::Record<pelorin::crawler::CrawlSummary> {
  using T = crawler::CrawlSummary;
  static constexpr std::string_view name = "CrawlSummary";
  static constexpr auto fields = std::make_tuple(
      required("puuid", &T::puuid),
      required("gameName", &T::game_name),
      required("tagLine", &T::tag_line),
      required("newMatches", &T::new_matches),
      required("skippedExisting", &T::skipped_existing),
      required("failedMatches", &T::failed_matches),
      required("failedIdPages", &T::failed_id_pages),
      required("durationMs", &T::duration_ms));
};
