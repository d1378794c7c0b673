/*
 * Tests the request-body writers and reply readers of the API records. Writers emit compact JSON
 * in a fixed key order, with quotes and backslashes escaped and non-ASCII text left as UTF-8.
 * Readers accept both the object form and a positional array form, require each listed field, skip
 * unknown keys and reject a repeated key.
 */
#include <gtest/gtest.h>

#include <string>

#include "api/records/replies.hpp"
#include "api/records/requests.hpp"

namespace pelorin::api {
namespace {

// Keys come out in declared order, not alphabetically; a negative icon id is written as is, and
// match ids keep the order given.
TEST(RequestBodies, WrittenCompactInKeyOrderWithEscapes) {
  EXPECT_EQ(write_player_sync_request({.puuid = "pu-1",
                                       .game_name = "Zoé \"Q\" \\",
                                       .tag_line = "EUW",
                                       .region = "euw1",
                                       .summoner_level = 512,
                                       .profile_icon_id = -1}),
            R"({"puuid":"pu-1","gameName":"Zoé \"Q\" \\","tagLine":"EUW","region":"euw1",)"
            R"("summonerLevel":512,"profileIconId":-1})");
  EXPECT_EQ(write_identity_sync_request(
                {.puuid = "pu-1", .game_name = "光模", .tag_line = "KR1", .region = "euw1"}),
            R"({"puuid":"pu-1","gameName":"光模","tagLine":"KR1","region":"euw1"})");
  EXPECT_EQ(write_merge_request({.from_puuid = "a", .to_puuid = "b"}),
            R"({"fromPuuid":"a","toPuuid":"b"})");
  EXPECT_EQ(write_consolidate_request({.game_name = "n", .tag_line = "t", .current_puuid = "c"}),
            R"({"gameName":"n","tagLine":"t","currentPuuid":"c"})");
  EXPECT_EQ(write_exists_batch_request({}), R"({"matchIds":[]})");
  EXPECT_EQ(write_exists_batch_request({.match_ids = {"EUW1_2", "EUW1_1"}}),
            R"({"matchIds":["EUW1_2","EUW1_1"]})");
}

// In the array form, the consolidate reply reads as [mergedPuuids, matchesRerouted], while object
// keys may come in any order. Both fields are required, and the array must have exactly two
// values.
TEST(Replies, ReadInBothFormsWithTheirPresenceRules) {
  const struct {
    const char* input;
    bool ok;
    std::int64_t merged;
    std::int64_t rerouted;
  } consolidate[] = {
      {"[2, 17]", true, 2, 17},
      {R"({"matchesRerouted":12,"mergedPuuids":3})", true, 3, 12},
      {R"({"mergedPuuids":3})", false, 0, 0},
      {"{}", false, 0, 0},
      {"[2]", false, 0, 0},
      {"[2,17,1]", false, 0, 0},
  };
  for (const auto& c : consolidate) {
    SCOPED_TRACE(c.input);
    auto reply = read_consolidate_response(c.input);
    ASSERT_EQ(reply.ok(), c.ok);
    if (c.ok) {
      EXPECT_EQ(*reply, (ConsolidateResponse{c.merged, c.rerouted}));
    }
  }
  // With both fields absent, the error names mergedPuuids in backticks.
  EXPECT_EQ(read_consolidate_response("{}").error().message, "missing field `mergedPuuids`");
  EXPECT_NE(read_consolidate_response("[2]").error().message.find(
                "struct ConsolidateResponse with 2 elements"),
            std::string::npos);

  // Unknown keys are skipped even when they hold nested values or null; the one-field reply also
  // reads as a one-element array.
  auto merge = read_merge_response(R"({"x":{"y":[1,2]},"matchesRerouted":4,"z":null})");
  ASSERT_TRUE(merge.ok());
  EXPECT_EQ(merge->matches_rerouted, 4);
  auto merge_array = read_merge_response("[4]");
  ASSERT_TRUE(merge_array.ok());
  EXPECT_EQ(merge_array->matches_rerouted, 4);
  EXPECT_NE(read_merge_response("[]").error().message.find("struct MergeResponse with 1 element"),
            std::string::npos);

  // Repeated ids are kept as sent, and [[]] is the array form holding an empty list. A null list,
  // a non-string id, empty input and a repeated key are each rejected.
  auto existing = read_exists_batch_response(R"({"existing":["EUW1_1","EUW1_1","XX_9"]})");
  ASSERT_TRUE(existing.ok());
  EXPECT_EQ(existing->existing, (std::vector<std::string>{"EUW1_1", "EUW1_1", "XX_9"}));
  auto existing_array = read_exists_batch_response(R"([[]])");
  ASSERT_TRUE(existing_array.ok());
  EXPECT_TRUE(existing_array->existing.empty());
  EXPECT_FALSE(read_exists_batch_response(R"({"existing":null})").ok());
  EXPECT_FALSE(read_exists_batch_response(R"({"existing":[1]})").ok());
  EXPECT_FALSE(read_exists_batch_response("").ok());
  EXPECT_FALSE(read_exists_batch_response(R"({"existing":[],"existing":[]})").ok());
}

}  // namespace
}  // namespace pelorin::api
