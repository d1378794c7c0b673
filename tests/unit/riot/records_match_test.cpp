/*
 * Runs the JSON reader for match records (MatchDto with its MetadataDto and InfoDto, teams, bans
 * and objectives) through the same Case table used for the account records, then reads four
 * captured matches. The rows fix which InfoDto members are optional (gameVersion and platformId,
 * written as null), defaulted (teams to [], and a team's bans and objectives) or required. They
 * also show that every record reads from a positional array whose defaulted tail may be left out,
 * and they pin the reader's exact error texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "riot/records/match.hpp"
#include "unit/riot/fixture.hpp"

namespace pelorin::riot {
namespace {

using testing::Case;
using testing::outcome;

// The written default ObjectiveStatDto: first false, kills 0.
const std::string kStat = R"({"first":false,"kills":0})";
// Eight objectives in written order. The array form reads by these positions, and a ninth element
// is rejected.
const std::string kObjectives = R"({"champion":)" + kStat + R"(,"tower":)" + kStat +
                                R"(,"inhibitor":)" + kStat + R"(,"dragon":)" + kStat +
                                R"(,"baron":)" + kStat + R"(,"riftHerald":)" + kStat +
                                R"(,"horde":)" + kStat + R"(,"atakhan":)" + kStat + "}";
// The written team when only teamId and win were given: empty bans and every objective at its
// default.
const std::string kTeamDefaults =
    R"({"teamId":100,"win":true,"bans":[],"objectives":)" + kObjectives + "}";

// Builds the expected written InfoDto with no participants. version and platform are pasted
// verbatim, so callers pass "null" or a quoted string. The key order gameCreation, gameDuration,
// gameVersion, queueId, platformId, participants, teams is also the array order.
std::string info(const std::string& version, const std::string& platform,
                 const std::string& teams) {
  return R"({"gameCreation":1644356034000,"gameDuration":1843,"gameVersion":)" + version +
         R"(,"queueId":440,)"
         R"("platformId":)" +
         platform + R"(,"participants":[],"teams":)" + teams + "}";
}

// Rows to note: gameMode is ignored, and teams defaults to [] when absent but fails when null. A
// null and an absent version read the same way. The first missing field reported is gameDuration.
// An info array may omit teams (six elements) but not participants. A team's feats key is ignored,
// and its bans mix object and array forms. 2e0 counts as floating point and is reported as 2.0,
// while kills -1 is accepted. metadata drops dataVersion.
const Case kCases[] = {
    // InfoDto
    {"info without teams", outcome<InfoDto>,
     R"({"gameCreation":1644356034000,"gameDuration":1843,"gameVersion":"12.3","queueId":440,"platformId":"EUW1",)"
     R"("participants":[],"gameMode":"CLASSIC"})",
     "= " + info(R"("12.3")", R"("EUW1")", "[]")},
    {"info with teams null", outcome<InfoDto>,
     R"({"gameCreation":1,"gameDuration":1,"queueId":440,"participants":[],"teams":null})",
     "! invalid type: null, expected a sequence"},
    {"info without version and platform", outcome<InfoDto>,
     R"({"gameCreation":1644356034000,"gameDuration":1843,"queueId":440,"participants":[]})",
     "= " + info("null", "null", "[]")},
    {"info with version and platform null", outcome<InfoDto>,
     R"({"gameCreation":1644356034000,"gameDuration":1843,"gameVersion":null,"queueId":440,"platformId":null,)"
     R"("participants":[]})",
     "= " + info("null", "null", "[]")},
    {"info lacking gameDuration and queueId", outcome<InfoDto>,
     R"({"gameCreation":1,"participants":[]})", "! missing field `gameDuration`"},
    {"info with participants null", outcome<InfoDto>,
     R"({"gameCreation":1,"gameDuration":1,"queueId":440,"participants":null})",
     "! invalid type: null, expected a sequence"},
    {"info array of six", outcome<InfoDto>, R"([1644356034000,1843,null,440,null,[]])",
     "= " + info("null", "null", "[]")},
    {"info array of seven", outcome<InfoDto>,
     R"([1644356034000,1843,"12.3",440,"EUW1",[],[[100,true]]])",
     "= " + info(R"("12.3")", R"("EUW1")", "[" + kTeamDefaults + "]")},
    {"info array of five", outcome<InfoDto>, R"([1,1843,"12.3",440,"EUW1"])",
     "! invalid length 5, expected struct InfoDto with 7 elements"},
    {"info array of eight", outcome<InfoDto>, R"([1,1843,"12.3",440,"EUW1",[],[],1])",
     "! trailing element, expected struct InfoDto with 7 elements"},
    {"info with one bad team", outcome<InfoDto>,
     R"({"gameCreation":1,"gameDuration":1,"queueId":440,"participants":[],"teams":[[100,true],{"win":true}]})",
     "! missing field `teamId`"},
    {"info as a string", outcome<InfoDto>, R"("x")",
     R"(! invalid type: string "x", expected struct InfoDto)"},

    // TeamDto and BanDto
    {"team of teamId and win only", outcome<TeamDto>, R"({"teamId":100,"win":true})",
     "= " + kTeamDefaults},
    {"team lacking teamId", outcome<TeamDto>, R"({"win":true,"bans":[]})",
     "! missing field `teamId`"},
    {"team win as a number", outcome<TeamDto>, R"({"teamId":100,"win":1})",
     "! invalid type: integer `1`, expected a boolean"},
    {"team with bans and a feats key", outcome<TeamDto>,
     R"({"bans":[{"championId":-1,"pickTurn":6},[40,7]],"feats":{"EPIC_MONSTER_KILL":{"featState":1001}},)"
     R"("objectives":{"horde":{"first":true,"kills":3}},"teamId":200,"win":false})",
     R"(= {"teamId":200,"win":false,"bans":[{"championId":-1,"pickTurn":6},{"championId":40,"pickTurn":7}],)"
     R"("objectives":{"champion":)" +
         kStat + R"(,"tower":)" + kStat + R"(,"inhibitor":)" + kStat + R"(,"dragon":)" + kStat +
         R"(,"baron":)" + kStat + R"(,"riftHerald":)" + kStat +
         R"(,"horde":{"first":true,"kills":3},"atakhan":)" + kStat + "}}"},
    {"team bans null", outcome<TeamDto>, R"({"teamId":100,"win":true,"bans":null})",
     "! invalid type: null, expected a sequence"},
    {"team array of two", outcome<TeamDto>, "[100,true]", "= " + kTeamDefaults},
    {"team array of one", outcome<TeamDto>, "[100]",
     "! invalid length 1, expected struct TeamDto with 4 elements"},
    {"team array of five", outcome<TeamDto>, "[100,true,[],[],1]",
     "! trailing element, expected struct TeamDto with 4 elements"},
    {"ban array of one", outcome<BanDto>, "[1]",
     "! invalid length 1, expected struct BanDto with 2 elements"},
    {"ban without pickTurn", outcome<BanDto>, R"({"championId":1})", "! missing field `pickTurn`"},
    {"ban as null", outcome<BanDto>, "null", "! invalid type: null, expected struct BanDto"},

    // ObjectivesDto and ObjectiveStatDto
    {"objectives as an empty object", outcome<ObjectivesDto>, "{}", "= " + kObjectives},
    {"objectives as an empty array", outcome<ObjectivesDto>, "[]", "= " + kObjectives},
    {"objectives array of nine", outcome<ObjectivesDto>, "[[],[],[],[],[],[],[],[],[]]",
     "! trailing element, expected struct ObjectivesDto with 8 elements"},
    {"objective null", outcome<ObjectivesDto>, R"({"dragon":null})",
     "! invalid type: null, expected struct ObjectiveStatDto"},
    {"objective repeated", outcome<ObjectivesDto>, R"({"baron":{},"baron":{}})",
     "! duplicate field `baron`"},
    {"objective first as 1", outcome<ObjectiveStatDto>, R"({"first":1})",
     "! invalid type: integer `1`, expected a boolean"},
    {"objective kills -1", outcome<ObjectiveStatDto>, R"({"kills":-1})",
     R"(= {"first":false,"kills":-1})"},
    {"objective kills 2.0", outcome<ObjectiveStatDto>, R"({"kills":2.0})",
     "! invalid type: floating point `2.0`, expected i64"},
    {"objective kills 2e0", outcome<ObjectiveStatDto>, R"({"kills":2e0})",
     "! invalid type: floating point `2.0`, expected i64"},
    {"objective array of one", outcome<ObjectiveStatDto>, "[true]",
     R"(= {"first":true,"kills":0})"},
    {"objective array of three", outcome<ObjectiveStatDto>, "[true,1,2]",
     "! trailing element, expected struct ObjectiveStatDto with 2 elements"},

    // MatchDto and MetadataDto
    {"match whose metadata has extra keys", outcome<MatchDto>,
     R"({"metadata":{"dataVersion":"2","matchId":"EUW1_1","participants":["a","b"]},"info":[1,2,null,3,null,[]]})",
     R"(= {"metadata":{"matchId":"EUW1_1","participants":["a","b"]},"info":{"gameCreation":1,"gameDuration":2,)"
     R"("gameVersion":null,"queueId":3,"platformId":null,"participants":[],"teams":[]}})"},
    {"match without metadata", outcome<MatchDto>, R"({"info":[1,2,null,3,null,[]]})",
     "! missing field `metadata`"},
    {"match array form", outcome<MatchDto>, R"([["EUW1_1",[]],[1,2,null,3,null,[]]])",
     R"(= {"metadata":{"matchId":"EUW1_1","participants":[]},"info":{"gameCreation":1,"gameDuration":2,)"
     R"("gameVersion":null,"queueId":3,"platformId":null,"participants":[],"teams":[]}})"},
    {"match array of one", outcome<MatchDto>, R"([["EUW1_1",[]]])",
     "! invalid length 1, expected struct MatchDto with 2 elements"},
    {"metadata array of one", outcome<MetadataDto>, R"(["EUW1_1"])",
     "! invalid length 1, expected struct MetadataDto with 2 elements"},
    {"metadata participant not a string", outcome<MetadataDto>,
     R"({"matchId":"m","participants":["a",1]})", "! invalid type: integer `1`, expected a string"},
    {"match whose teams hold one bad team", outcome<MatchDto>,
     R"({"metadata":["m",[]],"info":[1,2,null,3,null,[],[[100,true],[200,"no"]]]})",
     R"(! invalid type: string "no", expected a boolean)"},
};

// Same row loop as the account records, and each failure is tagged with the row's what.
TEST(MatchRecords, ReadByTheirPresenceRules) {
  for (const auto& c : kCases) EXPECT_EQ(c.read(c.text), c.expected) << c.what;
}

// One row per captured match, from different game versions, with the values expected after
// reading.
TEST(MatchRecords, RealMatchesOfFourPatchesRead) {
  const struct {
    const char* file;
    const char* match_id;
    const char* version;
    std::int64_t queue;
    std::int64_t duration;
    // The tenth participant, its tag line and its stat runes; the second team's first ban.
    const char* last_champion;
    // An optional string, where "" means a tag line that is present but empty rather than absent.
    std::optional<std::string> first_tagline;
    // The three stat-rune ids, compared through their written JSON so that order and every field
    // count.
    StatPerksDto last_stat_perks;
    std::int64_t banned;
    // The first team's horde result as {first, kills}, also compared in written form.
    ObjectiveStatDto first_team_horde;
  } cases[] = {
      {"riot/match-EUN1_3968244806.json",
       "EUN1_3968244806",
       "16.12.788.4269",
       400,
       1827,
       "Alistar",
       "GLHF",
       {5007, 5001, 5001},
       -1,
       {true, 3}},
      {"riot/match-EUW1_5720153635.json",
       "EUW1_5720153635",
       "12.3.421.5967",
       440,
       1843,
       "Rakan",
       "",
       {5008, 5008, 5002},
       141,
       {false, 0}},
      {"riot/match-EUW1_7583681432.json",
       "EUW1_7583681432",
       "15.21.721.8442",
       420,
       1409,
       "Lux",
       "BLOOD",
       {5008, 5008, 5001},
       86,
       {false, 0}},
      {"riot/match-EUW1_7739215514.json",
       "EUW1_7739215514",
       "16.3.745.7600",
       420,
       1517,
       "Milio",
       "AGENT",
       {5007, 5008, 5011},
       40,
       {false, 0}},
  };
  for (const auto& c : cases) {
    const auto match = json::read<MatchDto>(testing::read_fixture(c.file));
    // ASSERT, because match is dereferenced on every line that follows.
    ASSERT_TRUE(match) << c.file << ": " << match.error().message;
    const InfoDto& info = match->info;
    EXPECT_EQ(match->metadata.match_id, c.match_id);
    EXPECT_EQ(match->metadata.participants.size(), 10u) << c.file;
    EXPECT_EQ(info.game_version, c.version);
    EXPECT_EQ(info.queue_id, c.queue) << c.file;
    EXPECT_EQ(info.game_duration, c.duration) << c.file;
    // Both sizes are asserted before participants[9] and teams[1] are indexed below.
    ASSERT_EQ(info.participants.size(), 10u) << c.file;
    ASSERT_EQ(info.teams.size(), 2u) << c.file;
    EXPECT_EQ(info.participants[9].champion_name, c.last_champion);
    EXPECT_EQ(info.participants[0].riot_id_tagline, c.first_tagline) << c.file;
    // perks and its stat_perks are both optional and are checked present before being
    // dereferenced.
    ASSERT_TRUE(info.participants[9].perks && info.participants[9].perks->stat_perks) << c.file;
    EXPECT_EQ(json::write(*info.participants[9].perks->stat_perks), json::write(c.last_stat_perks))
        << c.file;
    // Checked non-empty before bans[0] is read.
    ASSERT_FALSE(info.teams[1].bans.empty()) << c.file;
    EXPECT_EQ(info.teams[1].bans[0].champion_id, c.banned) << c.file;
    EXPECT_EQ(json::write(info.teams[0].objectives.horde), json::write(c.first_team_horde))
        << c.file;
    // metadata lists the puuids in the same order as info's participants. This loop checks that
    // correspondence for all ten positions.
    for (std::size_t i = 0; i < 10; ++i) {
      EXPECT_EQ(info.participants[i].puuid, match->metadata.participants[i])
          << c.file << " participant " << i;
    }
  }
}

}  // namespace
}  // namespace pelorin::riot
