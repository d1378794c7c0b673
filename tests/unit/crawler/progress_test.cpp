#include "crawler/progress.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace pelorin::crawler {
namespace {

TEST(CrawlProgressWriter, WritesEveryPhaseWithItsNullsAndUnsignedCounts) {
  struct Case {
    CrawlProgress progress;
    const char* json;
  };
  const Case cases[] = {
      {{std::nullopt, CrawlPhase::Starting, 0, 0, "Saison : S\"1\""},
       R"({"puuid":null,"phase":"starting","done":0,"total":0,"message":"Saison : S\"1\""})"},
      {{"p-1", CrawlPhase::Profile, 0, 0, std::nullopt},
       R"({"puuid":"p-1","phase":"profile","done":0,"total":0,"message":null})"},
      {{"p-1", CrawlPhase::MatchIds, 0, 0, std::nullopt},
       R"({"puuid":"p-1","phase":"match_ids","done":0,"total":0,"message":null})"},
      {{"p-1", CrawlPhase::Matches, 3, 25, std::nullopt},
       R"({"puuid":"p-1","phase":"matches","done":3,"total":25,"message":null})"},
      {{"p-1", CrawlPhase::Done, std::numeric_limits<std::uint64_t>::max(),
        std::numeric_limits<std::uint64_t>::max(), std::nullopt},
       R"({"puuid":"p-1","phase":"done","done":18446744073709551615,"total":18446744073709551615,"message":null})"},
      {{std::nullopt, CrawlPhase::Failed, 0, 0, "forbidden"},
       R"({"puuid":null,"phase":"failed","done":0,"total":0,"message":"forbidden"})"},
  };
  for (const auto& c : cases) EXPECT_EQ(write_crawl_progress(c.progress), c.json);
}

TEST(CrawlSummaryWriter, WritesKeysInOrderAsSignedIntegers) {
  EXPECT_EQ(write_crawl_summary({"p", "Ab Cd", "EUW", 0, 12, 0, 2, 4051}),
            R"({"puuid":"p","gameName":"Ab Cd","tagLine":"EUW","newMatches":0,"skippedExisting":12,)"
            R"("failedMatches":0,"failedIdPages":2,"durationMs":4051})");
  EXPECT_EQ(write_crawl_summary({"", "", "", -1, std::numeric_limits<std::int64_t>::min(), 2, 0, 3}),
            R"({"puuid":"","gameName":"","tagLine":"","newMatches":-1,"skippedExisting":-9223372036854775808,)"
            R"("failedMatches":2,"failedIdPages":0,"durationMs":3})");
}

TEST(EmitCrawlProgress, SendsTheNamedEventAndSwallowsAFailingSink) {
  struct Recording final : runtime::EventSink {
    std::string event, payload;
    void emit(std::string_view e, std::string p) override { event = e, payload = std::move(p); }
  } recording;
  emit_crawl_progress(&recording, {"x", CrawlPhase::Done, 1, 1, std::nullopt});
  EXPECT_EQ(recording.event, "crawl:progress");
  EXPECT_EQ(recording.payload, R"({"puuid":"x","phase":"done","done":1,"total":1,"message":null})");

  struct Throwing final : runtime::EventSink {
    int calls = 0;
    void emit(std::string_view, std::string) override {
      ++calls;
      throw std::runtime_error("window gone");
    }
  } throwing;
  EXPECT_NO_THROW(emit_crawl_progress(&throwing, {}));
  EXPECT_EQ(throwing.calls, 1);
  EXPECT_NO_THROW(emit_crawl_progress(nullptr, {}));
}

TEST(QueueText, NamesBothRankedQueues) {
  EXPECT_EQ(queue_text(riot::RankedQueue::SoloQ), "SoloQ");
  EXPECT_EQ(queue_text(riot::RankedQueue::Flex), "Flex");
}

TEST(SkipExistingIds, KeepsCandidatesNotStoredInCandidateOrder) {
  using Ids = std::vector<std::string>;
  EXPECT_EQ(skip_existing_ids({"A", "B", "C"}, {"B", "X"}), (Ids{"A", "C"}));
  EXPECT_EQ(skip_existing_ids({"C", "A", "B"}, {}), (Ids{"C", "A", "B"}));
  EXPECT_EQ(skip_existing_ids({}, {"A"}), Ids{});
  // Whole texts only: a prefix or a case variant is another id.
  EXPECT_EQ(skip_existing_ids({"EUW1_1", "EUW1_10", "euw1_1"}, {"EUW1_1"}), (Ids{"EUW1_10", "euw1_1"}));
}

}  // namespace
}  // namespace pelorin::crawler
