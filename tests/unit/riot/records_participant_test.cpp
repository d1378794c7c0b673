/*
 * Checks how a participant record is read from JSON text through the fixture's outcome helper,
 * whose string result starts with "= " and the written record on success, or "! " and the error
 * message on failure. The kKeys table drives three builders: required_object makes an object
 * holding only the 23 required keys, with per-key changes; written makes the expected output, with
 * all 73 keys in declaration order; and array_of makes the positional array form. The first test
 * covers missing, null, mistyped, out-of-range, duplicate and unknown keys, plus arrays that are
 * too short or too long. The second test shows that one bad element fails a whole list.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "riot/records/participant.hpp"
#include "unit/riot/fixture.hpp"

namespace pelorin::riot {
namespace {

using testing::outcome;

// The 73 keys in the order the reply's field table declares them, each with the value a participant
// holding only its required keys has: required ones as given below, optional ones none, defaulted
// ones zero or false.
const std::array<std::pair<const char*, const char*>, 73> kKeys = {{
    {"puuid", R"("p")"},
    {"riotIdGameName", "null"},
    {"riotIdTagline", "null"},
    {"teamId", "100"},
    {"championId", "1"},
    {"championName", R"("Annie")"},
    {"teamPosition", "null"},
    {"win", "true"},
    {"kills", "1"},
    {"deaths", "2"},
    {"assists", "3"},
    {"goldEarned", "4"},
    {"totalDamageDealtToChampions", "5"},
    {"totalMinionsKilled", "6"},
    {"neutralMinionsKilled", "7"},
    {"visionScore", "8"},
    {"wardsPlaced", "9"},
    {"item0", "10"},
    {"item1", "11"},
    {"item2", "12"},
    {"item3", "13"},
    {"item4", "14"},
    {"item5", "15"},
    {"item6", "16"},
    {"summoner1Id", "17"},
    {"summoner2Id", "18"},
    {"perks", "null"},
    {"roleBoundItem", "null"},
    {"champLevel", "0"},
    {"doubleKills", "0"},
    {"tripleKills", "0"},
    {"quadraKills", "0"},
    {"pentaKills", "0"},
    {"firstBloodKill", "false"},
    {"firstTowerKill", "false"},
    {"totalDamageTaken", "0"},
    {"damageSelfMitigated", "0"},
    {"damageDealtToObjectives", "0"},
    {"damageDealtToTurrets", "0"},
    {"physicalDamageDealtToChampions", "0"},
    {"magicDamageDealtToChampions", "0"},
    {"trueDamageDealtToChampions", "0"},
    {"timeCCingOthers", "0"},
    {"detectorWardsPlaced", "0"},
    {"wardsKilled", "0"},
    {"goldSpent", "0"},
    {"largestKillingSpree", "0"},
    {"largestMultiKill", "0"},
    {"largestCriticalStrike", "0"},
    {"totalHealsOnTeammates", "0"},
    {"totalDamageShieldedOnTeammates", "0"},
    {"championTransform", "0"},
    {"profileIcon", "0"},
    {"spell1Casts", "0"},
    {"spell2Casts", "0"},
    {"spell3Casts", "0"},
    {"spell4Casts", "0"},
    {"summoner1Casts", "0"},
    {"summoner2Casts", "0"},
    {"allInPings", "0"},
    {"assistMePings", "0"},
    {"basicPings", "0"},
    {"commandPings", "0"},
    {"dangerPings", "0"},
    {"enemyMissingPings", "0"},
    {"enemyVisionPings", "0"},
    {"getBackPings", "0"},
    {"holdPings", "0"},
    {"needVisionPings", "0"},
    {"onMyWayPings", "0"},
    {"pushPings", "0"},
    {"retreatPings", "0"},
    {"visionClearedPings", "0"},
}};

// Positions in kKeys of the required keys. Positions 1, 2 and 6 (game name, tagline, team
// position) are optional, and everything from 26 (perks) on is optional or defaulted. So
// required_object emits exactly these 23 keys, in this order.
constexpr std::array<int, 23> kRequired = {0,  3,  4,  5,  7,  8,  9,  10, 11, 12, 13, 14,
                                           15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};

using Values = std::map<std::string, std::string>;

// Looks key i up in changes by its name and returns that override, or else the default value from
// kKeys. An override of "" is returned as it stands, so each caller decides what an empty value
// means.
std::string value_of(std::size_t i, const Values& changes) {
  const auto found = changes.find(kKeys[i].first);
  return found != changes.end() ? found->second : kKeys[i].second;
}

// The object of the required keys, with keys changed, added or (given as "") left out.
std::string required_object(const Values& changes = {}) {
  std::string out = "{";
  // Starts with every change and erases each required key as it is visited. What remains are
  // changes to keys outside kRequired, for example perks or challenges, and these are appended
  // after the required keys.
  Values extra = changes;
  for (const int i : kRequired) {
    extra.erase(kKeys[i].first);
    const std::string value = value_of(static_cast<std::size_t>(i), changes);
    // An empty change means "leave the key out", for example {"teamId", ""} to provoke a
    // missing-field error.
    if (value.empty()) continue;
    // out is still just "{" (size 1) until the first key is appended. Checking the size rather
    // than the loop index keeps a dropped puuid from leaving a leading comma.
    if (out.size() > 1) out += ',';
    out += std::string("\"") + kKeys[i].first + "\":" + value;
  }
  // Extra keys follow in std::map order, which is sorted by key, with their values pasted
  // verbatim, so any JSON shape can be injected.
  for (const auto& [key, value] : extra) out += ",\"" + key + "\":" + value;
  return out + "}";
}

// The written form: every key in declaration order.
std::string written(const Values& changes = {}) {
  // The "= " prefix matches outcome's success form. Every key is written, with optional ones as
  // null, so each successful case compares the full 73-key record.
  std::string out = "= {";
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    if (i > 0) out += ',';
    out += std::string("\"") + kKeys[i].first + "\":" + value_of(i, changes);
  }
  return out + "}";
}

// The array form of the first `length` fields (beyond 73, further zeros).
std::string array_of(std::size_t length, const Values& changes = {}) {
  // Element i is the value of kKeys[i]. Past 73 elements the filler is "0", so array_of(74) ends
  // with one extra 0, which the reader refuses as a trailing element.
  std::string out = "[";
  for (std::size_t i = 0; i < length; ++i) {
    if (i > 0) out += ',';
    out += i < kKeys.size() ? value_of(i, changes) : "0";
  }
  return out + "]";
}

// Worked cases from the table. With teamId and kills both missing, teamId (position 3) is reported
// before kills (position 8), and adding a missing puuid reports puuid, so the first missing key in
// declaration order wins. "riotIdTagLine" is ignored as an unknown key. A second "win" is refused
// even with an equal value. Perks given as {} becomes empty styles with null statPerks. The
// positional form needs at least 27 elements (through perks): 26 is refused, and later fields
// default.
TEST(ParticipantRecord, ReadByItsPresenceRules) {
  // Each row holds a label, the input text, and the exact outcome string expected.
  const struct {
    const char* what;
    std::string text;
    std::string expected;
  } cases[] = {
      {"only the 23 required keys", required_object(), written()},
      {"lacking teamId and kills", required_object({{"teamId", ""}, {"kills", ""}}),
       "! missing field `teamId`"},
      {"lacking puuid, teamId and kills",
       required_object({{"puuid", ""}, {"teamId", ""}, {"kills", ""}}), "! missing field `puuid`"},
      {"lacking summoner2Id", required_object({{"summoner2Id", ""}}),
       "! missing field `summoner2Id`"},
      {"teamPosition empty", required_object({{"teamPosition", R"("")"}}),
       written({{"teamPosition", R"("")"}})},
      {"teamPosition null", required_object({{"teamPosition", "null"}}), written()},
      {"perks null", required_object({{"perks", "null"}}), written()},
      {"perks empty", required_object({{"perks", "{}"}}),
       written({{"perks", R"({"styles":[],"statPerks":null})"}})},
      {"perks a number", required_object({{"perks", "1"}}),
       "! invalid type: integer `1`, expected struct PerksDto"},
      {"roleBoundItem 0", required_object({{"roleBoundItem", "0"}}),
       written({{"roleBoundItem", "0"}})},
      {"roleBoundItem null", required_object({{"roleBoundItem", "null"}}), written()},
      {"kills -1", required_object({{"kills", "-1"}}), written({{"kills", "-1"}})},
      {"kills 3.0", required_object({{"kills", "3.0"}}),
       "! invalid type: floating point `3.0`, expected i64"},
      {"pentaKills null", required_object({{"pentaKills", "null"}}),
       "! invalid type: null, expected i64"},
      {"firstBloodKill as a string", required_object({{"firstBloodKill", R"("true")"}}),
       R"(! invalid type: string "true", expected a boolean)"},
      {"goldEarned above the 64-bit range",
       required_object({{"goldEarned", "9223372036854775808"}}),
       "! invalid value: integer `9223372036854775808`, expected i64"},
      {"goldEarned at the 64-bit edges",
       required_object({{"goldEarned", "9223372036854775807"}, {"deaths", "-9223372036854775808"}}),
       written({{"goldEarned", "9223372036854775807"}, {"deaths", "-9223372036854775808"}})},
      {"tag line key with a capital L only", required_object({{"riotIdTagLine", R"("EUW")"}}),
       written()},
      {"win given twice with the same value", R"({"win":true,)" + required_object().substr(1),
       "! duplicate field `win`"},
      {"further keys of any shape",
       required_object({{"challenges", R"({"kda":2.5,"x":[{"y":null}]})"},
                        {"PlayerBehavior", "{}"},
                        {"riotIdName", R"("")"}}),
       written()},
      {"defaulted counters and flags given",
       required_object({{"champLevel", "18"},
                        {"firstTowerKill", "true"},
                        {"visionClearedPings", "4"},
                        {"timeCCingOthers", "-2"}}),
       written({{"champLevel", "18"},
                {"firstTowerKill", "true"},
                {"visionClearedPings", "4"},
                {"timeCCingOthers", "-2"}})},
      {"array of 27", array_of(27), written()},
      {"array of 28 with roleBoundItem", array_of(28, {{"roleBoundItem", "3867"}}),
       written({{"roleBoundItem", "3867"}})},
      {"array of 73", array_of(73, {{"pushPings", "5"}}), written({{"pushPings", "5"}})},
      {"array of 26", array_of(26),
       "! invalid length 26, expected struct ParticipantDto with 73 elements"},
      {"array of 74", array_of(74),
       "! trailing element, expected struct ParticipantDto with 73 elements"},
      {"array with perks null at 26 and tags at 1, 2",
       array_of(27, {{"riotIdGameName", R"("N")"}, {"riotIdTagline", R"("T")"}}),
       written({{"riotIdGameName", R"("N")"}, {"riotIdTagline", R"("T")"}})},
      {"as a string", R"("p")", R"(! invalid type: string "p", expected struct ParticipantDto)"},
  };
  // Streams the label and the input on failure, so the failing row can be found among the many
  // cases.
  for (const auto& c : cases)
    EXPECT_EQ(outcome<ParticipantDto>(c.text), c.expected) << c.what << "\n" << c.text;
}

// written().substr(2) drops the "= " prefix so that two records can be joined into the expected
// list output "= [..,..]".
TEST(ParticipantRecord, OneBadParticipantFailsTheList) {
  EXPECT_EQ(
      outcome<std::vector<ParticipantDto>>("[" + required_object() + "," + required_object() + "]"),
      "= [" + written().substr(2) + "," + written().substr(2) + "]");
  // The second element's null win fails the whole vector with that element's error; no partial
  // list is returned.
  EXPECT_EQ(outcome<std::vector<ParticipantDto>>("[" + required_object() + "," +
                                                 required_object({{"win", "null"}}) + "]"),
            "! invalid type: null, expected a boolean");
}

}  // namespace
}  // namespace pelorin::riot
