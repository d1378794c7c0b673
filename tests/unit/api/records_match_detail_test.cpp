/*
 * Checks the match detail reader and writer from end to end. Each accepted case is read with
 * read_match_detail, written back with write_match_detail and compared with its expected text.
 * Each rejected case must fail with a message that contains a given fragment. The inputs are built
 * from one canonical match by editing single keys with the shared case helpers, so a case differs
 * from the canonical text only where its name says. A separate test reads the canonical match once
 * and checks single members, so a value stored in the wrong member cannot hide behind a correct
 * round trip.
 */
#include <gtest/gtest.h>

#include <string>

#include "api/records/match_detail.hpp"
#include "unit/api/record_cases.hpp"

namespace pelorin::api {
namespace {

using testing::as_array;
using testing::Case;
using testing::with;
using testing::without;

// Fourteen ping counts valued 1 to 14 in key order, so a count read into the wrong member shows up
// as the wrong number. The rejected case with an array of 13 is one short of this.
const std::string kPings =
    R"({"allIn":1,"assistMe":2,"basic":3,"command":4,"danger":5,"enemyMissing":6,)"
    R"("enemyVision":7,"getBack":8,"hold":9,"needVision":10,"onMyWay":11,"push":12,"retreat":13,)"
    R"("visionCleared":14})";
// The runes record nested in each participant. The empty-lists case clears its two perk lists, and
// the statFlex case drops one of its required keys.
const std::string kRunes =
    R"({"primaryStyle":8000,"primaryPerks":[8010,9111,9104,8299],"subStyle":8200,)"
    R"("subPerks":[8275,8234],"statOffense":5008,"statFlex":5008,"statDefense":5011})";
// Every key of the 60 in declaration order, with distinct values where a mix-up would show.
const std::string kParticipant =
    R"({"puuid":"pu-1","gameName":"Frank Lundy","tagLine":"AGENT","teamId":100,"win":true,)"
    R"("championId":27,"championName":"Singed","position":"TOP","kills":3,"deaths":4,"assists":12,)"
    R"("goldEarned":12356,"totalDamageDealtToChampions":16524,"totalMinionsKilled":239,)"
    R"("neutralMinionsKilled":7,"visionScore":23,"wardsPlaced":10,)"
    R"("items":[3009,3116,1056,3742,2504,2508,3363],"summonerSpells":[4,14],"primaryStyle":8000,)"
    R"("subStyle":8200,"primaryKeystone":8010,"roleBoundItem":1220,"champLevel":17,"doubleKills":1,)"
    R"("tripleKills":2,"quadraKills":3,"pentaKills":-4,"firstBloodKill":false,"firstTowerKill":true,)"
    R"("totalDamageTaken":26334,"damageSelfMitigated":30092,"damageDealtToObjectives":16116,)"
    R"("damageDealtToTurrets":11786,"physicalDamageToChampions":844,"magicDamageToChampions":14350,)"
    R"("trueDamageToChampions":1330,"timeCCingOthers":42,"controlWardsPlaced":2,"wardsKilled":5,)"
    R"("goldSpent":11100,"largestKillingSpree":6,"largestMultiKill":2,"largestCriticalStrike":8,)"
    R"("totalHealsOnTeammates":9,"totalDamageShieldedOnTeammates":11,"teamKills":24,)"
    R"("championTransform":0,"profileIcon":7033,"tier":"EMERALD","division":"IV","leaguePoints":75,)"
    R"("runes":)" +
    kRunes +
    R"(,"spell1Casts":147,"spell2Casts":15,"spell3Casts":32,)"
    R"("spell4Casts":8,"summoner1Casts":3,"summoner2Casts":6,"pings":)" +
    kPings + "}";
// Eight objective entries, each a first flag and a kill count. The flags are mixed, so a swapped
// flag would change the written text. atakhan with zero kills is still a present entry.
const std::string kObjectives =
    R"({"championKills":{"first":true,"kills":24},"towers":{"first":true,"kills":9},)"
    R"("inhibitors":{"first":false,"kills":2},"dragons":{"first":false,"kills":1},)"
    R"("barons":{"first":true,"kills":1},"heralds":{"first":true,"kills":1},)"
    R"("hordes":{"first":false,"kills":3},"atakhan":{"first":false,"kills":0}})";
// Two bans, the second with champion id -1, which the member test reads back as a negative number
// rather than rejecting it.
const std::string kBans = R"([{"championId":799,"pickTurn":1},{"championId":-1,"pickTurn":2}])";
// One team in the written key order participants, objectives, bans. The rejected cases remove or
// null each of these three keys in turn.
const std::string kTeam = R"({"teamId":100,"win":true,"participants":[)" + kParticipant +
                          R"(],"objectives":)" + kObjectives + R"(,"bans":)" + kBans + "}";
// The match keys before teams. The text is left open after the teams bracket, so kMatch and
// in_team append team text and close both the array and the object themselves.
const std::string kMatchHead =
    R"({"matchId":"EUW1_7739215514","queueId":420,"gameCreation":1771421088243,"gameDuration":1517,)"
    R"("gameVersion":"16.3.745.7600","teams":[)";
// The canonical match with one team and one participant. Most accepted cases expect exactly this
// text back.
const std::string kMatch = kMatchHead + kTeam + "]}";

// Built by concatenation, so that the participant's text (a repeated key included) is kept as is.
std::string in_team(const std::string& participant) {
  // The team's other keys are fixed to kObjectives and kBans, so only the participant text varies
  // between the cases that use this.
  return kMatchHead + R"({"teamId":100,"win":true,"participants":[)" + participant +
         R"(],"objectives":)" + kObjectives + R"(,"bans":)" + kBans + "}]}";
}

// Participant keys that may be missing. A participant without them still reads, and the writer
// then emits each one as null in its usual place, as the required-only case shows.
constexpr const char* kOptionalKeys[] = {
    "gameName",      "tagLine", "position", "primaryStyle", "subStyle", "primaryKeystone",
    "roleBoundItem", "tier",    "division", "leaguePoints", "runes"};

TEST(MatchDetailRecords, AcceptedDocumentsAreWrittenBackInDeclarationOrder) {
  // An absent gameVersion is written back as null. This one text therefore serves as the input of
  // the null case and as the expectation of the absent case.
  const std::string no_version = with(kMatch, "gameVersion", "null");
  std::string required_only = kParticipant;
  std::string required_only_written = kParticipant;
  // One copy has each optional key removed and the other has it set to null. The second copy is
  // the text the writer must emit after reading the first.
  for (const char* key : kOptionalKeys) {
    required_only = without(required_only, key);
    required_only_written = with(required_only_written, key, "null");
  }
  // gameName, tagLine and position are the 2nd, 3rd and 8th participant keys, so the array form of
  // this text carries nulls at exactly those places.
  const std::string unnamed =
      with(with(with(kParticipant, "gameName", "null"), "tagLine", "null"), "position", "null");
  // Every list the match holds is emptied at once, at every level. Empty lists must come back as
  // [], not be dropped or turned into null.
  const std::string empty_lists = with(
      kMatch, "teams",
      "[" +
          with(with(kTeam, "participants",
                    "[" +
                        with(with(with(kParticipant, "items", "[]"), "summonerSpells", "[]"),
                             "runes", with(with(kRunes, "primaryPerks", "[]"), "subPerks", "[]")) +
                        "]"),
               "bans", "[]") +
          "]");
  // Each record from the match down to one objective is given in array form. One ban is an array
  // and the other is an object with its keys reversed. Because the writer always emits the object
  // form, the expected text is plain kMatch.
  const std::string array_everywhere = as_array(
      with(kMatch, "teams",
           "[" +
               as_array(with(with(with(kTeam, "participants", "[" + as_array(kParticipant) + "]"),
                                  "objectives", as_array(with(kObjectives, "towers", "[true,9]"))),
                             "bans", R"([[799,1],{"pickTurn":2,"championId":-1}])")) +
               "]"));
  // Each case pairs an input with the exact text the writer must produce after reading it. The
  // largest case shows that 9223372036854775807, the top of the signed 64-bit range, is still
  // accepted.
  const Case cases[] = {
      {"canonical object", kMatch, kMatch},
      {"array form at every level", array_everywhere, kMatch},
      {"gameVersion absent", without(kMatch, "gameVersion"), no_version},
      {"gameVersion null", no_version, no_version},
      {"array form of six with null version", as_array(no_version), no_version},
      {"no teams", with(kMatch, "teams", "[]"), with(kMatch, "teams", "[]")},
      {"empty participants, bans, items, spells and perks", empty_lists, empty_lists},
      {"participant with only its required keys", in_team(required_only),
       in_team(required_only_written)},
      {"participant with win last and keys of other records skipped",
       in_team(with(with(with(without(kParticipant, "win"), "summoner1Id", "4"), "riotIdGameName",
                         R"({"a":[1,{"b":[]}]})"),
                    "win", "true")),
       kMatch},
      {"participant array form with nulls in 2nd, 3rd and 8th", in_team(as_array(unnamed)),
       in_team(unnamed)},
      {"runes and pings in array form",
       in_team(with(with(kParticipant, "runes", as_array(kRunes)), "pings", as_array(kPings))),
       kMatch},
      {"objective with kills before first",
       with(kMatch, "teams",
            "[" +
                with(kTeam, "objectives",
                     with(kObjectives, "towers", R"({"kills":9,"first":true})")) +
                "]"),
       kMatch},
      {"largest signed 64-bit count", in_team(with(kParticipant, "kills", "9223372036854775807")),
       in_team(with(kParticipant, "kills", "9223372036854775807"))},
  };
  for (const auto& c : cases) {
    // Labels any failure below with the case name, since all cases share these assertions.
    SCOPED_TRACE(c.name);
    auto match = read_match_detail(c.input);
    // The streamed message is built only when the assertion fails, so error() is read only for a
    // failed result. ASSERT returns from the test before the result can be dereferenced.
    ASSERT_TRUE(match.ok()) << match.error().message;
    EXPECT_EQ(write_match_detail(*match), c.expected);
  }
}

// Values are chosen to differ from their neighbours, such as a pentaKills of -4 and a ban id of
// -1, and each is checked in its own member.
TEST(MatchDetailRecords, ReadValuesLandInTheirMembers) {
  auto match = read_match_detail(kMatch);
  ASSERT_TRUE(match.ok()) << match.error().message;
  ASSERT_EQ(match->teams.size(), 1u);
  const TeamDetail& team = match->teams[0];
  EXPECT_EQ(team.bans.at(1).champion_id, -1);
  EXPECT_EQ(team.objectives.hordes.kills, 3);
  EXPECT_FALSE(team.objectives.inhibitors.first);
  const ParticipantDetail& p = team.participants.at(0);
  EXPECT_EQ(p.tag_line, "AGENT");
  EXPECT_EQ(p.neutral_minions_killed, 7);
  EXPECT_EQ(p.summoner_spells, (std::vector<std::int64_t>{4, 14}));
  EXPECT_EQ(p.penta_kills, -4);
  EXPECT_EQ(p.time_ccing_others, 42);
  EXPECT_EQ(p.team_kills, 24);
  EXPECT_EQ(p.league_points, 75);
  // runes is optional, so its presence is asserted before sub_perks is reached through it.
  ASSERT_TRUE(p.runes.has_value());
  EXPECT_EQ(p.runes->sub_perks, (std::vector<std::int64_t>{8275, 8234}));
  EXPECT_EQ(p.pings.enemy_missing, 6);
  EXPECT_EQ(p.pings.vision_cleared, 14);
}

// When several required keys are missing, the message names the one first in declaration order,
// whatever order they were removed in. For example, removing teamId and then puuid reports puuid.
TEST(MatchDetailRecords, RejectedDocuments) {
  std::string participant_59 = as_array(kParticipant);
  // The last of the 60 array elements is the pings object. Cutting at the final ",{" drops it and
  // recloses the array, leaving 59 elements.
  participant_59 = participant_59.substr(0, participant_59.rfind(",{")) + "]";
  // Duplicate keys fail even when both values are equal or the first is null. A count must be a
  // bare integer inside the signed 64-bit range, so 3.0 and 9223372036854775808 both fail with an
  // i64 message.
  const Case cases[] = {
      {"array form of five", as_array(without(kMatch, "teams")),
       "invalid length 5, expected struct MatchDetail with 6 elements"},
      {"array form of seven", as_array(with(kMatch, "zzz", "1")),
       "struct MatchDetail with 6 elements"},
      {"teams twice", kMatch.substr(0, kMatch.size() - 1) + R"(,"teams":[]})",
       "duplicate field `teams`"},
      {"a team without bans", with(kMatch, "teams", "[" + without(kTeam, "bans") + "]"),
       "missing field `bans`"},
      {"a team with bans null", with(kMatch, "teams", "[" + with(kTeam, "bans", "null") + "]"),
       "expected a sequence"},
      {"a team without objectives", with(kMatch, "teams", "[" + without(kTeam, "objectives") + "]"),
       "missing field `objectives`"},
      {"a team without participants",
       with(kMatch, "teams", "[" + without(kTeam, "participants") + "]"),
       "missing field `participants`"},
      {"objectives without towers and atakhan",
       with(kMatch, "teams",
            "[" + with(kTeam, "objectives", without(without(kObjectives, "atakhan"), "towers")) +
                "]"),
       "missing field `towers`"},
      {"objective without first and kills",
       with(kMatch, "teams",
            "[" + with(kTeam, "objectives", with(kObjectives, "barons", "{}")) + "]"),
       "missing field `first`"},
      {"objective first as 1",
       with(kMatch, "teams",
            "[" +
                with(kTeam, "objectives", with(kObjectives, "barons", R"({"first":1,"kills":1})")) +
                "]"),
       "expected a boolean"},
      {"ban of one element", with(kMatch, "teams", "[" + with(kTeam, "bans", "[[266]]") + "]"),
       "invalid length 1, expected struct TeamBan with 2 elements"},
      {"participant of 59 elements", in_team(participant_59),
       "invalid length 59, expected struct ParticipantDetail with 60 elements"},
      {"participant of 61 elements",
       in_team(as_array(kParticipant).substr(0, as_array(kParticipant).size() - 1) + ",0]"),
       "struct ParticipantDetail with 60 elements"},
      {"participant as a number", in_team("3"), "expected struct ParticipantDetail"},
      {"participant as null", in_team("null"), "expected struct ParticipantDetail"},
      {"participant without puuid and teamId",
       in_team(without(without(kParticipant, "teamId"), "puuid")), "missing field `puuid`"},
      {"participant without teamKills and spell1Casts",
       in_team(without(without(kParticipant, "spell1Casts"), "teamKills")),
       "missing field `teamKills`"},
      {"participant with upload spell keys only",
       in_team(with(with(without(kParticipant, "summonerSpells"), "summoner1Id", "4"),
                    "summoner2Id", "14")),
       "missing field `summonerSpells`"},
      {"pings absent", in_team(without(kParticipant, "pings")), "missing field `pings`"},
      {"pings null", in_team(with(kParticipant, "pings", "null")), "expected struct PingCounts"},
      {"pings array of 13", in_team(with(kParticipant, "pings", "[1,2,3,4,5,6,7,8,9,10,11,12,13]")),
       "invalid length 13, expected struct PingCounts with 14 elements"},
      {"runes without statFlex", in_team(with(kParticipant, "runes", without(kRunes, "statFlex"))),
       "missing field `statFlex`"},
      {"items with a null element", in_team(with(kParticipant, "items", "[1,null]")), "i64"},
      {"count as 3.0", in_team(with(kParticipant, "kills", "3.0")), "i64"},
      {"count beyond the 64-bit range", in_team(with(kParticipant, "kills", "9223372036854775808")),
       "i64"},
      {"win twice, the same value", in_team(R"({"win":true,)" + kParticipant.substr(1)),
       "duplicate field `win`"},
      {"gameName twice, the first null", in_team(R"({"gameName":null,)" + kParticipant.substr(1)),
       "duplicate field `gameName`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto match = read_match_detail(c.input);
    // The written result is streamed only when reading wrongly succeeded, so the failure shows
    // what was accepted.
    ASSERT_FALSE(match.ok()) << write_match_detail(*match);
    // Only a fragment is matched, so the cases do not depend on the text around it in the message.
    EXPECT_NE(match.error().message.find(c.expected), std::string::npos) << match.error().message;
  }
}

}  // namespace
}  // namespace pelorin::api
