/*
 * Tests the match-id collection stage against an in-memory listing that pages its games newest
 * first, filters them by queue and by inclusive second bounds, and can fail chosen queries by
 * their index. split_capped_chunk is checked on its fourteen-day threshold. fetch_chunk_ids is
 * checked on paging 100 at a time up to ten pages, and on how a failed or refused page ends a
 * chunk. collect_queue_ids is checked on halving capped ranges, later half first. collect_ids is
 * checked on joining both queues, adding up failed pages, skipping empty windows and sorting
 * without duplicates. Warnings are read through log::Capture, kept only at Warn level for the
 * crawler target.
 */
#include "crawler/match_ids.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/logging.hpp"

namespace pelorin::crawler {
namespace {

using riot::MatchIdsQuery;
using riot::RankedQueue;
using Ids = std::vector<std::string>;

constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kT0 = 1'735'689'600'000;  // 2025-01-01T00:00:00Z

// A stand-in for Riot's listing: games at given epoch seconds, newest first, paged by start and
// count, filtered by queue and by startTime <= t <= endTime. Every query is recorded.
struct Listing {
  struct Game {
    std::string id;
    RankedQueue queue;
    std::int64_t at_s;
  };
  std::vector<Game> games;
  std::vector<MatchIdsQuery> queries;
  // Keys are zero-based positions in `queries`, counted across queues and chunks, so key 2 fails
  // the third query made, whatever it asked for.
  std::map<std::size_t, AppError> failures;  // query index -> error

  // Game i lands at from_ms / 1000 + i * step_s seconds, so 2,400 games at a 720 s step span
  // 1,728,000 s, exactly 20 days.
  void add_dense(RankedQueue queue, std::int64_t from_ms, int count, std::int64_t step_s, const std::string& prefix) {
    for (int i = 0; i < count; ++i) games.push_back({prefix + std::to_string(i), queue, from_ms / 1000 + i * step_s});
  }

