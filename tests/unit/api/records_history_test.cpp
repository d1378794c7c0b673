/*
 * Tests the reading and writing of lists of history records: match entries, co-player matches,
 * co-players and synergy entries. Each fixture is written once as a JSON object, and the shared
 * helpers derive variants from it by dropping a key, replacing a value or taking the array form.
 * `check_accepted` reads a list and compares what is written back, which is the object form with
 * keys in declared order and absent optional fields written as null. `check_rejected` expects a
 * read to fail with a given substring in its message.
 */
#include <gtest/gtest.h>

#include <string>

#include "api/records/history.hpp"
#include "unit/api/record_cases.hpp"

namespace pelorin::api {
namespace {

using testing::as_array;
using testing::Case;
using testing::with;
using testing::without;

// Twenty-two keys, matching the length named in the array-form errors; a negative deaths value is
// accepted.
const std::string kEntry =
    R"({"matchId":"EUW1_1","queueId":420,"gameCreation":1771421088243,"gameDuration":1517,)"
    R"("championId":27,"championName":"Singed","position":"TOP","win":true,"kills":3,"deaths":-1,)"
    R"("assists":12,"cs":239,"goldEarned":12356,"totalDamageDealtToChampions":16524,"visionScore":23,)"
    R"("items":[3009,3116,1056,3742,2504,2508,3363,1,2],"summonerSpells":[4,14],"primaryStyle":8000,)"
    R"("subStyle":8200,"primaryKeystone":8010,"roleBoundItem":1220,"teamKills":24})";
// Eleven keys; gameName, tagLine and lastCrawledAt are the optional ones.
const std::string kCoPlayer =
    R"({"puuid":"pu-2","gameName":"Nø","tagLine":"EUW","totalGames":9,"gamesWith":5,"winsWith":3,)"
    R"("gamesVs":4,"winsVs":1,"lastMatchId":"EUW1_1","lastPlayedAt":1771421088243,)"
    R"("lastCrawledAt":1700000000000})";
// Three fields, the first a nested match entry.
const std::string kCoplayerMatch =
    R"({"entry":)" + kEntry + R"(,"playedWith":false,"otherChampionName":"Ahri"})";
// Eight keys, with two floating-point rates and their difference.
const std::string kSynergy =
    R"({"puuid":"pu-3","gameName":"A","tagLine":"B","gamesWith":10,"winsWith":6,"wrWith":0.6,)"
    R"("wrBaseline":0.5,"synergyDelta":0.1})";

// Takes the reader and writer as arguments so one helper serves every record list.
template <class Read, class Write>
void check_accepted(const Case& c, Read read, Write write) {
  SCOPED_TRACE(c.name);
  auto list = read(c.input);
  ASSERT_TRUE(list.ok()) << list.error().message;
  EXPECT_EQ(write(*list), c.expected);
}

template <class Read>
void check_rejected(const Case& c, Read read) {
  // Fails if the read succeeds, then looks for the expected text anywhere in the error.
  SCOPED_TRACE(c.name);
  auto list = read(c.input);
  ASSERT_FALSE(list.ok());
  EXPECT_NE(list.error().message.find(c.expected), std::string::npos) << list.error().message;
}

// The readers take lists, so each fixture is wrapped in a one-element list.
std::string list_of(const std::string& element) { return "[" + element + "]"; }

TEST(HistoryRecords, MatchHistoryAndCoplayerMatches) {
  // One copy drops the five optional keys, and the other sets them to null in place. This matches
  // the writer, which keeps their positions.
  std::string unplaced = kEntry;
  std::string unplaced_written = kEntry;
  for (const char* key :
       {"position", "primaryStyle", "subStyle", "primaryKeystone", "roleBoundItem"}) {
    unplaced = without(unplaced, key);
    unplaced_written = with(unplaced_written, key, "null");
  }
  // The array form is written back as an object. "Kills" with a capital K is an unknown key and is
  // skipped, so key matching is case-sensitive.
  const Case entries[] = {
      {"object", list_of(kEntry), list_of(kEntry)},
      {"array form", list_of(as_array(kEntry)), list_of(kEntry)},
      {"the five optional keys absent, written as null in place", list_of(unplaced),
       list_of(unplaced_written)},
      {"array form with null position", list_of(as_array(with(kEntry, "position", "null"))),
       list_of(with(kEntry, "position", "null"))},
      {"kills under a capital K is skipped", list_of(R"({"Kills":99,)" + kEntry.substr(1)),
       list_of(kEntry)},
      {"empty items", list_of(with(kEntry, "items", "[]")), list_of(with(kEntry, "items", "[]"))},
      {"empty reply", "[]", "[]"},
  };
  for (const auto& c : entries)
    check_accepted(c, read_match_history_entry_list, write_match_history_entry_list);

  // With queueId and teamKills both absent, the error names queueId. Arrays of 21 and of 23 values
  // are both rejected, an integer field refuses 3.0, a boolean refuses 1, and an error in the
  // second element is still reported.
  const Case bad_entries[] = {
      {"queueId and teamKills absent", list_of(without(without(kEntry, "teamKills"), "queueId")),
       "missing field `queueId`"},
      {"items absent", list_of(without(kEntry, "items")), "missing field `items`"},
      {"items null", list_of(with(kEntry, "items", "null")), "expected a sequence"},
      {"items with a null element", list_of(with(kEntry, "items", "[1,null]")), "i64"},
      {"array form of 21", list_of(as_array(without(kEntry, "teamKills"))),
       "invalid length 21, expected struct MatchHistoryEntry with 22 elements"},
      {"array form of 23", list_of(as_array(with(kEntry, "z", "0"))),
       "struct MatchHistoryEntry with 22"},
      {"win as 1", list_of(with(kEntry, "win", "1")), "expected a boolean"},
      {"kills as 3.0", list_of(with(kEntry, "kills", "3.0")), "i64"},
      {"second element bad", "[" + kEntry + "," + without(kEntry, "cs") + "]",
       "missing field `cs`"},
      {"not a list", kEntry, "expected a sequence"},
  };
  for (const auto& c : bad_entries) check_rejected(c, read_match_history_entry_list);

  // In the array form, the nested entry may itself be an array.
  const Case matches[] = {
      {"object", list_of(kCoplayerMatch), list_of(kCoplayerMatch)},
      {"array form with the entry as an array",
       list_of(as_array(with(kCoplayerMatch, "entry", as_array(kEntry)))), list_of(kCoplayerMatch)},
  };
  for (const auto& c : matches)
    check_accepted(c, read_coplayer_match_list, write_coplayer_match_list);

  // A null entry and a two-value array are rejected, as is a non-boolean playedWith.
  const Case bad_matches[] = {
      {"entry without matchId", list_of(with(kCoplayerMatch, "entry", without(kEntry, "matchId"))),
       "missing field `matchId`"},
      {"entry null", list_of(with(kCoplayerMatch, "entry", "null")),
       "expected struct MatchHistoryEntry"},
      {"playedWith as 1", list_of(with(kCoplayerMatch, "playedWith", "1")), "expected a boolean"},
      {"array form of 2", list_of(as_array(without(kCoplayerMatch, "otherChampionName"))),
       "invalid length 2, expected struct CoplayerMatch with 3 elements"},
  };
  for (const auto& c : bad_matches) check_rejected(c, read_coplayer_match_list);
}

TEST(HistoryRecords, CoPlayersAndSynergies) {
  // The object with its three optional fields set to null in place, the form the writer produces
  // when they are absent.
  const std::string anonymous =
      with(with(with(kCoPlayer, "gameName", "null"), "tagLine", "null"), "lastCrawledAt", "null");
  // In the array form, nulls sit at the 2nd, 3rd and 11th positions, the places of the optional
  // fields.
  const Case coplayers[] = {
      {"object", list_of(kCoPlayer), list_of(kCoPlayer)},
      {"three optional keys absent",
       list_of(without(without(without(kCoPlayer, "gameName"), "tagLine"), "lastCrawledAt")),
       list_of(anonymous)},
      {"array form with nulls in 2, 3 and 11", list_of(as_array(anonymous)), list_of(anonymous)},
  };
  for (const auto& c : coplayers) check_accepted(c, read_co_player_list, write_co_player_list);

  const Case bad_coplayers[] = {
      {"lastMatchId absent", list_of(without(kCoPlayer, "lastMatchId")),
       "missing field `lastMatchId`"},
      {"lastPlayedAt absent", list_of(without(kCoPlayer, "lastPlayedAt")),
       "missing field `lastPlayedAt`"},
      {"puuid and winsVs absent", list_of(without(without(kCoPlayer, "winsVs"), "puuid")),
       "missing field `puuid`"},
      {"array form of 10", list_of(as_array(without(kCoPlayer, "lastCrawledAt"))),
       "invalid length 10, expected struct CoPlayer with 11 elements"},
      {"array form of 12", list_of(as_array(with(kCoPlayer, "z", "0"))), "struct CoPlayer with 11"},
      {"a string", R"(["pu-2"])", "expected struct CoPlayer"},
      {"gamesWith as 3.0", list_of(with(kCoPlayer, "gamesWith", "3.0")), "i64"},
  };
  for (const auto& c : bad_coplayers) check_rejected(c, read_co_player_list);

  // Keys may come in any order, and unknown nested keys are skipped. Absent gameName and tagLine
  // are written as null, and an integral rate of 1 is written back as 1.0.
  const Case synergies[] = {
      {"object", list_of(kSynergy), list_of(kSynergy)},
      {"other order, unknown nested key, integral rate",
       list_of(R"({"synergyDelta":0.1,"x":{"y":[1]},"wrBaseline":0.5,"wrWith":1,"winsWith":6,)"
               R"("gamesWith":10,"puuid":"pu-3"})"),
       list_of(with(with(with(kSynergy, "gameName", "null"), "tagLine", "null"), "wrWith", "1.0"))},
      {"array form", list_of(as_array(kSynergy)), list_of(kSynergy)},
  };
  for (const auto& c : synergies)
    check_accepted(c, read_synergy_entry_list, write_synergy_entry_list);

  // A rate field refuses null, a repeated key is named in the error, and a seven-value array is
  // rejected.
  const Case bad_synergies[] = {
      {"wrBaseline null", list_of(with(kSynergy, "wrBaseline", "null")), "f64"},
      {"puuid twice", list_of(R"({"puuid":"pu-3",)" + kSynergy.substr(1)),
       "duplicate field `puuid`"},
      {"array form of 7", list_of(as_array(without(kSynergy, "synergyDelta"))),
       "invalid length 7, expected struct SynergyEntry with 8 elements"},
  };
  for (const auto& c : bad_synergies) check_rejected(c, read_synergy_entry_list);
}

}  // namespace
}  // namespace pelorin::api
