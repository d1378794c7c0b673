// The stand-ins the demo and the window tests run against, read through the program's commands as
// the pages read them: everything one of them says of a player or a game, the others say too.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "unit/commands/command_harness.hpp"
#include "fakes/fake_backend.hpp"
#include "riot/endpoints.hpp"
#include "riot/riot_id.hpp"

namespace pelorin::commands {
namespace {

using nlohmann::json;
using testing::CommandHarness;
using testing::ok_json;

// Each test gets its own FakeBackend and a CommandHarness pointed at the backend's base URL, with
// the key already given.
class StandIns : public ::testing::Test {
 protected:
  // backend is declared before h, so it is constructed first and base_url is ready when h is
  // built.
  StandIns() : h({}, backend.base_url()) { h.give_riot_key(); }

  // Serialises the arguments, invokes the command, and returns its answer through ok_json.
  json read(std::string_view command, const json& args) { return ok_json(h.invoke(command, args.dump())); }

  test::FakeBackend backend;
  CommandHarness h;
};

// Joins the two parts with "#" and requires parse_riot_id to accept the result. The ASSERT ends
// this helper early when either part is not a string.
void expect_valid_riot_id(const json& game_name, const json& tag_line) {
  ASSERT_TRUE(game_name.is_string() && tag_line.is_string()) << game_name << " # " << tag_line;
  const auto text = game_name.get<std::string>() + "#" + tag_line.get<std::string>();
  EXPECT_TRUE(parse_riot_id(text).ok()) << "invalid Riot ID offered: " << text;
}

// Scans every team's participants and returns a pointer into detail, or nullptr if the puuid is
// absent. The pointer stays valid only while detail lives.
const json* participant_of(const json& detail, const json& puuid) {
  for (const auto& team : detail["teams"]) {
    for (const auto& participant : team["participants"]) {
      if (participant["puuid"] == puuid) return &participant;
    }
  }
  return nullptr;
}

// The timeline's players and the dragons and buildings it counts, against the detail's.
void expect_timeline_of(const json& timeline, const json& detail) {
  std::set<std::string> in_timeline, in_detail;
  for (const auto& participant : timeline["participants"]) in_timeline.insert(participant["puuid"]);
  for (const auto& team : detail["teams"]) {
    for (const auto& participant : team["participants"]) in_detail.insert(participant["puuid"]);
  }
  EXPECT_EQ(in_timeline, in_detail);
  std::map<std::int64_t, std::map<std::string, std::int64_t>> taken;  // team -> objective -> kills
  for (const auto& event : timeline["events"]) {
    // value() gives "" when monsterType is missing, so elite monster kills other than dragons are
    // skipped.
    if (event["kind"] == "ELITE_MONSTER_KILL" && event.value("monsterType", "") == "DRAGON") {
      ++taken[event["killerTeamId"].get<std::int64_t>()]["dragons"];
    } else if (event["kind"] == "BUILDING_KILL") {
      // The event names the team that lost the building.
      const auto by = event["teamId"] == 100 ? 200 : 100;
      // Any building that is not a tower counts as an inhibitor.
      ++taken[by][event["buildingType"] == "TOWER_BUILDING" ? "towers" : "inhibitors"];
    }
  }
  // Every team's objective counts in the detail must equal the tallies. operator[] yields 0 for a
  // team or objective with no events.
  for (const auto& team : detail["teams"]) {
    const auto id = team["teamId"].get<std::int64_t>();
    for (const auto* objective : {"dragons", "towers", "inhibitors"}) {
      EXPECT_EQ(taken[id][objective], team["objectives"][objective]["kills"]) << "team " << id << " " << objective;
    }
  }
}

// For each recent target, four things are checked. The id resolves back to the same puuid. The
// history equals the held games of the riot match list. Each held game's detail agrees with its
// row. Each co-player's totals are recomputed from those details.
TEST_F(StandIns, EveryPlayerGameAndCoPlayerAgreesAcrossTheStandIns) {
  const auto targets = read("get_recent_targets", json::object());
  ASSERT_FALSE(targets.empty());
  std::size_t timelines = 0, missing_timelines = 0, coplayers = 0;
  for (const auto& target : targets) {
    const auto riot_id = target["gameName"].get<std::string>() + "#" + target["tagLine"].get<std::string>();
    SCOPED_TRACE(riot_id);
    expect_valid_riot_id(target["gameName"], target["tagLine"]);
    const auto& puuid = target["puuid"];
    // Both stand-ins know the player under that Riot ID.
    EXPECT_EQ(read("resolve_riot_id", {{"riotId", riot_id}})[0], puuid);
    EXPECT_EQ(read("get_profile_by_riot_id", {{"riotId", riot_id}})["puuid"], puuid);

    // The history lists the games of Riot's list that the back-end holds, in Riot's order; a game it
    // does not hold yet is one a crawl uploads.
    const auto history = read("get_match_history", {{"puuid", puuid}});
    EXPECT_EQ(history.size(), target["gamesIndexed"]);
    const auto riot_ids = riot::match_ids_by_puuid(h.state().riot_client, puuid.get<std::string>(), {});
    ASSERT_TRUE(riot_ids.ok());
    std::vector<std::string> row_ids, held;
    for (const auto& row : history) row_ids.push_back(row["matchId"]);
    // A game the backend does not hold answers "not found". The held ones, in the riot list's
    // order, must equal the history rows.
    for (const auto& id : riot_ids.value()) {
      const auto detail = h.invoke("get_match_detail", json{{"matchId", id}}.dump());
      if (detail.ok) held.push_back(id);
      else EXPECT_EQ(detail.json, R"("not found")") << id;
    }
    EXPECT_EQ(row_ids, held);
    std::map<std::string, json> details;
    for (const auto& row : history) {
      const auto id = row["matchId"].get<std::string>();
      SCOPED_TRACE(id);
      const auto detail = read("get_match_detail", {{"matchId", id}});
      EXPECT_EQ(detail["matchId"], id);
      EXPECT_EQ(detail["queueId"], row["queueId"]);
      EXPECT_EQ(detail["gameCreation"], row["gameCreation"]);
      const auto* self = participant_of(detail, puuid);
      ASSERT_NE(self, nullptr) << "the row's player is not in its match";
      // The player's own champion, score and result in the detail must equal the history row's.
      for (const auto* key : {"championName", "kills", "deaths", "assists", "win"}) EXPECT_EQ((*self)[key], row[key]) << key;
      for (const auto& team : detail["teams"]) {
        for (const auto& participant : team["participants"]) {
          expect_valid_riot_id(participant["gameName"], participant["tagLine"]);
        }
      }
      // Riot's match is the same game, and its timeline is that game's or there is none.
      const auto riot_match = riot::match_by_id(h.state().riot_client, id);
      ASSERT_TRUE(riot_match.ok()) << id;
      EXPECT_EQ(riot_match->info.game_creation, row["gameCreation"]);
      const auto timeline = h.invoke("get_match_timeline", json{{"matchId", id}}.dump());
      if (timeline.ok) {
        ++timelines;
        expect_timeline_of(json::parse(timeline.json), detail);
      } else {
        ++missing_timelines;
        EXPECT_EQ(timeline.json, R"("not found")");
      }
      // Details are kept by match id, so co-player games are checked against them without reading
      // them again.
      details[id] = detail;
    }

    for (const auto& coplayer : read("get_coplayers", {{"puuid", puuid}})) {
      SCOPED_TRACE(coplayer.dump());
      ++coplayers;
      expect_valid_riot_id(coplayer["gameName"], coplayer["tagLine"]);
      const auto shared = read("get_coplayer_matches", {{"rootPuuid", puuid}, {"otherPuuid", coplayer["puuid"]}});
      EXPECT_EQ(shared.size(), coplayer["totalGames"]);
      std::int64_t with = 0, wins_with = 0, wins_vs = 0;
      for (const auto& game : shared) {
        const auto& id = game["entry"]["matchId"].get_ref<const std::string&>();
        // Every shared game must be one of this player's history games.
        ASSERT_TRUE(details.contains(id)) << id << " is not in the history";
        const auto* self = participant_of(details[id], puuid);
        const auto* other = participant_of(details[id], coplayer["puuid"]);
        ASSERT_NE(other, nullptr) << "the co-player is not in " << id;
        // playedWith must be true exactly when both players are on the same team.
        EXPECT_EQ(game["playedWith"], (*self)["teamId"] == (*other)["teamId"]) << id;
        const bool won = (*self)["win"].get<bool>();
        with += game["playedWith"].get<bool>() ? 1 : 0;
        (game["playedWith"].get<bool>() ? wins_with : wins_vs) += won ? 1 : 0;
      }
      EXPECT_EQ(with, coplayer["gamesWith"]);
      // The shared games that were not played together count as games against, so gamesWith plus
      // gamesVs equals totalGames.
      EXPECT_EQ(static_cast<std::int64_t>(shared.size()) - with, coplayer["gamesVs"]);
      EXPECT_EQ(wins_with, coplayer["winsWith"]);
      EXPECT_EQ(wins_vs, coplayer["winsVs"]);
    }
  }
  // Both paths of the match page are taken by some game, and some co-player was checked.
  EXPECT_GT(timelines, 0u);
  EXPECT_GT(missing_timelines, 0u);
  EXPECT_GT(coplayers, 0u);
}

TEST_F(StandIns, EveryLiveGameNamesItsPlayersByValidRiotIds) {
  // Players marked in_game must have a live game, and the others must have none.
  for (const auto& player : h.riot.players()) {
    SCOPED_TRACE(player.game_name);
    const auto game = riot::active_game_by_summoner(h.state().riot_client, player.puuid);
    ASSERT_TRUE(game.ok());
    ASSERT_EQ(game->has_value(), player.in_game);
    if (!player.in_game) continue;
    for (const auto& participant : (*game)->participants) {
      ASSERT_TRUE(participant.riot_id.has_value()) << participant.puuid;
      EXPECT_TRUE(parse_riot_id(*participant.riot_id).ok()) << "invalid Riot ID offered: " << *participant.riot_id;
    }
    // The page names the players the back-end knows by the back-end's Riot IDs.
    const auto enriched = read("get_live_game", {{"puuid", player.puuid}});
    for (const auto& participant : enriched["participants"]) {
      // A null gameName is left unchecked, because only the players the backend knows carry a
      // name.
      if (!participant["gameName"].is_null()) expect_valid_riot_id(participant["gameName"], participant["tagLine"]);
    }
  }
}

}  // namespace
}  // namespace pelorin::commands
