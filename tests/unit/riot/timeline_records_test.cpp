/*
 * Checks how timeline records are written as JSON, and what summarise_timeline produces from a raw
 * match timeline. The first test shows that each record writes every field in declaration order,
 * with absent optionals as null, empty lists as [], strings escaped, and a default MatchTimeline
 * carrying frameIntervalMs 60000. The second test traces a two-player document with four events
 * and one frame through the summary, which groups item and skill events per player, replaces
 * participant ids with puuids, and fills missing frame counters with 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "json/json.hpp"
#include "riot/records/timeline.hpp"
#include "riot/timeline_summary.hpp"

namespace pelorin::riot {
namespace {

TEST(TimelineRecords, WrittenWithEveryKeyInOrder) {
  // Only kind, building_type and team_id are set, so the output shows the defaults of every other
  // field: timestampMs 0, null optionals and empty assistPuuids. The empty building_type is
  // written as "" rather than null, and the negative team_id is kept.
  TimelineEvent bare;
  bare.kind = "BUILDING_KILL";
  bare.building_type = "";
  bare.team_id = -100;

  const struct {
    const char* what;
    std::string written;
    std::string expected;
  } cases[] = {
      {"purchase", json::write(ItemEvent{"PURCHASE", 5202, 1056, std::nullopt}),
       R"({"kind":"PURCHASE","timestampMs":5202,"itemId":1056,"beforeId":null})"},
      {"undo with beforeId 0", json::write(ItemEvent{"UNDO", 7, 0, 0}),
       R"({"kind":"UNDO","timestampMs":7,"itemId":0,"beforeId":0})"},
      {"negative item id", json::write(ItemEvent{"SOLD", -1, -7, std::nullopt}),
       R"({"kind":"SOLD","timestampMs":-1,"itemId":-7,"beforeId":null})"},
      {"skill", json::write(SkillEvent{2422, 1, 1}),
       R"({"timestampMs":2422,"skillSlot":1,"championLevel":1})"},
      {"event without optional values or assists", json::write(bare),
       R"({"kind":"BUILDING_KILL","timestampMs":0,"killerPuuid":null,"victimPuuid":null,"assistPuuids":[],)"
       R"("positionX":null,"positionY":null,"bounty":null,"buildingType":"","towerType":null,"laneType":null,)"
       R"("teamId":-100,"monsterType":null,"monsterSubType":null,"killerTeamId":null,"killType":null,)"
       R"("multiKillLength":null})"},
      {"participant frame", json::write(ParticipantFrame{"a\"b", 1, 2, 3, 4, 5, 6, 7, -8, 9}),
       R"({"puuid":"a\"b","totalGold":1,"xp":2,"level":3,"minionsKilled":4,"jungleMinionsKilled":5,)"
       R"("totalDamageDoneToChampions":6,"totalDamageTaken":7,"positionX":-8,"positionY":9})"},
      {"empty frame", json::write(TimelineFrame{60000, {}}),
       R"({"timestampMs":60000,"participants":[]})"},
      {"empty timeline", json::write(MatchTimeline{}),
       R"({"frameIntervalMs":60000,"gameDurationMs":0,"participants":[],"events":[],"frames":[]})"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.written, c.expected) << c.what;
}

TEST(TimelineRecords, SummaryOfASmallDocumentIsWrittenWhole) {
  // Trace of the expected output. Players come out as amy then zed, not in participantId order.
  // ITEM_PURCHASED becomes PURCHASE. ITEM_UNDO becomes UNDO with itemId 0 and beforeId 1055. The
  // skill event is written with championLevel 1, though the input gives no level. The kill maps
  // killerId 2 to amy and victimId 1 to zed, and flattens position into positionX and positionY.
  // frameInterval -5 passes through unchanged, and gameDurationMs equals the single frame's
  // timestamp of 60000.
  const auto summary = summarise_timeline(
      R"({"info":{"frameInterval":-5,"participants":[{"participantId":1,"puuid":"zed"},{"participantId":2,"puuid":"amy"}],)"
      R"("frames":[{"timestamp":60000,"events":[)"
      R"({"type":"ITEM_PURCHASED","timestamp":10,"participantId":1,"itemId":1055},)"
      R"({"type":"ITEM_UNDO","timestamp":11,"participantId":1,"beforeId":1055},)"
      R"({"type":"SKILL_LEVEL_UP","timestamp":12,"participantId":2,"skillSlot":3},)"
      R"({"type":"CHAMPION_KILL","timestamp":13,"killerId":2,"victimId":1,"assistingParticipantIds":[],)"
      R"("position":{"x":1,"y":2},"bounty":300}],)"
      R"("participantFrames":{"1":{"totalGold":500,"position":{"x":3,"y":4}},"2":{"xp":42}}}]}})");
  // On failure the summary holds an error, whose message is printed before the test stops.
  ASSERT_TRUE(summary) << summary.error().message();
  EXPECT_EQ(
      json::write(*summary),
      R"({"frameIntervalMs":-5,"gameDurationMs":60000,"participants":[)"
      R"({"puuid":"amy","itemEvents":[],"skillLevels":[{"timestampMs":12,"skillSlot":3,"championLevel":1}]},)"
      R"({"puuid":"zed","itemEvents":[{"kind":"PURCHASE","timestampMs":10,"itemId":1055,"beforeId":null},)"
      R"({"kind":"UNDO","timestampMs":11,"itemId":0,"beforeId":1055}],"skillLevels":[]}],)"
      R"("events":[{"kind":"CHAMPION_KILL","timestampMs":13,"killerPuuid":"amy","victimPuuid":"zed",)"
      R"("assistPuuids":[],"positionX":1,"positionY":2,"bounty":300,"buildingType":null,"towerType":null,)"
      R"("laneType":null,"teamId":null,"monsterType":null,"monsterSubType":null,"killerTeamId":null,)"
      R"("killType":null,"multiKillLength":null}],)"
      R"("frames":[{"timestampMs":60000,"participants":[)"
      R"({"puuid":"amy","totalGold":0,"xp":42,"level":0,"minionsKilled":0,"jungleMinionsKilled":0,)"
      R"("totalDamageDoneToChampions":0,"totalDamageTaken":0,"positionX":0,"positionY":0},)"
      R"({"puuid":"zed","totalGold":500,"xp":0,"level":0,"minionsKilled":0,"jungleMinionsKilled":0,)"
      R"("totalDamageDoneToChampions":0,"totalDamageTaken":0,"positionX":3,"positionY":4}]}]})");
}

}  // namespace
}  // namespace pelorin::riot
