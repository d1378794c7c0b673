/*
 * Round-trip and rejection tests for the profile, season-list and recent-target-list readers and
 * writers. Each accepted case reads a document, writes the result back, and compares it with exact
 * expected text. The readers must therefore take object or positional-array forms, reordered keys,
 * skipped unknown keys and absent nullable fields, and the writer must put keys in declaration
 * order. Rejected cases only require the error message to contain a fragment. The fixture strings
 * are built into one another, so editing one changes every case that uses it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/records/profile.hpp"
#include "unit/api/record_cases.hpp"

namespace pelorin::api {
namespace {

using testing::as_array;
using testing::Case;
using testing::with;
using testing::without;

// Seven fields, which is the length a rank's array form must have; the "rank array of 6" case
// below drops the last one.
const std::string kRank =
    R"({"queueType":"RANKED_SOLO_5x5","tier":"GOLD","division":"II","leaguePoints":57,"wins":30,)"
    R"("losses":25,"hotStreak":true})";
const std::string kMastery =
    R"({"championId":103,"championLevel":7,"championPoints":250000,"lastPlayTime":1699999999000})";
const std::string kChampion =
    R"({"championId":103,"championName":"Ahri","games":20,"wins":12,"kills":150,"deaths":60,)"
    R"("assists":170})";
// kAggregate holds kChampion as its single top champion, and kProfile holds all three, giving the
// profile its twelve fields.
const std::string kAggregate = R"({"gamesCount":55,"wins":30,"losses":25,"avgKda":3.25,)"
                               R"("avgCsPerMin":7.1,"avgVisionScore":22.0,"topChampions":[)" +
                               kChampion + "]}";
const std::string kProfile =
    R"({"puuid":"p-1","gameName":"Zoé \"Q\"","tagLine":"EUW","region":"euw1","summonerLevel":512,)"
    R"("profileIconId":6,"lastCrawledAt":1700000000000,"ranks":[)" +
    kRank + R"(],"topMasteries":[)" + kMastery + R"(],"aggregate":)" + kAggregate +
    R"(,"masteryScore":900,"championsPlayed":41})";
// Five fields; endAt is the one the cases below let be null or absent.
const std::string kSeason =
    R"({"code":"S2025","label":"Saison 2025","startAt":1736300000000,"endAt":1767000000000,)"
    R"("isCurrent":false})";
// Unlike the profile's, this lastCrawledAt must be an integer: the rejected-documents test fails
// on null with an i64 error.
const std::string kTarget =
    R"({"puuid":"p-2","gameName":"Nø","tagLine":"0511","lastCrawledAt":1700000000000,)"
    R"("tierLabel":"Gold II","gamesIndexed":0})";

// The expected strings are exact text, so these cases fix the writer's key order, number format
// and escaping, not just the values read.
TEST(ProfileRecords, AcceptedDocumentsAreWrittenBackInDeclarationOrder) {
  // These null variants are what an absent field writes back as, because the writer emits nullable
  // keys with null instead of dropping them.
  const std::string profile_without_crawl = with(kProfile, "lastCrawledAt", "null");
  const std::string rank_without_division = with(kRank, "division", "null");
  const std::string mastery_without_time = with(kMastery, "lastPlayTime", "null");
  const std::string open_season = with(kSeason, "endAt", "null");
  // The reverse-order case also carries "PUUID", which differs only in case, and a repeated
  // unknown key "extra"; both are skipped without error, whereas a repeated known key is rejected
  // further down. The last case expects lastPlayTime null because the input used
  // mastery_without_time, and it expects objects because the writer never emits the array form.
  const Case cases[] = {
      {"canonical object", kProfile, kProfile},
      {"array form", as_array(kProfile), kProfile},
      {"surrounding whitespace", " \n\t" + kProfile + "\r\n ", kProfile},
      {"keys in reverse order, unknown keys with nested values skipped",
       R"({"championsPlayed":41,"masteryScore":900,"extra":{"a":[1,{"b":null}]},"aggregate":)" +
           kAggregate + R"(,"topMasteries":[)" + kMastery + R"(],"ranks":[)" + kRank +
           R"(],"PUUID":"x","extra":[],"lastCrawledAt":1700000000000,"profileIconId":6,)"
           R"("summonerLevel":512,"region":"euw1","tagLine":"EUW","gameName":"Zo\u00e9 \"Q\"",)"
           R"("puuid":"p-1"})",
       kProfile},
      {"lastCrawledAt absent", without(kProfile, "lastCrawledAt"), profile_without_crawl},
      {"lastCrawledAt null", profile_without_crawl, profile_without_crawl},
      {"empty lists", with(with(kProfile, "ranks", "[]"), "topMasteries", "[]"),
       with(with(kProfile, "ranks", "[]"), "topMasteries", "[]")},
      {"integral floats take a point; integers keep their sign",
       with(with(kProfile, "aggregate", with(kAggregate, "avgKda", "3")), "summonerLevel", "-1"),
       with(with(kProfile, "aggregate", with(kAggregate, "avgKda", "3.0")), "summonerLevel", "-1")},
      {"largest signed 64-bit integer", with(kProfile, "masteryScore", "9223372036854775807"),
       with(kProfile, "masteryScore", "9223372036854775807")},
      {"division absent", with(kProfile, "ranks", "[" + without(kRank, "division") + "]"),
       with(kProfile, "ranks", "[" + rank_without_division + "]")},
      {"rank, mastery and champion in array form",
       with(with(with(kProfile, "ranks", "[" + as_array(kRank) + "]"), "topMasteries",
                 "[" + as_array(mastery_without_time) + "]"),
            "aggregate", with(kAggregate, "topChampions", "[" + as_array(kChampion) + "]")),
       with(kProfile, "topMasteries", "[" + mastery_without_time + "]")},
  };
  // ASSERT ends this iteration on a read failure and prints the reader's own message, so the write
  // check only runs on a parsed profile.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto profile = read_player_profile(c.input);
    ASSERT_TRUE(profile.ok()) << profile.error().message;
    EXPECT_EQ(write_player_profile(*profile), c.expected);
  }

  // Season lists are read as a top-level array, and an absent endAt writes back as an explicit
  // null.
  const Case season_cases[] = {
      {"object", "[" + kSeason + "]", "[" + kSeason + "]"},
      {"array form with null end", "[" + as_array(open_season) + "]", "[" + open_season + "]"},
      {"end absent", "[" + without(kSeason, "endAt") + "]", "[" + open_season + "]"},
      {"empty list", "[]", "[]"},
      {"two seasons keep their order", "[" + open_season + "," + kSeason + "]",
       "[" + open_season + "," + kSeason + "]"},
  };
  for (const auto& c : season_cases) {
    SCOPED_TRACE(c.name);
    auto seasons = read_season_list(c.input);
    ASSERT_TRUE(seasons.ok()) << seasons.error().message;
    EXPECT_EQ(write_season_list(*seasons), c.expected);
  }

  // One array form and one object form in the same list: both come back as objects, in input
  // order.
  auto targets = read_recent_target_list("[" + as_array(kTarget) + "," + kTarget + "]");
  ASSERT_TRUE(targets.ok()) << targets.error().message;
  EXPECT_EQ(write_recent_target_list(*targets), "[" + kTarget + "," + kTarget + "]");
}

// A 13-digit millisecond timestamp needs the 64-bit member, and the floating average is compared
// with double tolerance instead of exact text.
TEST(ProfileRecords, ReadValuesLandInTheirMembers) {
  auto profile = read_player_profile(kProfile);
  ASSERT_TRUE(profile.ok()) << profile.error().message;
  EXPECT_EQ(profile->game_name, "Zoé \"Q\"");
  EXPECT_EQ(profile->last_crawled_at, 1700000000000);
  ASSERT_EQ(profile->ranks.size(), 1u);
  EXPECT_EQ(profile->ranks[0].division, "II");
  EXPECT_TRUE(profile->ranks[0].hot_streak);
  EXPECT_EQ(profile->top_masteries.at(0).champion_points, 250000);
  EXPECT_DOUBLE_EQ(profile->aggregate.avg_cs_per_min, 7.1);
  EXPECT_EQ(profile->aggregate.top_champions.at(0).champion_name, "Ahri");
  EXPECT_EQ(profile->champions_played, 41);
}

// Errors are matched by substring, so the expected text can be a fragment such as "i64". The last
// two profile cases use an empty fragment, which any message contains, so they only require that
// reading fails.
TEST(ProfileRecords, RejectedDocuments) {
  const std::string rank_array = as_array(kRank);
  // "first missing key" removes championsPlayed and tagLine but expects tagLine, the earlier field
  // in declaration order. Removing championsPlayed from the array form leaves 11 of 12 elements.
  // Dropping lastCrawledAt from the array form moves the ranks list into slot 7, which gives a
  // type error rather than a length error. In "puuid twice", substr(1) drops kProfile's opening
  // brace so that the prefix joins the same object.
  const Case profile_cases[] = {
      {"ranks absent", without(kProfile, "ranks"), "missing field `ranks`"},
      {"ranks null", with(kProfile, "ranks", "null"), "expected a sequence"},
      {"aggregate absent", without(kProfile, "aggregate"), "missing field `aggregate`"},
      {"first missing key in declaration order is named",
       without(without(kProfile, "championsPlayed"), "tagLine"), "missing field `tagLine`"},
      {"puuid twice with equal values", R"({"puuid":"p-1",)" + kProfile.substr(1),
       "duplicate field `puuid`"},
      {"puuid only under another case", R"({"PUUID":"p-1",)" + without(kProfile, "puuid").substr(1),
       "missing field `puuid`"},
      {"hotStreak as 1", with(kProfile, "ranks", "[" + with(kRank, "hotStreak", "1") + "]"),
       "expected a boolean"},
      {"summonerLevel as 30.0", with(kProfile, "summonerLevel", "30.0"), "i64"},
      {"summonerLevel as a string", with(kProfile, "summonerLevel", R"("30")"), "i64"},
      {"integer beyond the signed 64-bit range",
       with(kProfile, "masteryScore", "9223372036854775808"), "i64"},
      {"gamesCount as 3.0", with(kProfile, "aggregate", with(kAggregate, "gamesCount", "3.0")),
       "i64"},
      {"avgKda null", with(kProfile, "aggregate", with(kAggregate, "avgKda", "null")), "f64"},
      {"array form of 11", as_array(without(kProfile, "championsPlayed")),
       "invalid length 11, expected struct PlayerProfile with 12 elements"},
      {"array form of 13", as_array(with(kProfile, "zzz", "0")), "struct PlayerProfile with 12"},
      {"lastCrawledAt left out of the array form", as_array(without(kProfile, "lastCrawledAt")),
       "invalid type: sequence, expected i64"},
      {"rank array of 6",
       with(kProfile, "ranks", "[" + rank_array.substr(0, rank_array.rfind(',')) + "]]"),
       "struct RankEntry with 7 elements"},
      {"a string", R"("profile")", "expected struct PlayerProfile"},
      {"null", "null", "expected struct PlayerProfile"},
      {"second document", kProfile + " {}", ""},
      {"trailing comma", kProfile.substr(0, kProfile.size() - 1) + ",}", ""},
  };
  for (const auto& c : profile_cases) {
    SCOPED_TRACE(c.name);
    auto profile = read_player_profile(c.input);
    ASSERT_FALSE(profile.ok());
    EXPECT_NE(profile.error().message.find(c.expected), std::string::npos)
        << profile.error().message;
  }

  // The "second season lacks label" case shows that every element is checked, not only the first.
  // A bare season object fails because the list reader requires a sequence.
  const Case season_cases[] = {
      {"array form of 4", "[" + as_array(without(kSeason, "isCurrent")) + "]",
       "invalid length 4, expected struct Season with 5 elements"},
      {"second season lacks label", "[" + kSeason + "," + without(kSeason, "label") + "]",
       "missing field `label`"},
      {"isCurrent absent", "[" + without(kSeason, "isCurrent") + "]", "missing field `isCurrent`"},
      {"isCurrent as 0", "[" + with(kSeason, "isCurrent", "0") + "]", "expected a boolean"},
      {"not a list", kSeason, "expected a sequence"},
  };
  for (const auto& c : season_cases) {
    SCOPED_TRACE(c.name);
    auto seasons = read_season_list(c.input);
    ASSERT_FALSE(seasons.ok());
    EXPECT_NE(seasons.error().message.find(c.expected), std::string::npos)
        << seasons.error().message;
  }

  // The same null that profiles accept for lastCrawledAt is refused in a recent target.
  auto target = read_recent_target_list("[" + with(kTarget, "lastCrawledAt", "null") + "]");
  ASSERT_FALSE(target.ok());
  EXPECT_NE(target.error().message.find("i64"), std::string::npos) << target.error().message;
}

}  // namespace
}  // namespace pelorin::api
