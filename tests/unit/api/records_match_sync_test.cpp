/*
 * Checks how a parsed source match becomes the sync upload. build_match_sync_request takes the
 * match info and a match id, to_sync_participant converts one participant, and
 * write_match_sync_request or json::write produce the body. Samples read from the fixture
 * directory are compared field by field with their source participants. Perks shapes and positions
 * that no sample reaches are set by hand on a copy of a real participant. Together the checks fix
 * the upload's key order, its renamed keys and which source values become null.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "api/records/match_sync.hpp"
#include "json/json.hpp"
#include "riot/records/match.hpp"

namespace pelorin::api {
namespace {

// Parses one fixture file from the fixture directory. A parse failure is recorded and a default
// match is returned, so later size assertions fail rather than the test dereferencing a failed
// result.
riot::MatchDto read_sample(const std::string& name) {
  std::ifstream in(std::string(PELORIN_FIXTURES_DIR) + "/riot/" + name);
  std::stringstream text;
  text << in.rdbuf();
  auto match = json::read<riot::MatchDto>(text.str());
  EXPECT_TRUE(match.ok()) << name << ": " << match.error().message;
  return match.ok() ? std::move(*match) : riot::MatchDto{};
}

// Participant 0 and team 0 of EUW1_7739215514, transcribed from the sample with
//   jq -c '.info.participants[0] | {puuid, ..., pings: [.allInPings, ...]}'
//   jq -c '.info.teams[0] | {teamId, win, bans, objectives}'
// and laid out in the upload's key order by hand.
const std::string kParticipant0 =
    R"({"puuid":"yd0QcTu_qwDtgPLgNaNDL5rNDt_Jdr7Puvs_FO8DkAimgjJz23oZivS-1-sw0_Emvt8AN42RGufZYA",)"
    R"("riotIdGameName":"Frank Lundy","riotIdTagline":"AGENT","teamId":100,"championId":27,)"
    R"("championName":"Singed","position":"TOP","win":true,"kills":3,"deaths":3,"assists":12,)"
    R"("goldEarned":12356,"totalDamageDealtToChampions":16524,"totalMinionsKilled":239,)"
    R"("neutralMinionsKilled":0,"visionScore":23,"wardsPlaced":10,)"
    R"("items":[3009,3116,1056,3742,2504,2508,3363],"summoner1Id":4,"summoner2Id":14,)"
    R"("primaryStyle":8000,"subStyle":8200,"primaryKeystone":8010,"roleBoundItem":1220,)"
    R"("champLevel":17,"doubleKills":1,"tripleKills":0,"quadraKills":0,"pentaKills":0,)"
    R"("firstBloodKill":false,"firstTowerKill":true,"totalDamageTaken":26334,)"
    R"("damageSelfMitigated":30092,"damageDealtToObjectives":16116,"damageDealtToTurrets":11786,)"
    R"("physicalDamageToChampions":844,"magicDamageToChampions":14350,"trueDamageToChampions":1330,)"
    R"("timeCCingOthers":42,"controlWardsPlaced":2,"wardsKilled":0,"goldSpent":11100,)"
    R"("largestKillingSpree":3,"largestMultiKill":2,"largestCriticalStrike":0,)"
    R"("totalHealsOnTeammates":0,"totalDamageShieldedOnTeammates":0,"championTransform":0,)"
    R"("profileIcon":7033,"spell1Casts":147,"spell2Casts":15,"spell3Casts":32,"spell4Casts":8,)"
    R"("summoner1Casts":3,"summoner2Casts":6,)"
    R"("pings":{"allIn":0,"assistMe":1,"basic":0,"command":13,"danger":0,"enemyMissing":21,)"
    R"("enemyVision":2,"getBack":0,"hold":0,"needVision":1,"onMyWay":14,"push":0,"retreat":1,)"
    R"("visionCleared":0},)"
    R"("runes":{"primaryStyle":8000,"primaryPerks":[8010,9101,9104,8299],"subStyle":8200,)"
    R"("subPerks":[8275,8234],"statOffense":5008,"statFlex":5008,"statDefense":5011}})";
// Team 0 as the upload writes it: objectives before bans, and all five bans in pick order. Unlike
// the detail record, the upload's team text carries no participants.
const std::string kTeam0 =
    R"({"teamId":100,"win":true,"objectives":{"championKills":{"first":true,"kills":24},)"
    R"("towers":{"first":true,"kills":9},"inhibitors":{"first":true,"kills":2},)"
    R"("dragons":{"first":false,"kills":1},"barons":{"first":true,"kills":1},)"
    R"("heralds":{"first":true,"kills":1},"hordes":{"first":false,"kills":0},)"
    R"("atakhan":{"first":false,"kills":0}},"bans":[{"championId":799,"pickTurn":1},)"
    R"({"championId":233,"pickTurn":2},{"championId":91,"pickTurn":3},)"
    R"({"championId":107,"pickTurn":4},{"championId":92,"pickTurn":5}]})";

// The body is checked in slices: first the head up to the participants bracket, then the first
// participant's exact text right after it, then team 0 written on its own.
TEST(MatchSync, BuiltFromARealMatchFieldByField) {
  const riot::MatchDto match = read_sample("match-EUW1_7739215514.json");
  const MatchSyncRequest request = build_match_sync_request(match.info, "EUW1_7739215514");
  const std::string body = write_match_sync_request(request);

  const std::string head =
      R"({"matchId":"EUW1_7739215514","queueId":420,"gameCreation":1771421088243,)"
      R"("gameDuration":1517,"gameVersion":"16.3.745.7600","platformId":"EUW1","participants":[)";
  // Comparing a prefix fixes the key order up to participants, with platformId following
  // gameVersion.
  EXPECT_EQ(body.substr(0, head.size()), head);
  // The first participant starts exactly where the head ends, so adding or moving a head key would
  // break this slice as well.
  EXPECT_EQ(body.substr(head.size(), kParticipant0.size()), kParticipant0);
  EXPECT_EQ(json::write(request.teams.at(0)), kTeam0);
  ASSERT_EQ(request.participants.size(), 10u);
  ASSERT_EQ(request.teams.size(), 2u);
  EXPECT_EQ(request.teams[1].team_id, 200);
  EXPECT_FALSE(request.teams[1].win);
  // The source names detectorWardsPlaced and riftHerald must not leak into the body. Their values
  // travel under controlWardsPlaced and heralds.
  EXPECT_EQ(body.find("detectorWardsPlaced"), std::string::npos);
  EXPECT_EQ(body.find("riftHerald"), std::string::npos);
}

// Every real sample: the position and rune keys follow the participant's own data.
TEST(MatchSync, EverySampleFollowsThePositionAndRuneRules) {
  // Each sample's own match id is passed in, so the request must carry back exactly that id.
  for (const char* name : {"match-EUW1_7739215514.json", "match-EUW1_7583681432.json",
                           "match-EUN1_3968244806.json", "match-EUW1_5720153635.json"}) {
    SCOPED_TRACE(name);
    const riot::MatchDto match = read_sample(name);
    const MatchSyncRequest request = build_match_sync_request(match.info, match.metadata.match_id);
    EXPECT_EQ(request.match_id, match.metadata.match_id);
    ASSERT_EQ(request.participants.size(), match.info.participants.size());
    ASSERT_EQ(request.teams.size(), match.info.teams.size());
    // Participants keep the source order, so index i pairs each upload participant with its
    // source.
    for (std::size_t i = 0; i < request.participants.size(); ++i) {
      SCOPED_TRACE(i);
      const auto& from = match.info.participants[i];
      const auto& to = request.participants[i];
      EXPECT_EQ(to.puuid, from.puuid);
      EXPECT_EQ(to.riot_id_tagline, from.riot_id_tagline);
      // Every sample has a team position and perks with two styles, so only that shape is checked
      // here. The other shapes are set by hand in RuneAndPositionRulesForEachShape.
      ASSERT_TRUE(from.team_position.has_value());
      EXPECT_EQ(to.position, from.team_position);
      ASSERT_EQ(to.items.size(), 7u);
      EXPECT_EQ(to.items[6], from.item6);
      EXPECT_EQ(to.role_bound_item, from.role_bound_item);
      ASSERT_TRUE(from.perks.has_value());
      const auto& styles = from.perks->styles;
      ASSERT_EQ(styles.size(), 2u);
      EXPECT_EQ(to.primary_style, styles[0].style);
      EXPECT_EQ(to.sub_style, styles[1].style);
      // The keystone is the first selection of the first style, and it also opens the primary perk
      // list.
      EXPECT_EQ(to.primary_keystone, styles[0].selections.at(0).perk);
      ASSERT_TRUE(to.runes.has_value());
      EXPECT_EQ(to.runes->primary_perks.size(), styles[0].selections.size());
      EXPECT_EQ(to.runes->primary_perks.front(), to.primary_keystone);
      EXPECT_EQ(to.runes->sub_perks.size(), styles[1].selections.size());
      EXPECT_EQ(to.runes->stat_defense, from.perks->stat_perks.value().defense);
      EXPECT_EQ(to.control_wards_placed, from.detector_wards_placed);
      EXPECT_EQ(to.pings.on_my_way, from.on_my_way_pings);
    }
  }
}

// This sample lacks pings and a role-bound item. The missing pings become all-zero counts written
// as a full object, while the missing role-bound item stays empty and is written as null.
TEST(MatchSync, OldShapeWithoutPingsOrRoleBoundItem) {
  const riot::MatchDto match = read_sample("match-EUW1_5720153635.json");
  const MatchSyncRequest request = build_match_sync_request(match.info, "EUW1_5720153635");
  const MatchSyncParticipant& p = request.participants.at(0);
  EXPECT_EQ(p.riot_id_tagline, "");  // an empty tag line is carried, not turned into null
  EXPECT_EQ(p.role_bound_item, std::nullopt);
  EXPECT_EQ(p.pings, PingCounts{});
  const std::string body = json::write(p);
  EXPECT_NE(body.find(R"("roleBoundItem":null,)"), std::string::npos);
  EXPECT_NE(body.find(R"("pings":{"allIn":0,"assistMe":0,)"), std::string::npos);
  EXPECT_EQ(request.teams.at(0).objectives.atakhan, ObjectiveStat{});
}

// The rule branches the samples do not reach, from a real participant with its perks changed.
TEST(MatchSync, RuneAndPositionRulesForEachShape) {
  const riot::MatchDto match = read_sample("match-EUW1_7739215514.json");
  ASSERT_FALSE(match.info.participants.empty());
  // A copy of the first real participant is the base, so only perks, position and the zeroed items
  // differ from sample data.
  const riot::ParticipantDto base = match.info.participants[0];
  const riot::PerkStyleDto primary = base.perks->styles[0];
  const riot::PerkStyleDto sub = base.perks->styles[1];
  // A third style, used to show that styles after the second are ignored.
  const riot::PerkStyleDto third{.style = 8400, .description = "third", .selections = {{8437}}};

  // Pairs a perks value with the text expected just before roleBoundItem and at the very end of
  // the written participant.
  struct Shape {
    const char* name;
    std::optional<riot::PerksDto> perks;
    // "primaryStyle" to "primaryKeystone" as written, a bar, then the trailing "runes" key.
    std::string expected;
  };
  // Rules by shape. Without two styles, runes is null. primaryStyle and subStyle take the first
  // two styles' ids where they exist. primaryKeystone is the first selection of the first style,
  // or null when it has none. Missing stat perks are written as zeros inside runes.
  const Shape shapes[] = {
      {"no perks", std::nullopt,
       R"("primaryStyle":null,"subStyle":null,"primaryKeystone":null|"runes":null})"},
      {"perks without styles", riot::PerksDto{},
       R"("primaryStyle":null,"subStyle":null,"primaryKeystone":null|"runes":null})"},
      {"one style with four selections",
       riot::PerksDto{.styles = {primary}, .stat_perks = std::nullopt},
       R"("primaryStyle":8000,"subStyle":null,"primaryKeystone":8010|"runes":null})"},
      {"one style without selections",
       riot::PerksDto{
           .styles = {riot::PerkStyleDto{.style = 8100, .description = "", .selections = {}}},
           .stat_perks = std::nullopt},
       R"("primaryStyle":8100,"subStyle":null,"primaryKeystone":null|"runes":null})"},
      {"two styles, no stat perks",
       riot::PerksDto{.styles = {primary, sub}, .stat_perks = std::nullopt},
       R"("primaryStyle":8000,"subStyle":8200,"primaryKeystone":8010|"runes":{"primaryStyle":8000,)"
       R"("primaryPerks":[8010,9101,9104,8299],"subStyle":8200,"subPerks":[8275,8234],)"
       R"("statOffense":0,"statFlex":0,"statDefense":0}})"},
      {"three styles: the third is ignored",
       riot::PerksDto{.styles = {primary, sub, third}, .stat_perks = base.perks->stat_perks},
       R"("primaryStyle":8000,"subStyle":8200,"primaryKeystone":8010|"runes":{"primaryStyle":8000,)"
       R"("primaryPerks":[8010,9101,9104,8299],"subStyle":8200,"subPerks":[8275,8234],)"
       R"("statOffense":5008,"statFlex":5008,"statDefense":5011}})"},
      {"two styles with empty selections",
       riot::PerksDto{
           .styles = {riot::PerkStyleDto{.style = 8000, .description = "", .selections = {}},
                      riot::PerkStyleDto{.style = 8300, .description = "", .selections = {}}},
           .stat_perks = riot::StatPerksDto{}},
       R"("primaryStyle":8000,"subStyle":8300,"primaryKeystone":null|"runes":{"primaryStyle":8000,)"
       R"("primaryPerks":[],"subStyle":8300,"subPerks":[],"statOffense":0,"statFlex":0,)"
       R"("statDefense":0}})"},
  };
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.name);
    riot::ParticipantDto p = base;
    p.perks = shape.perks;
    const std::string body = json::write(to_sync_participant(p));
    const std::string expected(shape.expected);
    // The part before the bar must sit directly before the base's roleBoundItem of 1220. The part
    // after it must end the body right after the pings object, whose last count in the base is
    // visionCleared 0.
    const auto bar = expected.find('|');
    EXPECT_NE(body.find(expected.substr(0, bar) + R"(,"roleBoundItem":1220,)"), std::string::npos)
        << body;
    EXPECT_TRUE(body.ends_with(R"("visionCleared":0},)" + expected.substr(bar + 1))) << body;
  }

  // An empty team position becomes null, unlike the empty tag line, which is carried as is.
  const struct {
    std::optional<std::string> team_position;
    std::optional<std::string> position;
  } positions[] = {{"MIDDLE", "MIDDLE"}, {"", std::nullopt}, {std::nullopt, std::nullopt}};
  for (const auto& c : positions) {
    riot::ParticipantDto p = base;
    p.team_position = c.team_position;
    EXPECT_EQ(to_sync_participant(p).position, c.position);
  }

  // Zero counts as a value, not as absence. A zero role-bound item and a zero item slot stay 0 and
  // are not written as null.
  riot::ParticipantDto p = base;
  p.role_bound_item = 0;
  p.item3 = 0;
  const MatchSyncParticipant zeroes = to_sync_participant(p);
  EXPECT_EQ(zeroes.role_bound_item, 0);
  EXPECT_EQ(zeroes.items.at(3), 0);
}

// A default-built info with no participants and one team. Unset numbers are written as 0, the
// missing version as null and the empty ban list as []. The rift herald entry is written under
// heralds.
TEST(MatchSync, AbsentVersionAndTeamsWithoutBans) {
  riot::InfoDto info;
  info.queue_id = 440;
  info.platform_id = "EUW1";
  info.teams = {riot::TeamDto{.team_id = 100, .win = false, .bans = {}, .objectives = {}}};
  info.teams[0].objectives.rift_herald = {.first = true, .kills = 2};
  EXPECT_EQ(write_match_sync_request(build_match_sync_request(info, "EUW1_1")),
            R"({"matchId":"EUW1_1","queueId":440,"gameCreation":0,"gameDuration":0,)"
            R"("gameVersion":null,"platformId":"EUW1","participants":[],"teams":[{"teamId":100,)"
            R"("win":false,"objectives":{"championKills":{"first":false,"kills":0},)"
            R"("towers":{"first":false,"kills":0},"inhibitors":{"first":false,"kills":0},)"
            R"("dragons":{"first":false,"kills":0},"barons":{"first":false,"kills":0},)"
            R"("heralds":{"first":true,"kills":2},"hordes":{"first":false,"kills":0},)"
            R"("atakhan":{"first":false,"kills":0}},"bans":[]}]})");
}

}  // namespace
}  // namespace pelorin::api
