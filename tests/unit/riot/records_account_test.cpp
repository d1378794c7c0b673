/*
 * Runs the JSON reader for the account, summoner and live-game records through a table of Case
 * rows. Each row compares outcome<T> of an input with either "= " and the record written back, or
 * "! " and the reader's error message. The rows show which keys are required, optional (written
 * back as null) or defaulted, and that unknown keys are ignored. They also show that each record
 * reads from a positional array whose defaulted tail may be left out, and they pin the exact error
 * texts. Further tests check the key order of written bans and read captured real replies into
 * expected field values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "riot/records/account.hpp"
#include "unit/riot/fixture.hpp"

namespace pelorin::riot {
namespace {

using testing::Case;
using testing::outcome;

// The written form of an AccountDto. Because write emits keys in a fixed order, a "= " + kAccount
// row checks both the values and that order.
const std::string kAccount = R"({"puuid":"p","gameName":"Name","tagLine":"EUW"})";
// Keys appear in the written order: puuid, profileIconId, summonerLevel, revisionDate. The array
// form ["p",1386,68,...] below uses the same positions.
const std::string kSummoner =
    R"({"puuid":"p","profileIconId":1386,"summonerLevel":68,"revisionDate":1657211888000})";
// A full participant in its written form. kPlayerArray is the same record given by position, so
// both input forms can be checked against one expected string.
const std::string kPlayer =
    R"({"puuid":"p","riotId":"A#B","teamId":100,"championId":117,"spell1Id":4,"spell2Id":7,"bot":false})";
const std::string kPlayerArray = R"(["p","A#B",100,117,4,7,false])";
// A championId of -1 reads as an ordinary signed value and is written back unchanged.
const std::string kBan = R"({"teamId":100,"championId":-1,"pickTurn":1})";
// The members of a live game up to mapId, without the optional and defaulted ones.
const std::string kGameHead =
    R"("gameId":6978370487,"gameMode":"CLASSIC","gameType":"MATCHED","gameLength":383,)"
    R"("platformId":"EUW1","mapId":11)";
// The first eight positional members of a live game, from gameId through mapId, including queue
// 420 and the start time. An array that stops here is one element short of reaching participants.
const std::string kGameArrayHead =
    R"(6978370487,"CLASSIC","MATCHED",420,1718741775217,383,"EUW1",11)";

// The comma is always inserted, so rest must hold at least one member.
std::string game(const std::string& rest) { return "{" + kGameHead + "," + rest + "}"; }
// Builds the expected "= " outcome of a live game. queue and start are pasted in verbatim, so
// callers pass "null" or "0" for absent values.
std::string written_game(const std::string& queue, const std::string& start,
                         const std::string& participants, const std::string& bans) {
  return R"(= {"gameId":6978370487,"gameMode":"CLASSIC","gameType":"MATCHED","gameQueueConfigId":)" +
         queue + R"(,"gameStartTime":)" + start +
         R"(,"gameLength":383,"platformId":"EUW1","mapId":11,"participants":)" + participants +
         R"(,"bannedChampions":)" + bans + "}";
}

// Rows to note: a missing field is named by the first absent key in declaration order, and keys
// match case-sensitively. null in a required string is a type error, not a missing field, and a
// repeated key is rejected. 68.0 is refused as an integer, and i64 min reads while one past i64
// max fails. gameStartTime defaults to 0 when absent but fails when null, while gameQueueConfigId
// accepts null. A live-game array may stop after participants (nine elements) but not before. One
// bad ban fails the whole list.
const Case kCases[] = {
    // AccountDto
    {"account with further keys", outcome<AccountDto>,
     R"({"puuid":"p","gameName":"Name","tagLine":"EUW","region":{"x":[1]},"gameName2":null})",
     "= " + kAccount},
    {"account without tagLine", outcome<AccountDto>, R"({"puuid":"p","gameName":"Name"})",
     "! missing field `tagLine`"},
    {"account missing two keys names the first", outcome<AccountDto>, R"({"tagLine":"EUW"})",
     "! missing field `puuid`"},
    {"account with tagline spelled in lower case", outcome<AccountDto>,
     R"({"puuid":"p","gameName":"N","tagline":"E"})", "! missing field `tagLine`"},
    {"account tagLine null", outcome<AccountDto>, R"({"puuid":"p","gameName":"N","tagLine":null})",
     "! invalid type: null, expected a string"},
    {"account repeated key", outcome<AccountDto>,
     R"({"puuid":"p","puuid":"p","gameName":"N","tagLine":"E"})", "! duplicate field `puuid`"},
    {"account array form", outcome<AccountDto>, R"(["p","Name","EUW"])", "= " + kAccount},
    {"account array too short", outcome<AccountDto>, R"(["p","Name"])",
     "! invalid length 2, expected struct AccountDto with 3 elements"},
    {"account array too long", outcome<AccountDto>, R"(["p","Name","EUW",1])",
     "! trailing element, expected struct AccountDto with 3 elements"},
    {"account of another type", outcome<AccountDto>, "null",
     "! invalid type: null, expected struct AccountDto"},
    {"account as a string", outcome<AccountDto>, R"("p")",
     R"(! invalid type: string "p", expected struct AccountDto)"},

    // SummonerDto
    {"summoner of 2022 with id, accountId and name", outcome<SummonerDto>,
     R"({"id":"x","name":"Phanes","puuid":"p","accountId":"a","revisionDate":1657211888000,"profileIconId":1386,)"
     R"("summonerLevel":68})",
     "= " + kSummoner},
    {"summoner array form", outcome<SummonerDto>, R"(["p",1386,68,1657211888000])",
     "= " + kSummoner},
    {"summoner array of three", outcome<SummonerDto>, R"(["p",1386,68])",
     "! invalid length 3, expected struct SummonerDto with 4 elements"},
    {"summoner without revisionDate", outcome<SummonerDto>,
     R"({"puuid":"p","profileIconId":1,"summonerLevel":1})", "! missing field `revisionDate`"},
    {"summoner level with a fraction", outcome<SummonerDto>,
     R"({"puuid":"p","profileIconId":1,"summonerLevel":68.0,"revisionDate":1})",
     "! invalid type: floating point `68.0`, expected i64"},
    {"summoner negative icon and extreme revision", outcome<SummonerDto>,
     R"({"puuid":"p","profileIconId":-1,"summonerLevel":0,"revisionDate":-9223372036854775808})",
     R"(= {"puuid":"p","profileIconId":-1,"summonerLevel":0,"revisionDate":-9223372036854775808})"},
    {"summoner revision beyond 64 bits", outcome<SummonerDto>,
     R"({"puuid":"p","profileIconId":1,"summonerLevel":1,"revisionDate":9223372036854775808})",
     "! invalid value: integer `9223372036854775808`, expected i64"},

    // ActiveGameDto
    {"live game without queue, start time and bans", outcome<ActiveGameDto>,
     game(R"("participants":[])"), written_game("null", "0", "[]", "[]")},
    {"live game with queue null", outcome<ActiveGameDto>,
     game(R"("gameQueueConfigId":null,"gameStartTime":5,"participants":[],"bannedChampions":[])"),
     written_game("null", "5", "[]", "[]")},
    {"live game with start time null", outcome<ActiveGameDto>,
     game(R"("gameStartTime":null,"participants":[])"), "! invalid type: null, expected i64"},
    {"live game with bans null", outcome<ActiveGameDto>,
     game(R"("bannedChampions":null,"participants":[])"),
     "! invalid type: null, expected a sequence"},
    {"live game without participants", outcome<ActiveGameDto>, game(R"("gameQueueConfigId":420)"),
     "! missing field `participants`"},
    {"live game with players and bans", outcome<ActiveGameDto>,
     game(R"("participants":[)" + kPlayer + "," + kPlayerArray + R"(],"bannedChampions":[)" + kBan +
          "]"),
     written_game("null", "0", "[" + kPlayer + "," + kPlayer + "]", "[" + kBan + "]")},
    {"live game with one bad player", outcome<ActiveGameDto>,
     game(R"("participants":[)" + kPlayer + R"(,{"puuid":"q"}])"), "! missing field `teamId`"},
    {"live game array of ten", outcome<ActiveGameDto>,
     "[" + kGameArrayHead + R"(,[],[[100,-1,1]]])",
     written_game("420", "1718741775217", "[]", "[" + kBan + "]")},
    {"live game array without bans", outcome<ActiveGameDto>, "[" + kGameArrayHead + ",[]]",
     written_game("420", "1718741775217", "[]", "[]")},
    {"live game array stopping before participants", outcome<ActiveGameDto>,
     "[" + kGameArrayHead + "]",
     "! invalid length 8, expected struct ActiveGameDto with 10 elements"},
    {"live game array stopping at the queue", outcome<ActiveGameDto>, R"([1,"CLASSIC","MATCHED"])",
     "! invalid length 3, expected struct ActiveGameDto with 10 elements"},
    {"live game array of eleven", outcome<ActiveGameDto>, "[" + kGameArrayHead + ",[],[],1]",
     "! trailing element, expected struct ActiveGameDto with 10 elements"},
    {"live game as a number", outcome<ActiveGameDto>, "7",
     "! invalid type: integer `7`, expected struct ActiveGameDto"},

    // ActiveGameParticipantDto
    {"player without riotId and bot", outcome<ActiveGameParticipantDto>,
     R"({"puuid":"p","teamId":100,"championId":117,"spell1Id":4,"spell2Id":7,"perks":{"perkIds":[1]}})",
     R"(= {"puuid":"p","riotId":null,"teamId":100,"championId":117,"spell1Id":4,"spell2Id":7,"bot":false})"},
    {"player with riotId null and a bot", outcome<ActiveGameParticipantDto>,
     R"({"puuid":"p","riotId":null,"teamId":100,"championId":117,"spell1Id":4,"spell2Id":7,"bot":true})",
     R"(= {"puuid":"p","riotId":null,"teamId":100,"championId":117,"spell1Id":4,"spell2Id":7,"bot":true})"},
    {"player bot as a number", outcome<ActiveGameParticipantDto>,
     R"({"puuid":"p","teamId":100,"championId":117,"spell1Id":4,"spell2Id":7,"bot":0})",
     "! invalid type: integer `0`, expected a boolean"},
    {"player array form", outcome<ActiveGameParticipantDto>, kPlayerArray, "= " + kPlayer},
    {"player array without bot", outcome<ActiveGameParticipantDto>, R"(["p","A#B",100,117,4,7])",
     "= " + kPlayer},
    {"player array stopping after riotId", outcome<ActiveGameParticipantDto>, R"(["p",null])",
     "! invalid length 2, expected struct ActiveGameParticipantDto with 7 elements"},
    {"player array stopping after puuid", outcome<ActiveGameParticipantDto>, R"(["p"])",
     "! invalid length 1, expected struct ActiveGameParticipantDto with 7 elements"},

    // BannedChampionDto
    {"ban array form", outcome<BannedChampionDto>, "[100,-1,1]", "= " + kBan},
    {"ban without pickTurn", outcome<BannedChampionDto>, R"({"teamId":100,"championId":1})",
     "! missing field `pickTurn`"},
    {"ban array of two", outcome<BannedChampionDto>, "[100,1]",
     "! invalid length 2, expected struct BannedChampionDto with 3 elements"},
    {"ban list with a bad element", outcome<std::vector<BannedChampionDto>>,
     "[" + kBan + R"(,{"teamId":"100"}])", R"(! invalid type: string "100", expected i64)"},
    {"ban list of another type", outcome<std::vector<BannedChampionDto>>, kBan,
     "! invalid type: map, expected a sequence"},
};

// The what text tags each failing row, and the loop carries on through the remaining rows.
TEST(AccountSummonerLiveGameRecords, ReadByTheirPresenceRules) {
  for (const auto& c : kCases) EXPECT_EQ(c.read(c.text), c.expected) << c.what;
}

TEST(AccountSummonerLiveGameRecords, BansAreWrittenInKeyOrder) {
  // Aggregate order is teamId, championId, pickTurn, and the written keys follow the same order.
  const std::vector<BannedChampionDto> bans = {{100, -1, 1}, {200, 555, 6}};
  EXPECT_EQ(
      json::write(bans),
      R"([{"teamId":100,"championId":-1,"pickTurn":1},{"teamId":200,"championId":555,"pickTurn":6}])");
  // An empty list writes as [], not null.
  EXPECT_EQ(json::write(std::vector<BannedChampionDto>{}), "[]");
}

// Reads captured replies from fixture files. Each ASSERT stops the test on a read failure, because
// the lines after it dereference the result.
TEST(AccountSummonerLiveGameRecords, RealRepliesRead) {
  const auto account = json::read<AccountDto>(testing::read_fixture("riot/account-1.json"));
  ASSERT_TRUE(account) << account.error().message;
  // The puuid is compared verbatim as an opaque string.
  EXPECT_EQ(account->puuid,
            "Z94mMW94j74vkhElW9tScBw7T3P5cUVAevEon4_of7QAmD3kAwhfQuqDT9dgj1XVguUQFTI96wVOpQ");
  EXPECT_EQ(account->game_name, "Iqushi");
  EXPECT_EQ(account->tag_line, "0511");

  // One row per summoner fixture, with its expected icon, level and revision date.
  const struct {
    const char* file;
    std::int64_t icon;
    std::int64_t level;
    std::int64_t revision;
  } summoners[] = {
      {"riot/summoner-1.json", 1386, 68, 1657211888000},
      {"riot/summoner-2.json", 27, 190, 1611307033000},
  };
  for (const auto& s : summoners) {
    const auto summoner = json::read<SummonerDto>(testing::read_fixture(s.file));
    ASSERT_TRUE(summoner) << s.file << ": " << summoner.error().message;
    // Only the puuid's length is checked, and both fixtures must share it.
    EXPECT_EQ(summoner->puuid.size(), 78u) << s.file;
    EXPECT_EQ(summoner->profile_icon_id, s.icon) << s.file;
    EXPECT_EQ(summoner->summoner_level, s.level) << s.file;
    EXPECT_EQ(summoner->revision_date, s.revision) << s.file;
  }

  // The queue 420 and start time match the values that kGameArrayHead uses in the table above.
  const auto game = json::read<ActiveGameDto>(testing::read_fixture("riot/active-game-1.json"));
  ASSERT_TRUE(game) << game.error().message;
  EXPECT_EQ(game->game_id, 6978370487);
  EXPECT_EQ(game->game_queue_config_id, 420);
  EXPECT_EQ(game->game_start_time, 1718741775217);
  EXPECT_EQ(game->game_length, 383);
  EXPECT_EQ(game->map_id, 11);
  // The size is asserted before participants[3] is indexed, so a short list stops the test instead
  // of reading out of range.
  ASSERT_EQ(game->participants.size(), 10u);
  EXPECT_EQ(game->participants[3].riot_id, "Arcana Hecarim#EUW");
  EXPECT_EQ(game->participants[3].champion_id, 14);
  // Likewise asserted, because index 9 is read two lines below.
  ASSERT_EQ(game->banned_champions.size(), 10u);
  // A -1 championId shows up in a real reply, matching the kBan row.
  EXPECT_EQ(game->banned_champions[0].champion_id, -1);
  EXPECT_EQ(game->banned_champions[9].pick_turn, 10);
}

}  // namespace
}  // namespace pelorin::riot
