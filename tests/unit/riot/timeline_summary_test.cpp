/*
 * Checks summarise_timeline, which parses a match-timeline JSON text into a MatchTimeline. The
 * result holds participants sorted by puuid with their item and skill events, the kill events of
 * all frames, per-frame participant stats, the frame interval and the game duration. Tests build
 * small documents by string concatenation, mostly through kParticipants and with_events, parse
 * them with summarise_ok and read results through find_participant and puuids. The cases pin down
 * the exact parser messages with line and column, the nesting limit, and the default each field
 * falls back to when a member is missing or has the wrong JSON type. The last two tests run
 * recorded timelines and compare against independently counted values.
 */
#include "riot/timeline_summary.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "unit/riot/fixture.hpp"

namespace pelorin::riot {
namespace {

// Parses the text and, on failure, records a non-fatal failure showing the error message and the
// input. It then returns an empty MatchTimeline, so the calling test keeps running and reports its
// other mismatches rather than stopping on a missing value.
MatchTimeline summarise_ok(std::string_view text) {
  auto result = summarise_timeline(text);
  EXPECT_TRUE(result.ok()) << (result.ok() ? std::string() : result.error().message()) << "\n"
                           << text;
  return result.ok() ? std::move(result).value() : MatchTimeline{};
}

// Participant 1 is "zed", 2 "amy", 3 "kim": id order and puuid order differ.
const std::string kParticipants =
    R"("participants":[{"participantId":1,"puuid":"zed"},{"participantId":2,"puuid":"amy"},)"
    R"({"participantId":3,"puuid":"kim"}])";

// Builds a document with the three participants of kParticipants and one frame at timestamp 0
// holding the given comma-separated events. That frame has no participantFrames member, so it adds
// no TimelineFrame and only events and participants are summarised.
std::string with_events(const std::string& events) {
  return R"({"info":{)" + kParticipants + R"(,"frames":[{"timestamp":0,"events":[)" + events +
         "]}]}}";
}

// Linear search by puuid that returns nullptr when absent, so callers can ASSERT_NE before
// dereferencing. The pointer refers into timeline.participants and is valid only while that
// timeline is alive and unchanged.
const ParticipantTimeline* find_participant(const MatchTimeline& timeline, std::string_view puuid) {
  const auto found = std::find_if(timeline.participants.begin(), timeline.participants.end(),
                                  [&](const ParticipantTimeline& p) { return p.puuid == puuid; });
  return found == timeline.participants.end() ? nullptr : &*found;
}

// Lists the puuids in the summary's own order, so one EXPECT_EQ checks both which participants
// appear and how they are sorted.
std::vector<std::string> puuids(const MatchTimeline& timeline) {
  std::vector<std::string> out;
  for (const auto& p : timeline.participants) out.push_back(p.puuid);
  return out;
}

// Only two things make the summary fail. Malformed JSON is reported as a Json error. A well-formed
// document whose top level is not an object, or has no member named exactly info, is reported as
// Other; an array, a string, null and the key Info with a capital letter all land in that second
// group.
TEST(TimelineSummary, FailsOnlyForBadJsonAndAMissingInfo) {
  const struct {
    std::string text;
    bool json_error;
    std::string message;
  } cases[] = {
      {"[1]", false, "timeline: missing info"},
      {"{}", false, "timeline: missing info"},
      {R"({"Info":{}})", false, "timeline: missing info"},
      {R"("info")", false, "timeline: missing info"},
      {"null", false, "timeline: missing info"},
      {R"({"info":1} x)", true, "JSON error: trailing characters at line 1 column 12"},
      {"{\n \"info\": 1\n}\nx", true, "JSON error: trailing characters at line 4 column 1"},
      {"", true, "JSON error: EOF while parsing a value at line 1 column 1"},
      {"  \n", true, "JSON error: EOF while parsing a value at line 2 column 1"},
      {"\xEF\xBB\xBF{\"info\":1}", true,
       "JSON error: byte order mark before the document at line 1 column 1"},
      {R"({"info":1,})", true, "JSON error: trailing comma at line 1 column 11"},
      {R"({"info":[1 2]})", true, "JSON error: expected `,` or `]` at line 1 column 12"},
      {R"({"info" 1})", true, "JSON error: expected `:` at line 1 column 9"},
      {R"({info:1})", true, "JSON error: key must be a string at line 1 column 2"},
      {R"({"info":01})", true, "JSON error: invalid number at line 1 column 10"},
      {R"({"info":-})", true, "JSON error: invalid number at line 1 column 10"},
      {R"({"info":1.})", true, "JSON error: invalid number at line 1 column 11"},
      {R"({"info":1e})", true, "JSON error: invalid number at line 1 column 11"},
      {R"({"info":tru})", true, "JSON error: expected value at line 1 column 9"},
      {R"({"info":"\ud800"})", true,
       "JSON error: lone leading surrogate in hex escape at line 1 column 16"},
      {R"({"info":"\udc00"})", true,
       "JSON error: lone trailing surrogate in hex escape at line 1 column 16"},
      {R"({"info":"\x"})", true, "JSON error: invalid escape at line 1 column 11"},
      {"{\"info\":\"\x80\"}", true, "JSON error: invalid UTF-8 in string at line 1 column 10"},
      {"{\"info\":\"\xC0\xAF\"}", true, "JSON error: invalid UTF-8 in string at line 1 column 10"},
      {"{\"info\":\"a\nb\"}", true,
       "JSON error: control character (\\u0000-\\u001F) found while parsing a string at line 1 "
       "column 11"},
      {R"({"info":"abc)", true, "JSON error: EOF while parsing a string at line 1 column 13"},
      {R"({"info":[)", true, "JSON error: EOF while parsing a list at line 1 column 10"},
      {R"({"info":{})", true, "JSON error: EOF while parsing an object at line 1 column 11"},
  };
  for (const auto& c : cases) {
    const auto result = summarise_timeline(c.text);
    ASSERT_FALSE(result.ok()) << c.text;
    EXPECT_EQ(result.error().is<AppError::Json>(), c.json_error) << c.text;
    EXPECT_EQ(result.error().is<AppError::Other>(), !c.json_error) << c.text;
    EXPECT_EQ(result.error().message(), c.message) << c.text;
  }
}

// nested(n) wraps n-1 opening and n-1 closing brackets in the outer object, giving n levels of
// nesting with that object counted as the first.
TEST(TimelineSummary, NestingIsLimitedTo128Levels) {
  const auto nested = [](int levels) {
    return R"({"info":)" + std::string(static_cast<std::size_t>(levels - 1), '[') +
           std::string(static_cast<std::size_t>(levels - 1), ']') + "}";
  };
  // Exactly 128 levels, the outer object and 127 arrays, still parse.
  EXPECT_TRUE(summarise_timeline(nested(128)).ok());
  const auto deep = summarise_timeline(nested(129));
  ASSERT_FALSE(deep.ok());
  // In nested(129) the eight characters of {"info": fill columns 1 to 8. The 128th bracket, which
  // is the 129th level, therefore stands at column 8 + 128 = 136, where the limit is reported.
  EXPECT_EQ(deep.error().message(), "JSON error: recursion limit exceeded at line 1 column 136");
}

// Every prefix of a valid document must fail as JSON, never succeed and never come back as the
// missing-info error. Because the outer object closes only at the final byte, no shorter prefix is
// a complete document.
TEST(TimelineSummary, EveryCutOfADocumentFailsAsJson) {
  // Cuts end inside every kind of token: escapes, surrogate pairs, multi-byte UTF-8, numbers,
  // literals.
  const std::string text =
      R"({"info":{"frameInterval":-6e+4,"participants":[{"participantId":1,"puuid":"a\u00e9\ud83d\ude00\n"},)"
      "{\"participantId\":2,\"puuid\":\"\xC3\xA9\xF0\x9F\x98\x80\"}],"
      R"("frames":[{"timestamp":1.5,"events":[true,false,null,{"type":"CHAMPION_KILL","killerId":1}]}]}})";
  // Confirms the full text parses, so each failure in the loop can only come from the cut.
  ASSERT_TRUE(summarise_timeline(text).ok());
  // Length 0 is included and must give the EOF error of an empty text; the loop stops one byte
  // short of the full size.
  for (std::size_t length = 0; length < text.size(); ++length) {
    const auto result = summarise_timeline(std::string_view(text).substr(0, length));
    ASSERT_FALSE(result.ok()) << length;
    EXPECT_TRUE(result.error().is<AppError::Json>()) << length << ": " << result.error().message();
  }
}

// An info member that is null, a number, an array, a string, a boolean or an empty object yields
// exactly MatchTimeline{}, whose frame_interval_ms is 60000. The trailing space, newline and tab
// show that whitespace after the document is accepted.
TEST(TimelineSummary, InfoThatIsNoObjectGivesTheEmptySummary) {
  for (const std::string info : {"null", "3", "[]", R"("text")", "{}", "true"}) {
    const MatchTimeline timeline = summarise_ok(R"({"info":)" + info + "} \n\t");
    EXPECT_EQ(timeline, MatchTimeline{}) << info;
    EXPECT_EQ(timeline.frame_interval_ms, 60000);
  }
}

// frameInterval is read only when it is a JSON integer that fits in int64. 60000.5 and 3e4 are not
// integers, 9223372036854775808 is one past INT64_MAX, and a string, null or absent member is
// ignored, each leaving 60000. Zero and negative values are taken as written, down to INT64_MIN.
TEST(TimelineSummary, FrameIntervalIsTakenOnlyAsAnInteger) {
  const struct {
    std::string member;
    std::int64_t expected;
  } cases[] = {
      {R"("frameInterval":30000)", 30000},
      {R"("frameInterval":60000.5)", 60000},
      {R"("frameInterval":"30000")", 60000},
      {R"("frameInterval":null)", 60000},
      {R"("other":1)", 60000},
      {R"("frameInterval":-5)", -5},
      {R"("frameInterval":0)", 0},
      {R"("frameInterval":3e4)", 60000},
      {R"("frameInterval":9223372036854775808)", 60000},
      {R"("frameInterval":-9223372036854775808)", INT64_MIN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(summarise_ok(R"({"info":{)" + c.member + "}}").frame_interval_ms, c.expected)
        << c.member;
  }
}

// Every entry fails to map id 4 to a puuid: the puuid is empty, missing, null or a number, or the
// id is 0, missing, a float, a string or negative, or the entry is an array. None of them adds a
// participant, not even one carrying the puuid bad. Id 4 then counts as unknown wherever events
// and frames name it.
TEST(TimelineSummary, UnmappedParticipantsNeverAppear) {
  // Each entry would be participant 4 if it were mapped; 4 buys, kills, dies, assists and has a
  // frame.
  const std::string bad_entries[] = {
      R"({"participantId":4,"puuid":""})",      R"({"participantId":4})",
      R"({"participantId":4,"puuid":null})",    R"({"participantId":4,"puuid":7})",
      R"({"participantId":0,"puuid":"bad"})",   R"({"puuid":"bad"})",
      R"({"participantId":4.0,"puuid":"bad"})", R"({"participantId":"4","puuid":"bad"})",
      R"({"participantId":-4,"puuid":"bad"})",  R"(["4","bad"])",
  };
  for (const auto& entry : bad_entries) {
    const std::string text =
        R"({"info":{"participants":[{"participantId":1,"puuid":"zed"},)" + entry +
        R"(],"frames":[{"timestamp":0,"events":[)"
        R"({"type":"ITEM_PURCHASED","participantId":4,"itemId":1001},)"
        R"({"type":"CHAMPION_KILL","killerId":4,"victimId":4,"assistingParticipantIds":[4,1]}],)"
        R"("participantFrames":{"1":{"totalGold":1},"4":{"totalGold":4},"-4":{"totalGold":4}}}]}})";
    // The purchase by 4 adds no item event anywhere, because 4 has no participant to attach it to.
    const MatchTimeline timeline = summarise_ok(text);
    EXPECT_EQ(puuids(timeline), std::vector<std::string>{"zed"}) << entry;
    // The kill still forms an event even though neither its killer nor its victim maps.
    ASSERT_EQ(timeline.events.size(), 1u);
    EXPECT_EQ(timeline.events[0].killer_puuid, std::nullopt) << entry;
    EXPECT_EQ(timeline.events[0].victim_puuid, std::nullopt) << entry;
    // Assist 4 is dropped and assist 1 kept, so an unmapped id thins the list without discarding
    // the event.
    EXPECT_EQ(timeline.events[0].assist_puuids, std::vector<std::string>{"zed"}) << entry;
    ASSERT_EQ(timeline.frames.size(), 1u);
    // Of the keys 1, 4 and -4 only 1 maps; its total_gold of 1 confirms it is that entry.
    ASSERT_EQ(timeline.frames[0].participants.size(), 1u) << entry;
    EXPECT_EQ(timeline.frames[0].participants[0].total_gold, 1) << entry;
  }
}

// Id 1 is listed twice, first as old and then as zed. The later mapping wins, so old never appears
// as a participant, and both the killer id 1 and the frame key 1 resolve to zed.
TEST(TimelineSummary, ParticipantsAreSortedByPuuidAndARepeatedIdKeepsTheLaterPuuid) {
  const MatchTimeline timeline = summarise_ok(
      R"({"info":{"participants":[{"participantId":1,"puuid":"old"},{"participantId":2,"puuid":"b"},)"
      R"({"participantId":3,"puuid":"B"},{"participantId":4,"puuid":"ba"},{"participantId":1,"puuid":"zed"}],)"
      R"("frames":[{"timestamp":0,"events":[{"type":"CHAMPION_KILL","killerId":1,"victimId":2}],)"
      R"("participantFrames":{"1":{}}}]}})");
  // Byte order: upper case before lower case, a prefix before its extensions.
  EXPECT_EQ(puuids(timeline), (std::vector<std::string>{"B", "b", "ba", "zed"}));
  EXPECT_EQ(timeline.events[0].killer_puuid, "zed");
  EXPECT_EQ(timeline.frames[0].participants[0].puuid, "zed");
  // Participants with no events at all still appear, with both lists empty.
  for (const auto& p : timeline.participants) {
    EXPECT_TRUE(p.item_events.empty() && p.skill_levels.empty()) << p.puuid;
  }
}

// Item events go to the participant named by participantId and are kept in document order rather
// than by timestamp, as SOLD at 10 after PURCHASE at 20 shows. type must match exactly, so
// item_purchased, a trailing space and a missing type add nothing. participantId must be a mapped
// integer, and the string entry in the events array is skipped.
TEST(TimelineSummary, ItemEventsFollowTheirTypeInDocumentOrder) {
  const MatchTimeline timeline = summarise_ok(with_events(
      R"({"type":"ITEM_PURCHASED","timestamp":20,"participantId":1,"itemId":1001},)"
      R"({"type":"ITEM_PURCHASED","timestamp":21,"participantId":1},)"
      R"({"type":"ITEM_PURCHASED","timestamp":22,"participantId":1,"itemId":1001.0},)"
      R"({"type":"ITEM_PURCHASED","timestamp":23,"participantId":1,"itemId":"1001"},)"
      R"({"type":"ITEM_SOLD","timestamp":10,"participantId":1,"itemId":0},)"
      R"({"type":"ITEM_DESTROYED","timestamp":30,"participantId":1,"itemId":-7},)"
      R"({"type":"ITEM_UNDO","timestamp":40,"participantId":1},)"
      R"({"type":"ITEM_UNDO","timestamp":41,"participantId":1,"afterId":5,"beforeId":3006},)"
      R"({"type":"ITEM_UNDO","participantId":1,"afterId":1.5,"beforeId":"x"},)"
      R"({"type":"item_purchased","timestamp":50,"participantId":1,"itemId":1},)"
      R"({"type":"ITEM_PURCHASED ","timestamp":51,"participantId":1,"itemId":1},)"
      R"({"timestamp":52,"participantId":1,"itemId":1},)"
      R"({"type":"CHAMPION_KILL","timestamp":53,"participantId":1,"itemId":1,"killerId":1},)"
      R"({"type":"ITEM_PURCHASED","timestamp":54,"participantId":0,"itemId":1},)"
      R"({"type":"ITEM_PURCHASED","timestamp":55,"itemId":1},)"
      R"({"type":"ITEM_PURCHASED","timestamp":56,"participantId":"1","itemId":1},)"
      R"({"type":"ITEM_PURCHASED","timestamp":57,"participantId":2,"itemId":3340},)"
      R"("not an event")"));
  // Purchases, sales and destructions keep their integer itemId in the third field with no fourth;
  // one whose itemId is missing, 1001.0 or "1001" is dropped. ITEM_UNDO is kept even without ids:
  // afterId goes in the third field and beforeId in the fourth, each 0 when missing or not an
  // integer. A missing timestamp reads as 0.
  const std::vector<ItemEvent> expected = {
      {"PURCHASE", 20, 1001, std::nullopt},
      {"SOLD", 10, 0, std::nullopt},
      {"DESTROYED", 30, -7, std::nullopt},
      {"UNDO", 40, 0, 0},
      {"UNDO", 41, 5, 3006},
      {"UNDO", 0, 0, 0},
  };
  // Asserting first stops the test cleanly before the dereference if zed were absent.
  ASSERT_NE(find_participant(timeline, "zed"), nullptr);
  EXPECT_EQ(find_participant(timeline, "zed")->item_events, expected);
  // Participant 2's purchase lands on amy, the puuid kParticipants gives to id 2.
  EXPECT_EQ(find_participant(timeline, "amy")->item_events,
            (std::vector<ItemEvent>{{"PURCHASE", 57, 3340, std::nullopt}}));
  EXPECT_TRUE(find_participant(timeline, "kim")->item_events.empty());
  // Only kill events reach the match's events.
  ASSERT_EQ(timeline.events.size(), 1u);
  EXPECT_EQ(timeline.events[0].kind, "CHAMPION_KILL");
}

// A skill-up needs an integer skillSlot from 1 to 4; slots 0 and 5, 2.0 and a missing slot are
// dropped and not counted. Each kept skill-up takes the level from the participant's last LEVEL_UP
// that had a positive integer level. Failing that, it takes its own ordinal among that
// participant's kept skill-ups.
TEST(TimelineSummary, SkillLevelsTakeTheLastKnownLevelElseTheirOrdinal) {
  const MatchTimeline timeline = summarise_ok(
      with_events(R"({"type":"SKILL_LEVEL_UP","timestamp":1,"participantId":1,"skillSlot":1},)"
                  R"({"type":"SKILL_LEVEL_UP","timestamp":2,"participantId":1,"skillSlot":0},)"
                  R"({"type":"SKILL_LEVEL_UP","timestamp":3,"participantId":1,"skillSlot":5},)"
                  R"({"type":"SKILL_LEVEL_UP","timestamp":4,"participantId":1,"skillSlot":2.0},)"
                  R"({"type":"SKILL_LEVEL_UP","timestamp":5,"participantId":1},)"
                  R"({"type":"SKILL_LEVEL_UP","timestamp":6,"participantId":1,"skillSlot":2},)"
                  R"({"type":"SKILL_LEVEL_UP","timestamp":7,"participantId":1,"skillSlot":4},)"
                  R"({"type":"LEVEL_UP","timestamp":8,"participantId":1,"level":6},)"
                  R"({"type":"LEVEL_UP","timestamp":9,"participantId":1,"level":"7"},)"
                  R"({"type":"SKILL_LEVEL_UP","timestamp":10,"participantId":1,"skillSlot":3},)"
                  R"({"type":"LEVEL_UP","timestamp":11,"participantId":2,"level":0},)"
                  R"({"type":"SKILL_LEVEL_UP","timestamp":12,"participantId":2,"skillSlot":1},)"
                  R"({"type":"LEVEL_UP","timestamp":13,"participantId":2,"level":3},)"
                  R"({"type":"LEVEL_UP","timestamp":14,"participantId":2,"level":-1},)"
                  R"({"type":"SKILL_LEVEL_UP","timestamp":15,"participantId":2,"skillSlot":1})"));
  // For zed, slot 1 gets ordinal 1, slot 2 at time 6 ordinal 2 and slot 4 ordinal 3, since the
  // dropped ones do not count. LEVEL_UP 6 then sets the level, the string "7" is ignored, and slot
  // 3 at time 10 takes 6. For amy, level 3 is overridden by the later -1, so the skill-up at 15
  // falls back to ordinal 2 rather than 3.
  EXPECT_EQ(find_participant(timeline, "zed")->skill_levels,
            (std::vector<SkillEvent>{{1, 1, 1}, {6, 2, 2}, {7, 4, 3}, {10, 3, 6}}));
  // A level of 0 or below is no known level: the ordinal counts the participant's skill-ups.
  EXPECT_EQ(find_participant(timeline, "amy")->skill_levels,
            (std::vector<SkillEvent>{{12, 1, 1}, {15, 1, 2}}));
  EXPECT_TRUE(find_participant(timeline, "kim")->skill_levels.empty());
  // Level and skill events never produce item events.
  EXPECT_TRUE(find_participant(timeline, "zed")->item_events.empty());
}

// The four kill types used here are collected from every frame into one list in document order,
// with participant ids turned into puuids. Each optional field is set only when its member has the
// right JSON type. Other members, such as participantId on a kill, are ignored.
TEST(TimelineSummary, KillEventsCarryTheirFieldsAndMappedPuuids) {
  const std::string text =
      R"({"info":{)" + kParticipants +
      R"(,"frames":[{"timestamp":0,"events":[)"
      R"({"type":"CHAMPION_KILL","timestamp":100,"killerId":0,"victimId":2,"assistingParticipantIds":[3,99,3,"1",1.0],)"
      R"("position":{"x":-10,"y":20},"bounty":300,"killType":"KILL_MULTI","multiKillLength":2,"participantId":1},)"
      R"({"type":"ITEM_PURCHASED","timestamp":110,"participantId":1,"itemId":1},)"
      R"({"type":"champion_kill","timestamp":111,"killerId":1}]},)"
      R"({"timestamp":60000,"events":[)"
      R"({"type":"BUILDING_KILL","timestamp":200,"killerId":1,"buildingType":"","teamId":100,"laneType":7},)"
      R"({"type":"ELITE_MONSTER_KILL","timestamp":300,"killerId":3,"killerTeamId":200,"monsterType":"DRAGON",)"
      R"("monsterSubType":"FIRE_DRAGON","position":{"x":1.5},"assistingParticipantIds":"2"},)"
      R"({"type":"CHAMPION_SPECIAL_KILL","killerId":2,"position":[1,2],"bounty":null}]}]}})";
  const MatchTimeline timeline = summarise_ok(text);

  // killerId 0 maps to nobody, so killer_puuid stays unset. Of the assists [3,99,3,"1",1.0], 99 is
  // unmapped and "1" and 1.0 are not integers, leaving kim twice because repeats are kept.
  TimelineEvent kill;
  kill.kind = "CHAMPION_KILL";
  kill.timestamp_ms = 100;
  kill.victim_puuid = "amy";
  kill.assist_puuids = {"kim", "kim"};
  kill.position_x = -10;
  kill.position_y = 20;
  kill.bounty = 300;
  kill.kill_type = "KILL_MULTI";
  kill.multi_kill_length = 2;

  // An empty buildingType string is still a value and is kept; laneType 7 is a number, not a
  // string, and sets nothing.
  TimelineEvent building;
  building.kind = "BUILDING_KILL";
  building.timestamp_ms = 200;
  building.killer_puuid = "zed";
  building.building_type = "";
  building.team_id = 100;

  // A position with x 1.5 and no y sets neither coordinate, and assistingParticipantIds given as
  // the string "2" adds no assists.
  TimelineEvent monster;
  monster.kind = "ELITE_MONSTER_KILL";
  monster.timestamp_ms = 300;
  monster.killer_puuid = "kim";
  monster.killer_team_id = 200;
  monster.monster_type = "DRAGON";
  monster.monster_sub_type = "FIRE_DRAGON";

  // With no timestamp member, timestamp_ms keeps the default of a fresh TimelineEvent; a position
  // array and a null bounty also set nothing.
  TimelineEvent special;
  special.kind = "CHAMPION_SPECIAL_KILL";
  special.killer_puuid = "amy";

  // The ITEM_PURCHASED between the kills and the lower-case champion_kill contribute nothing to
  // this list.
  EXPECT_EQ(timeline.events, (std::vector<TimelineEvent>{kill, building, monster, special}));
}

// game_duration_ms is the largest integer frame timestamp, starting from 0. Frame order does not
// matter and negatives leave 0. Event timestamps inside frames are not looked at, 99999.5 and
// "99999" are skipped, and frames given as an object rather than an array yield 0.
TEST(TimelineSummary, GameDurationIsTheLargestFrameTimestamp) {
  const struct {
    std::string frames;
    std::int64_t duration;
  } cases[] = {
      {R"([])", 0},
      {R"([{"timestamp":60000},{"timestamp":120500},{"timestamp":90000}])", 120500},
      {R"([{"timestamp":-5},{"timestamp":-1}])", 0},
      {R"([{"timestamp":10,"events":[{"type":"CHAMPION_KILL","timestamp":999999}]}])", 10},
      {R"([{"timestamp":10},{"timestamp":99999.5},{"timestamp":"99999"}])", 10},
      {R"({"0":{"timestamp":10}})", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(summarise_ok(R"({"info":{"frames":)" + c.frames + "}}").game_duration_ms, c.duration)
        << c.frames;
  }
}

// A frame yields a TimelineFrame only when its participantFrames is an object, yet every frame
// still feeds events and the duration. Here the 60000 frame and the "late" frame yield frames. The
// second frame contributes its BUILDING_KILL, and the frame whose participantFrames is an array
// still raises the duration to 80000.
TEST(TimelineSummary, OnlyFramesWithParticipantFramesObjectGiveAFrame) {
  const MatchTimeline timeline =
      summarise_ok(R"({"info":{)" + kParticipants +
                   R"(,"frames":[)"
                   R"({"timestamp":60000,"participantFrames":{"7":{"totalGold":1}}},)"
                   R"({"timestamp":70000,"events":[{"type":"BUILDING_KILL","timestamp":65000}]},)"
                   R"({"timestamp":80000,"participantFrames":[{"totalGold":1}]},)"
                   R"({"timestamp":"late","participantFrames":{}}]}})");
  ASSERT_EQ(timeline.frames.size(), 2u);
  // Key 7 maps to nobody, so the frame exists but has no participants.
  EXPECT_EQ(timeline.frames[0], (TimelineFrame{60000, {}}));
  // The non-integer timestamp "late" reads as 0 in the frame.
  EXPECT_EQ(timeline.frames[1], (TimelineFrame{0, {}}));
  ASSERT_EQ(timeline.events.size(), 1u);
  EXPECT_EQ(timeline.events[0].timestamp_ms, 65000);
  EXPECT_EQ(timeline.game_duration_ms, 80000);
}

// Each key of participantFrames is parsed as a participant id, and leading zeros and one leading
// plus are allowed. ab, the empty key, a lone +, -1, a trailing space and a 20-digit number map to
// nobody and are dropped. The key decides the puuid, so participantId 2 inside entry 1 is ignored,
// as is currentGold. A value that is not an object, or a field of the wrong type, gives zeros.
TEST(TimelineSummary, ParticipantFrameKeysAndFields) {
  const MatchTimeline timeline = summarise_ok(
      R"({"info":{)" + kParticipants +
      R"(,"frames":[{"timestamp":60000,"participantFrames":{)"
      R"("1":{"totalGold":3,"xp":280,"level":2,"minionsKilled":7,"jungleMinionsKilled":1,)"
      R"("damageStats":{"totalDamageDoneToChampions":120,"totalDamageTaken":340},"position":{"x":500,"y":-600},)"
      R"("currentGold":99,"participantId":2},)"
      R"("01":{"totalGold":1},"+1":{"totalGold":2},"ab":{"totalGold":9},"":{"totalGold":9},"+":{"totalGold":9},)"
      R"("-1":{"totalGold":9},"1 ":{"totalGold":9},"99999999999999999999":{"totalGold":9},)"
      R"("+0000000000000000000000000002":{"xp":1.5,"level":"3","damageStats":[1],"position":null},)"
      R"("3":"not an object"}}]}})");
  // Several keys can map to the same participant, and each gives its own entry, so zed appears
  // three times.
  ASSERT_EQ(timeline.frames.size(), 1u);
  // Keys in byte order give "+0..02", "+1", "01", "1", "3"; then a stable sort by puuid.
  const std::vector<ParticipantFrame> expected = {
      {"amy", 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"kim", 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"zed", 2, 0, 0, 0, 0, 0, 0, 0, 0},
      {"zed", 1, 0, 0, 0, 0, 0, 0, 0, 0},
      {"zed", 3, 280, 2, 7, 1, 120, 340, 500, -600},
  };
  // Fields run puuid, total gold, xp, level, minions, jungle minions, damage to champions, damage
  // taken, x and y, as the entry for key 1 shows.
  EXPECT_EQ(timeline.frames[0].participants, expected);
}

// When a key repeats within one object, only its last value is read. The null info is replaced by
// the later object and frameInterval is 2. The two "1" entries collapse into one with gold 2, and
// the purchase belongs to participant 1 with item 3. Unlike "01" and "1" above, these are the same
// key, so no second entry appears.
TEST(TimelineSummary, RepeatedKeysReadAsTheirLastOccurrence) {
  const MatchTimeline timeline = summarise_ok(
      R"({"info":null,"info":{"frameInterval":1,"frameInterval":2,)" + kParticipants +
      R"(,"frames":[{"timestamp":5,"participantFrames":{"1":{"totalGold":1},"1":{"totalGold":2}},)"
      R"("events":[{"type":"ITEM_PURCHASED","participantId":2,"participantId":1,"itemId":1,"itemId":3}]}]}})");
  EXPECT_EQ(timeline.frame_interval_ms, 2);
  ASSERT_EQ(timeline.frames.size(), 1u);
  EXPECT_EQ(timeline.frames[0].participants,
            (std::vector<ParticipantFrame>{{"zed", 2, 0, 0, 0, 0, 0, 0, 0, 0}}));
  EXPECT_EQ(find_participant(timeline, "zed")->item_events,
            (std::vector<ItemEvent>{{"PURCHASE", 0, 3, std::nullopt}}));
  EXPECT_TRUE(find_participant(timeline, "amy")->item_events.empty());
}

TEST(TimelineSummary, EscapedStringsAreDecoded) {
  const MatchTimeline timeline = summarise_ok(
      R"({"info":{"participants":[{"participantId":1,"puuid":"\u00e9\ud83d\ude00\"\\\/\n\t\b\f\r-\u0041"},)"
      R"({"participantId":2,"puuid":"é"}],)"
      R"("frames":[{"timestamp":0,"events":[{"type":"CHAMPION\u005fKILL","killerId":1,"victimId":2}]}]}})");
  ASSERT_EQ(timeline.events.size(), 1u);
  EXPECT_EQ(timeline.events[0].killer_puuid, "\xC3\xA9\xF0\x9F\x98\x80\"\\/\n\t\b\f\r-A");
  EXPECT_EQ(timeline.events[0].victim_puuid, "\xC3\xA9");
}

// Expected values worked out from the file itself with
//   python3: events of participantId 8 replayed by the rules (item events, LEVEL_UP-tracked skill
//   levels), jq '[.info.frames[].events[] | select(.type | IN("CHAMPION_KILL", ...))] | length'
// and by reading the first kill, the first dragon and frame 5's "8" entry.
TEST(TimelineSummary, RealTimelineAgreesWithValuesWorkedOutByHand) {
  // testing::read_fixture loads the recorded file, and every number below is tied to that exact
  // document.
  const MatchTimeline timeline =
      summarise_ok(testing::read_fixture("riot/timeline-EUN1_3970498402.json"));
  const std::string p8 =
      "-U-0zlbzCyDR1XoGkNv2qYhHKwYZjLTW7VZ2qcY12kYjvC6Z1_QZkYI8L-ziF07pKxv7G2hD6L88Gg";

  EXPECT_EQ(timeline.frame_interval_ms, 60000);
  EXPECT_EQ(timeline.game_duration_ms, 2505663);
  EXPECT_EQ(timeline.frames.size(), 43u);
  EXPECT_EQ(timeline.events.size(),
            130u);  // 89 champion, 14 special, 15 building, 12 elite-monster kills
  ASSERT_EQ(timeline.participants.size(), 10u);
  // Checks ascending byte-wise order under std::string's operator<.
  EXPECT_TRUE(std::is_sorted(timeline.participants.begin(), timeline.participants.end(),
                             [](const auto& a, const auto& b) { return a.puuid < b.puuid; }));
  ASSERT_EQ(timeline.participants[0].puuid, p8);  // '-' sorts before every letter and digit

  // Frame 0 holds item and skill events with participantId 0: they belong to nobody.
  std::size_t items = 0;
  std::size_t skills = 0;
  // Sums over mapped participants only; events owned by id 0 are in no participant's lists and so
  // are not counted.
  for (const auto& p : timeline.participants) {
    items += p.item_events.size();
    skills += p.skill_levels.size();
  }
  EXPECT_EQ(items, 617u);
  EXPECT_EQ(skills, 177u);

  // participants[0] is p8, as asserted above, so p is participant 8's timeline.
  const ParticipantTimeline& p = timeline.participants[0];
  ASSERT_EQ(p.item_events.size(), 61u);
  EXPECT_EQ(std::count_if(p.item_events.begin(), p.item_events.end(),
                          [](const auto& e) { return e.kind == "PURCHASE"; }),
            31);
  // The first two item events are purchases, in document order.
  EXPECT_EQ(p.item_events[0], (ItemEvent{"PURCHASE", 5202, 1056, std::nullopt}));
  EXPECT_EQ(p.item_events[1], (ItemEvent{"PURCHASE", 5836, 2003, std::nullopt}));
  std::vector<ItemEvent> undos;
  std::copy_if(p.item_events.begin(), p.item_events.end(), std::back_inserter(undos),
               [](const auto& e) { return e.kind == "UNDO"; });
  // Each undo carries 0 in the afterId place and an item id in the beforeId place.
  EXPECT_EQ(undos, (std::vector<ItemEvent>{{"UNDO", 7107, 0, 2003},
                                           {"UNDO", 7341, 0, 2003},
                                           {"UNDO", 7542, 0, 1056},
                                           {"UNDO", 148484, 0, 1026},
                                           {"UNDO", 1706435, 0, 3041}}));
  ASSERT_EQ(p.skill_levels.size(), 18u);
  // The first skill-up reads level 1, and the 18th and last reads 18.
  EXPECT_EQ(p.skill_levels[0], (SkillEvent{2422, 1, 1}));
  EXPECT_EQ(p.skill_levels[1], (SkillEvent{96249, 3, 2}));
  EXPECT_EQ(p.skill_levels[3], (SkillEvent{173311, 1, 4}));
  EXPECT_EQ(p.skill_levels.back(), (SkillEvent{2208622, 2, 18}));

  // events[0] is the first kill in document order, here a champion kill by p8 with no assists.
  const TimelineEvent& first = timeline.events[0];
  EXPECT_EQ(first.kind, "CHAMPION_KILL");
  EXPECT_EQ(first.timestamp_ms, 107210);
  EXPECT_EQ(first.killer_puuid, p8);
  EXPECT_TRUE(first.assist_puuids.empty());
  EXPECT_EQ(first.bounty, 400);
  EXPECT_EQ(first.position_x, 6688);
  EXPECT_EQ(first.position_y, 6855);
  EXPECT_EQ(first.building_type, std::nullopt);

  // The first ELITE_MONSTER_KILL is the dragon; its assists keep their document order, with p8
  // second.
  const auto dragon = std::find_if(timeline.events.begin(), timeline.events.end(),
                                   [](const auto& e) { return e.kind == "ELITE_MONSTER_KILL"; });
  ASSERT_NE(dragon, timeline.events.end());
  EXPECT_EQ(dragon->timestamp_ms, 413447);
  EXPECT_EQ(dragon->monster_sub_type, "FIRE_DRAGON");
  EXPECT_EQ(dragon->killer_team_id, 200);
  ASSERT_EQ(dragon->assist_puuids.size(), 2u);
  EXPECT_EQ(dragon->assist_puuids[1], p8);

  // frames[5] is the sixth frame that had a participantFrames object. Its participants[0] is p8
  // again because frame entries are sorted by puuid too.
  const TimelineFrame& frame = timeline.frames[5];
  EXPECT_EQ(frame.timestamp_ms, 300134);
  ASSERT_EQ(frame.participants.size(), 10u);
  EXPECT_EQ(frame.participants[0],
            (ParticipantFrame{p8, 2032, 2248, 5, 35, 0, 1960, 1271, 14340, 14391}));
}

// Every recorded timeline must summarise with ten participants and ten entries in each frame. A
// participant or frame key that fails to map in real data therefore shows up as a count mismatch.
TEST(TimelineSummary, EveryRealTimelineIsSummarised) {
  const struct {
    std::string file;
    std::int64_t duration;
    std::size_t frames;
    std::size_t events;
  } cases[] = {
      {"riot/timeline-EUN1_3970498402.json", 2505663, 43, 130},
      {"riot/timeline-EUW1_5720153635.json", 1844095, 32, 76},
      {"riot/timeline-NA1_5241910659.json", 1810145, 32, 101},
  };
  for (const auto& c : cases) {
    const MatchTimeline timeline = summarise_ok(testing::read_fixture(c.file));
    EXPECT_EQ(timeline.game_duration_ms, c.duration) << c.file;
    EXPECT_EQ(timeline.frames.size(), c.frames) << c.file;
    EXPECT_EQ(timeline.events.size(), c.events) << c.file;
    EXPECT_EQ(timeline.participants.size(), 10u) << c.file;
    for (const auto& frame : timeline.frames) EXPECT_EQ(frame.participants.size(), 10u) << c.file;
  }
}

}  // namespace
}  // namespace pelorin::riot