  // Each query is recorded before the failure check, so a failed query still advances the index.
  // Both time bounds are dereferenced unconditionally, so every query under test must carry them.
  PageFetch fetch() {
    return [this](const MatchIdsQuery& query) -> AppResult<Ids> {
      queries.push_back(query);
      if (auto failure = failures.find(queries.size() - 1); failure != failures.end()) return fail(failure->second);
      std::vector<const Game*> matching;
      for (const auto& game : games) {
        if (game.queue == query.queue && game.at_s >= *query.start_time && game.at_s <= *query.end_time) {
          matching.push_back(&game);
        }
      }
      // Newest first, so start 0 returns the latest games, and later pages reach further back.
      std::sort(matching.begin(), matching.end(), [](auto* a, auto* b) { return a->at_s > b->at_s; });
      Ids page;
      // A start past the matching games yields an empty page, which the code under test treats as
      // a short page that ends paging.
      for (std::size_t i = query.start; i < matching.size() && page.size() < query.count; ++i) {
        page.push_back(matching[i]->id);
      }
      return page;
    };
  }
};

std::vector<log::Event> warnings(const log::Capture& capture) {
  std::vector<log::Event> out;
  for (auto& event : capture.events()) {
    if (event.level == log::Level::Warn && event.target == "pelorin_lib::crawler") out.push_back(event);
  }
  return out;
}

TEST(SplitCappedChunk, HalvesOnlyChunksLongerThanFourteenDays) {
  // The split needs a span strictly longer than fourteen days; exactly fourteen stays whole.
  EXPECT_FALSE(split_capped_chunk({kT0, kT0 + 14 * kDayMs}));
  EXPECT_FALSE(split_capped_chunk({kT0, kT0 + 1}));
  const auto halves = split_capped_chunk({kT0, kT0 + 14 * kDayMs + 1});
  ASSERT_TRUE(halves);
  // A span of 1,209,600,001 ms halves with the remainder dropped to 604,800,000. The first half
  // ends there and the second starts one millisecond later, so no instant is covered twice.
  EXPECT_EQ(halves->first, (TimeChunk{kT0, kT0 + 604'800'000}));
  EXPECT_EQ(halves->second, (TimeChunk{kT0 + 604'800'001, kT0 + 14 * kDayMs + 1}));
}

TEST(FetchChunkIds, PagesUntilAShortPageOrTheTenthFullOne) {
  struct Case {
    int games;
    std::size_t pages;
    bool cap_hit;
  };
  // 1000 games fill the tenth page (cap); 999 leave it at 99; 1500 stop after ten pages anyway.
  for (const auto& c : {Case{0, 1, false}, Case{250, 3, false}, Case{999, 10, false}, Case{1000, 10, true},
                        Case{1500, 10, true}}) {
    // With games one minute apart all fall in the window. For example, 250 games give pages of
    // 100, 100 and 50, and the short third page stops paging after three queries.
    SCOPED_TRACE(c.games);
    Listing listing;
    listing.add_dense(RankedQueue::Flex, kT0, c.games, 60, "EUW1_");
    log::Capture capture;
    // The bounds truncate to seconds: 999 ms past kT0 gives kT0 / 1000, and 30 days plus 1,999 ms
    // gives 30 * 86,400 + 1 seconds past it.
    const auto chunk = fetch_chunk_ids(listing.fetch(), RankedQueue::Flex, {kT0 + 999, kT0 + 30 * kDayMs + 1999});
    ASSERT_TRUE(chunk.ok());
    EXPECT_EQ(chunk->cap_hit, c.cap_hit);
    EXPECT_FALSE(chunk->page_failed);
    EXPECT_EQ(chunk->ids.size(), std::min(c.games, 1000));
    ASSERT_EQ(listing.queries.size(), c.pages);
    for (std::size_t i = 0; i < c.pages; ++i) {
      const auto& q = listing.queries[i];
      EXPECT_EQ(q.start, i * 100);
      EXPECT_EQ(q.count, 100u);
      EXPECT_EQ(q.queue, RankedQueue::Flex);
      // Whole seconds, truncated; the same bounds on every page of the chunk.
      EXPECT_EQ(q.start_time, kT0 / 1000);
      EXPECT_EQ(q.end_time, kT0 / 1000 + 30 * 86'400 + 1);
    }
    EXPECT_TRUE(warnings(capture).empty());
  }
}

TEST(FetchChunkIds, AFailedPageEndsTheChunkKeepingEarlierIdsAndARefusedKeyFailsIt) {
  struct Case {
    AppError error;
    bool refused;
  };
  const Case cases[] = {
      {AppError::NotFound{}, false},
      {AppError::ServerError{500}, false},
      {AppError::Forbidden{}, true},
      {AppError::Unauthorized{}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error.message());
    Listing listing;
    listing.add_dense(RankedQueue::SoloQ, kT0, 1200, 60, "EUW1_");
    // Index 2 is the third page, so two full pages, 200 ids, come back before the failure.
    listing.failures.emplace(2, c.error);
    log::Capture capture;
    const auto chunk = fetch_chunk_ids(listing.fetch(), RankedQueue::SoloQ, {kT0, kT0 + 30 * kDayMs});
    EXPECT_EQ(listing.queries.size(), 3u);
    const auto logged = warnings(capture);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].message, "failed to fetch match ids page");
    EXPECT_EQ(logged[0].fields, (decltype(logged[0].fields){{"queue", "SoloQ"}, {"error", c.error.message()}}));
    // A refused key fails the whole chunk with the page's own error and drops the ids already
    // gathered. Other errors only mark page_failed and keep them.
    if (c.refused) {
      ASSERT_FALSE(chunk.ok());
      EXPECT_EQ(chunk.error().message(), c.error.message());
      continue;
    }
    ASSERT_TRUE(chunk.ok());
    EXPECT_EQ(chunk->ids.size(), 200u);
    EXPECT_FALSE(chunk->cap_hit);
    EXPECT_TRUE(chunk->page_failed);
  }
}

TEST(CollectQueueIds, SplitsBusyRangesLaterHalfFirstAndAcceptsShortCappedOnes) {
  // 2,400 games over 20 days (one every 12 minutes): the whole range hits the cap and is split into
  // two halves of about 10 days and 1,200 games, each capped again but too short to split.
  Listing listing;
  listing.add_dense(RankedQueue::SoloQ, kT0, 2400, 720, "EUW1_");
  log::Capture capture;
  const TimeChunk window{kT0, kT0 + 20 * kDayMs};
  const auto collected = collect_queue_ids(listing.fetch(), RankedQueue::SoloQ, window);
  ASSERT_TRUE(collected.ok());

  // Ten pages of the capped whole range, then ten of each capped half.
  ASSERT_EQ(listing.queries.size(), 30u);
  const std::int64_t mid = kT0 + 10 * kDayMs;
  // Queries 10 to 19 belong to the later half; its start is mid + 1 ms truncated to seconds.
  EXPECT_EQ(listing.queries[10].start_time, (mid + 1) / 1000);  // later half next
  EXPECT_EQ(listing.queries[10].end_time, window.end_ms / 1000);
  EXPECT_EQ(listing.queries[20].start_time, kT0 / 1000);
  EXPECT_EQ(listing.queries[20].end_time, mid / 1000);
  EXPECT_EQ(collected->ids.size(), 3000u);  // duplicates of the split range stay until the final sort
  EXPECT_EQ(collected->failed_pages, 0u);

  const auto logged = warnings(capture);
  ASSERT_EQ(logged.size(), 2u);
  // The later half is one millisecond short of 10 days; the earlier one is exactly 10.
  const char* days[] = {"9", "10"};
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(logged[i].message, "1000-cap hit on chunk <14d — accepting truncation");
    EXPECT_EQ(logged[i].fields, (decltype(logged[i].fields){{"queue", "SoloQ"}, {"span_days", days[i]}}));
  }
}

