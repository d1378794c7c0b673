/*
 * Turns crawl progress and crawl summaries into JSON payloads and delivers progress to an optional
 * event sink. Any std::exception the sink throws is swallowed, so a page that cannot take an event
 * does not stop the crawl. Small helpers give the text labels of phases and queues, and filter out
 * match ids that are already stored.
 */
#include "crawler/progress.hpp"

#include <exception>
#include <utility>

#include "json/json.hpp"

namespace pelorin::crawler {

std::string_view phase_text(CrawlPhase phase) {
  switch (phase) {
    case CrawlPhase::Starting: return "starting";
    case CrawlPhase::Profile: return "profile";
    case CrawlPhase::MatchIds: return "match_ids";
    case CrawlPhase::Matches: return "matches";
    case CrawlPhase::Done: return "done";
    case CrawlPhase::Failed: return "failed";
  }
  // Reached only for a value outside the six enumerators, for instance one produced by a cast; it
  // is labelled "done".
  return "done";
}

// Keys are written in a fixed order: puuid, phase, done, total, message. Example: a Matches event
// with done 3 and total 40 gives "phase":"matches","done":3,"total":40.
std::string write_crawl_progress(const CrawlProgress& progress) {
  std::string out = "{\"puuid\":";
  json::write_to(out, progress.puuid);
  out += ",\"phase\":";
  json::write_to(out, std::string(phase_text(progress.phase)));
  out += ",\"done\":";
  json::write_to(out, progress.done);
  out += ",\"total\":";
  json::write_to(out, progress.total);
  out += ",\"message\":";
  json::write_to(out, progress.message);
  out += '}';
  return out;
}

void emit_crawl_progress(runtime::EventSink* sink, const CrawlProgress& progress) {
  // Checking the sink first means no JSON is built when nobody is listening.
  if (sink != nullptr) emit_crawl_payload(sink, write_crawl_progress(progress));
}

void emit_crawl_payload(runtime::EventSink* sink, std::string payload_json) {
  if (sink == nullptr) return;
  // A page that cannot take the event must not end the crawl.
  try {
    sink->emit(kProgressEvent, std::move(payload_json));
  } catch (const std::exception&) {
  }
}

std::string write_crawl_summary(const CrawlSummary& summary) { return json::write(summary); }

std::string_view queue_text(riot::RankedQueue queue) {
  // Every value other than SoloQ is labelled "Flex".
  return queue == riot::RankedQueue::SoloQ ? "SoloQ" : "Flex";
}

std::vector<std::string> skip_existing_ids(const std::vector<std::string>& candidates,
                                           const std::unordered_set<std::string>& existing) {
  std::vector<std::string> kept;
  for (const auto& id : candidates) {
    // Candidate order is kept, and a candidate that appears twice is copied twice.
    if (!existing.contains(id)) kept.push_back(id);
  }
  return kept;
}

}  // namespace pelorin::crawler