TEST(CollectQueueIds, AFailedChunkIsCountedWithoutStoppingTheOthers) {
  Listing listing;
  // The window of 16 days exceeds fourteen, so the capped whole range is halved at 8 days.
  listing.add_dense(RankedQueue::SoloQ, kT0, 1100, 1200, "EUW1_");  // 1,100 games over ~15 days
  // The later half's chunk ends at this failure and adds no ids, only one failed page.
  listing.failures.emplace(10, AppError::ServerError{503});          // first page of the later half
  const auto collected = collect_queue_ids(listing.fetch(), RankedQueue::SoloQ, {kT0, kT0 + 16 * kDayMs});
  ASSERT_TRUE(collected.ok());
  // 10 pages of the whole range, the failed page, then the 577 games of the earlier half in 6 pages.
  ASSERT_EQ(listing.queries.size(), 17u);
  EXPECT_EQ(listing.queries[11].start_time, kT0 / 1000);
  // 1,000 ids come from the capped whole range. The other 577 are the earlier half's games at i *
  // 1200 s up to 691,200 s, i from 0 to 576.
  EXPECT_EQ(collected->ids.size(), 1577u);
  EXPECT_EQ(collected->failed_pages, 1u);
}

TEST(CollectIds, FailedPagesOfBothQueuesAddUpAndARefusedKeyAsksNoMore) {
  Listing failing;
  failing.add_dense(RankedQueue::SoloQ, kT0, 3, 60, "EUW1_S");
  failing.add_dense(RankedQueue::Flex, kT0, 3, 60, "EUW1_F");
  // Query 0 is SoloQ's first page and query 1 is Flex's. Each ends its queue's only chunk with
  // nothing gathered.
  failing.failures.emplace(0, AppError::ServerError{500});
  failing.failures.emplace(1, AppError::ServerError{500});
  const auto both = collect_ids(failing.fetch(), kT0, kT0 + kDayMs, kT0 + kDayMs);
  ASSERT_TRUE(both.ok());
  EXPECT_TRUE(both->ids.empty());
  EXPECT_EQ(both->failed_pages, 2u);

  Listing refusing;
  refusing.add_dense(RankedQueue::Flex, kT0, 3, 60, "EUW1_F");
  // The refusal comes before any matching, although no SoloQ game exists.
  refusing.failures.emplace(0, AppError::Forbidden{});
  const auto refused = collect_ids(refusing.fetch(), kT0, kT0 + kDayMs, kT0 + kDayMs);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().message(), "forbidden");
  EXPECT_EQ(refusing.queries.size(), 1u);  // the flex queue is never asked
}

TEST(CollectIds, EmptyOrInvertedWindowAsksNothing) {
  // Both an empty window and an inverted one return without a single query.
  for (const auto& [start, end] : {std::pair{kT0, kT0}, std::pair{kT0 + 1, kT0}}) {
    Listing listing;
    listing.add_dense(RankedQueue::SoloQ, kT0, 5, 1, "EUW1_");
    const auto collected = collect_ids(listing.fetch(), start, end, kT0 + kDayMs);
    ASSERT_TRUE(collected.ok());
    EXPECT_TRUE(collected->ids.empty());
    EXPECT_TRUE(listing.queries.empty());
  }
  // A season without end that starts after "now" is empty too.
  Listing listing;
  const auto collected = collect_ids(listing.fetch(), kT0, kOpenEnd, kT0 - 1);
  ASSERT_TRUE(collected.ok());
  EXPECT_TRUE(collected->ids.empty());
  EXPECT_TRUE(listing.queries.empty());
}

TEST(CollectIds, BothQueuesSortedByteWiseWithoutDuplicates) {
  Listing listing;
  // EUW1_1000 appears in both queues but must come out once. Byte-wise order puts "1000" before
  // "5" before "999".
  listing.games = {{"EUW1_999", RankedQueue::SoloQ, kT0 / 1000 + 1},
                   {"EUW1_1000", RankedQueue::SoloQ, kT0 / 1000 + 2},
                   {"EUW1_1000", RankedQueue::Flex, kT0 / 1000 + 2},
                   {"EUW1_5", RankedQueue::Flex, kT0 / 1000 + 3},
                   {"EUW1_7", RankedQueue::Flex, kT0 / 1000 + kDayMs}};  // after the window's end
  // With kOpenEnd the window ends at the given now, ten seconds after kT0, which leaves EUW1_7
  // out. Such a short window takes one page per queue.
  const auto collected = collect_ids(listing.fetch(), kT0, kOpenEnd, kT0 + 10'000);
  ASSERT_TRUE(collected.ok());
  EXPECT_EQ(collected->ids, (Ids{"EUW1_1000", "EUW1_5", "EUW1_999"}));
  ASSERT_EQ(listing.queries.size(), 2u);
  EXPECT_EQ(listing.queries[0].queue, RankedQueue::SoloQ);
  EXPECT_EQ(listing.queries[1].queue, RankedQueue::Flex);
  EXPECT_EQ(listing.queries[0].end_time, (kT0 + 10'000) / 1000);  // the open end became "now"
}

}  // namespace
}  // namespace pelorin::crawler
