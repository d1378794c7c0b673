// The fake back-end's data, counted from the match uploads it holds as the back-end counts them: the
// world's games go in as the program uploads them (its own upload builder), so that a history row,
// its match detail, a co-player's count and its shared games all say the same.
#include <algorithm>
#include <array>
#include <ctime>
#include <map>
#include <set>
#include <stdexcept>

#include "api/records/match_sync.hpp"
#include "fakes/backend_data.hpp"
#include "json/json.hpp"
#include "riot/records/match.hpp"

namespace pelorin::test {
namespace {

using J = nlohmann::json;

// The solo ranks the players are given: Riot's samples hold none.
constexpr const char* kTiers[] = {"GOLD", "PLATINUM", "SILVER", "EMERALD"};

// Two seasons, the first flagged current with no end; they reach the page unchanged under
// "seasons".
const J kSeasons = J::array(
    {{{"code", "2026"}, {"label", "Season 2026"}, {"startAt", 1767225600000}, {"endAt", nullptr}, {"isCurrent", true}},
     {{"code", "S14 Split 1"}, {"label", "Season 14 Split 1"}, {"startAt", 1704844800000}, {"endAt", 1715212800000},
      {"isCurrent", false}}});

// A participant of the match upload as the match-detail endpoint reports it: the Riot ID and the
// summoner spells under their detail keys, empty item slots as 0, the team's kill total and the
// player's solo rank as the back-end knows it (none for a player it holds no statistics of).
J participant_detail(const J& uploaded, std::int64_t team_kills, const J& profiles) {
  // Starts from the upload's participant and drops the keys that are renamed or rebuilt below;
  // every other key passes through as uploaded.
  J detail = uploaded;
  for (const auto* key : {"riotIdGameName", "riotIdTagline", "summoner1Id", "summoner2Id", "items"}) detail.erase(key);
  detail["gameName"] = uploaded.value("riotIdGameName", J());
  detail["tagLine"] = uploaded.value("riotIdTagline", J());
  J items = J::array();
  // An empty item slot arrives as null and leaves as 0, so [3089, null, 1001] becomes [3089, 0,
  // 1001].
  for (const auto& item : uploaded.at("items")) items.push_back(item.is_null() ? J(0) : item);
  detail["items"] = items;
  J spells = J::array();
  for (const auto* key : {"summoner1Id", "summoner2Id"}) {
    // A missing spell key reads as null through value() and also becomes 0.
    const auto spell = uploaded.value(key, J());
    spells.push_back(spell.is_null() ? J(0) : spell);
  }
  detail["summonerSpells"] = spells;
  detail["teamKills"] = team_kills;
  // The rank fields stay null unless the profiles hold a solo-queue entry for this player.
  detail["tier"] = nullptr;
  detail["division"] = nullptr;
  detail["leaguePoints"] = nullptr;
  const auto puuid = uploaded.at("puuid").get<std::string>();
  if (profiles.contains(puuid)) {
    // With several solo-queue entries, the last one wins; a missing division stays null.
    for (const auto& rank : profiles.at(puuid).at("ranks")) {
      if (rank.at("queueType") != "RANKED_SOLO_5x5") continue;
      detail["tier"] = rank.at("tier");
      detail["division"] = rank.value("division", J());
      detail["leaguePoints"] = rank.at("leaguePoints");
    }
  }
  return detail;
}

// Round-trips the fake match through the program's own Riot match reader and upload builder, so
// the upload has exactly the shape the program sends. A fake match that does not read as a Riot
// match throws.
J upload_of(const FakeWorld& world, const FakeMatch& match) {
  const auto document = world.match(match).dump();
  const auto riot_match = json::read<riot::MatchDto>(document);
  if (!riot_match) throw std::runtime_error("fake world: " + match.id + " is not a Riot match");
  return J::parse(api::write_match_sync_request(api::build_match_sync_request(riot_match->info, match.id)));
}

// A zero or negative whole gives 0 instead of a division by zero, so empty groups and zero-length
// games contribute 0.
double ratio(double part, double whole) { return whole > 0 ? part / whole : 0.0; }

// Two decimals, as the back-end rounds its averages.
double rounded(double value) { return static_cast<double>(static_cast<std::int64_t>(value * 100 + (value < 0 ? -0.5 : 0.5))) / 100; }

std::tm utc(std::int64_t ms) {
  // Integer division truncates to whole seconds; gmtime_r fills in the UTC parts.
  const std::time_t seconds = ms / 1000;
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  return parts;
}

std::string day_of(std::int64_t ms) {
  // The ten characters of "YYYY-MM-DD" and the terminator fill the buffer exactly.
  char text[11];
  const auto parts = utc(ms);
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

// One game of a player: its detail row and its upload row.
struct Game {
  // Points into the derived match details and the uploads; a Game must not outlive them.
  const J* detail;
  const J* row;     // the player's participant of the detail
  const J* upload;  // the player's participant of the upload
};

J history_entry(const Game& game) {
  const auto& d = *game.detail;
  const auto& p = *game.row;
  // cs below sums lane and jungle minions, for example 170 + 30 = 200. Items and spells come from
  // the detail row, so empty slots are already 0.
  return J{{"matchId", d.at("matchId")},
           {"queueId", d.at("queueId")},
           {"gameCreation", d.at("gameCreation")},
           {"gameDuration", d.at("gameDuration")},
           {"championId", p.at("championId")},
           {"championName", p.at("championName")},
           {"position", p.at("position")},
           {"win", p.at("win")},
           {"kills", p.at("kills")},
           {"deaths", p.at("deaths")},
           {"assists", p.at("assists")},
           {"cs", p.at("totalMinionsKilled").get<std::int64_t>() + p.at("neutralMinionsKilled").get<std::int64_t>()},
           {"goldEarned", p.at("goldEarned")},
           {"totalDamageDealtToChampions", p.at("totalDamageDealtToChampions")},
           {"visionScore", p.at("visionScore")},
           {"items", p.at("items")},
           {"summonerSpells", p.at("summonerSpells")},
           {"primaryStyle", p.at("primaryStyle")},
           {"subStyle", p.at("subStyle")},
           {"primaryKeystone", p.at("primaryKeystone")},
           {"roleBoundItem", p.at("roleBoundItem")},
           {"teamKills", p.at("teamKills")}};
}

// Games, wins, kills, deaths, assists and the sums the averages come from, over some history entries.
struct Tally {
  std::int64_t games = 0, wins = 0, kills = 0, deaths = 0, assists = 0;
  double cs_per_min = 0, damage = 0, vision = 0;

  // Each entry adds one game. Cs per minute is computed per game and summed, so the average is a
  // mean of per-game rates, not total cs over total time.
  void add(const J& entry) {
    ++games;
    wins += entry["win"].get<bool>() ? 1 : 0;
    kills += entry["kills"].get<std::int64_t>();
    deaths += entry["deaths"].get<std::int64_t>();
    assists += entry["assists"].get<std::int64_t>();
    // For example, 200 cs in an 1800-second game adds 200 × 60 / 1800 ≈ 6.67; a zero duration adds
    // 0.
    cs_per_min += ratio(entry["cs"].get<double>() * 60, entry["gameDuration"].get<double>());
    damage += entry["totalDamageDealtToChampions"].get<double>();
    vision += entry["visionScore"].get<double>();
  }
  // Divides the sum by the game count and rounds to two decimals; with no games it gives 0.
  double avg(double sum) const { return rounded(ratio(sum, static_cast<double>(games))); }
  // Only the integer counts: each caller adds the averages under its own keys.
  J counts() const { return J{{"games", games}, {"wins", wins}, {"kills", kills}, {"deaths", deaths}, {"assists", assists}}; }
};

// Groups the entries by a key, most games first, then by key.
template <class Key>
std::vector<std::pair<std::string, Tally>> grouped(const J& history, Key key) {
  // std::map orders the groups by key. The stable sort then puts most games first and keeps key
  // order among ties, as in Lux 3, Ahri 2, Zed 2.
  std::map<std::string, Tally> by_key;
  // operator[] creates a group's Tally on its first entry.
  for (const auto& entry : history) by_key[key(entry)].add(entry);
  std::vector<std::pair<std::string, Tally>> groups(by_key.begin(), by_key.end());
  std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.second.games > b.second.games; });
  return groups;
}

J champion_stats(const J& history) {
  J stats = J::array();
  for (const auto& [name, t] : grouped(history, [](const J& e) { return e["championName"].get<std::string>(); })) {
    // The champion id comes from the first (newest) entry with this name. The search always finds
    // one, since the name came from the history.
    const auto& any = *std::find_if(history.begin(), history.end(), [&champion = name](const J& e) { return e["championName"] == champion; });
    J stat = t.counts();
    stat["championId"] = any["championId"];
    stat["championName"] = name;
    stat["avgCsPerMin"] = t.avg(t.cs_per_min);
    stat["avgDamage"] = t.avg(t.damage);
    stat["avgVision"] = t.avg(t.vision);
    stats.push_back(stat);
  }
  return stats;
}

J role_stats(const J& history) {
  J stats = J::array();
  // Entries with an empty position form a group of their own, which is skipped, so they count in
  // no role.
  for (const auto& [position, t] : grouped(history, [](const J& e) { return e.value("position", std::string()); })) {
    if (position.empty()) continue;
    J stat = t.counts();
    stat["position"] = position;
    stat["avgCsPerMin"] = t.avg(t.cs_per_min);
    stat["avgVisionScore"] = t.avg(t.vision);
    stats.push_back(stat);
  }
  return stats;
}

J performance_stats(const std::vector<Game>& games) {
  // multi holds penta, quadra, triple and double kills in that order, matching kinds below.
  std::int64_t multi[4] = {}, first_bloods = 0, first_towers = 0;
  double participation = 0, damage_per_min = 0, gold_per_min = 0, pings = 0, control_wards = 0;
  double magic = 0, physical = 0, true_damage = 0;
  for (const auto& game : games) {
    const auto& u = *game.upload;
    const auto& row = *game.row;
    // Game length in minutes for the per-minute rates; 1800 seconds gives 30.
    const auto minutes = game.detail->at("gameDuration").get<double>() / 60;
    const char* kinds[] = {"pentaKills", "quadraKills", "tripleKills", "doubleKills"};
    for (int i = 0; i < 4; ++i) multi[i] += u[kinds[i]].get<std::int64_t>();
    first_bloods += u.at("firstBloodKill").get<bool>() ? 1 : 0;
    first_towers += u.at("firstTowerKill").get<bool>() ? 1 : 0;
    // Kill participation per game is kills plus assists over the team's kills, for example (5 + 7)
    // / 24 = 0.5; a team with no kills adds 0.
    participation += ratio(row.at("kills").get<double>() + row.at("assists").get<double>(), row.at("teamKills").get<double>());
    damage_per_min += ratio(u.at("totalDamageDealtToChampions").get<double>(), minutes);
    gold_per_min += ratio(u.at("goldEarned").get<double>(), minutes);
    // Every kind of ping in the upload's pings object is summed into one total.
    for (const auto& [kind, count] : u.at("pings").items()) pings += count.get<double>();
    control_wards += u.at("controlWardsPlaced").get<double>();
    magic += u.at("magicDamageToChampions").get<double>();
    physical += u.at("physicalDamageToChampions").get<double>();
    true_damage += u.at("trueDamageToChampions").get<double>();
  }
  const auto n = static_cast<double>(games.size());
  // Damage shares use totals over all games, not per-game means: 600 magic, 300 physical and 100
  // true give 0.6, 0.3 and 0.1.
  const auto damage = magic + physical + true_damage;
  return J{{"gamesCount", games.size()},
           {"pentaKills", multi[0]},
           {"quadraKills", multi[1]},
           {"tripleKills", multi[2]},
           {"doubleKills", multi[3]},
           {"firstBloodKills", first_bloods},
           {"firstBloodAssists", 0},
           {"firstTowerKills", first_towers},
           {"avgKillParticipation", rounded(ratio(participation, n))},
           {"avgSoloKills", 0.0},
           {"avgDamagePerMinute", rounded(ratio(damage_per_min, n))},
           {"avgGoldPerMinute", rounded(ratio(gold_per_min, n))},
           {"magicDamageShare", rounded(ratio(magic, damage))},
           {"physicalDamageShare", rounded(ratio(physical, damage))},
           {"trueDamageShare", rounded(ratio(true_damage, damage))},
           {"avgPings", rounded(ratio(pings, n))},
           {"avgControlWards", rounded(ratio(control_wards, n))}};
}

J activity_timeline(const J& history, const J& ranks) {
  // Heatmap cells are keyed by UTC weekday (0 is Sunday) and hour; std::map emits them in
  // ascending order.
  std::map<std::pair<int, int>, std::int64_t> cells;
  // std::greater<> orders the "YYYY-MM-DD" keys with the newest day first.
  std::map<std::string, std::array<std::int64_t, 3>, std::greater<>> days;  // seconds, games, wins
  std::int64_t total = 0;
  for (const auto& entry : history) {
    const auto created = entry["gameCreation"].get<std::int64_t>();
    const auto seconds = entry["gameDuration"].get<std::int64_t>();
    const auto parts = utc(created);
    ++cells[{parts.tm_wday, parts.tm_hour}];
    auto& day = days[day_of(created)];
    day[0] += seconds;
    ++day[1];
    day[2] += entry["win"].get<bool>() ? 1 : 0;
    total += seconds;
  }
  J heatmap = J::array();
  for (const auto& [cell, games] : cells) heatmap.push_back({{"dayOfWeek", cell.first}, {"hour", cell.second}, {"games", games}});
  J daily = J::array();
  for (const auto& [date, day] : days) daily.push_back({{"date", date}, {"seconds", day[0]}, {"games", day[1]}, {"wins", day[2]}});
  std::int64_t streak = 0;
  // The streak runs from the newest entry for as long as the results match it, so W W L W gives a
  // win streak of 2. An empty history gives a losing streak of length 0.
  const bool winning = !history.empty() && history[0]["win"].get<bool>();
  while (streak < static_cast<std::int64_t>(history.size()) && history[streak]["win"].get<bool>() == winning) ++streak;
  // One snapshot of each rank, taken at the newest game.
  J snapshots = J::array();
  for (const auto& rank : ranks) {
    // With no games there is no newest game to date a snapshot, so lpHistory stays empty.
    if (history.empty()) break;
    J snapshot = rank;
    snapshot.erase("hotStreak");
    snapshot["snapshotAt"] = history[0]["gameCreation"];
    snapshots.push_back(snapshot);
  }
  return J{{"heatmap", heatmap},
           {"currentStreak", {{"isWinStreak", winning}, {"length", streak}}},
           {"lpHistory", snapshots},
           {"totalPlaySeconds", total},
           {"dailyPlaySeconds", daily}};
}

// Every other player of the root's games: the counts, the shared games and the synergy of each.
void add_coplayers(J& statistics, const std::vector<Game>& games, const J& profiles) {
  // One record per other player, keyed by puuid; name holds [gameName, tagLine] as last seen.
  struct Other {
    J name;
    std::int64_t with = 0, wins_with = 0, vs = 0, wins_vs = 0;
    J shared = J::array();  // newest first, as the games
  };
  std::map<std::string, Other> others;
  // Needs profile.puuid here, and profile.aggregate further down, already set; derive_backend
  // builds the profile before calling this.
  const auto& root = statistics["profile"]["puuid"];
  for (const auto& game : games) {
    const auto entry = history_entry(game);
    const bool won = entry["win"].get<bool>();
    for (const auto& team : game.detail->at("teams")) {
      for (const auto& row : team["participants"]) {
        // Each other participant of each game is counted once: as a teammate when its teamId
        // equals the root's, as an opponent otherwise. The wins counted are the root's own result.
        if (row["puuid"] == root) continue;
        auto& other = others[row["puuid"].get<std::string>()];
        other.name = J::array({row["gameName"], row["tagLine"]});
        const bool with = row["teamId"] == game.row->at("teamId");
        (with ? other.with : other.vs) += 1;
        (with ? other.wins_with : other.wins_vs) += won ? 1 : 0;
        other.shared.push_back({{"entry", entry}, {"playedWith", with}, {"otherChampionName", row["championName"]}});
      }
    }
  }
  // Puuid order comes from the map, then a stable sort by shared games puts most first, so ties
  // stay in puuid order.
  std::vector<std::pair<std::string, const Other*>> order;
  for (const auto& [puuid, other] : others) order.emplace_back(puuid, &other);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return a.second->shared.size() > b.second->shared.size();
  });
  J coplayers = J::array(), matches = J::object(), synergies = J::array();
  const auto& aggregate = statistics["profile"]["aggregate"];
  // The baseline is the root's win rate over all its games; 10 wins of 20 gives 0.5.
  const auto baseline = ratio(aggregate["wins"].get<double>(), aggregate["gamesCount"].get<double>());
  for (const auto& [puuid, other] : order) {
    // shared follows the games' order, newest first, so its first item is the last game played
    // together.
    const auto& last = other->shared[0]["entry"];
    coplayers.push_back({{"puuid", puuid},
                         {"gameName", other->name[0]},
                         {"tagLine", other->name[1]},
                         {"totalGames", other->shared.size()},
                         {"gamesWith", other->with},
                         {"winsWith", other->wins_with},
                         {"gamesVs", other->vs},
                         {"winsVs", other->wins_vs},
                         {"lastMatchId", last["matchId"]},
                         {"lastPlayedAt", last["gameCreation"]},
                         {"lastCrawledAt", profiles.contains(puuid) ? profiles.at(puuid).at("lastCrawledAt") : J()}});
    matches[puuid] = other->shared;
    // Only players met as teammates get a synergy. For example, 3 wins of 4 together against a 0.5
    // baseline gives wrWith 0.75 and synergyDelta 0.25.
    if (other->with > 0) {
      const auto rate = ratio(static_cast<double>(other->wins_with), static_cast<double>(other->with));
      synergies.push_back({{"puuid", puuid},
                           {"gameName", other->name[0]},
                           {"tagLine", other->name[1]},
                           {"gamesWith", other->with},
                           {"winsWith", other->wins_with},
                           {"wrWith", rounded(rate)},
                           {"wrBaseline", rounded(baseline)},
                           {"synergyDelta", rounded(rate - baseline)}});
    }
  }
  // Synergies are reordered stably by games together, most first, which keeps the shared-games
  // order among ties.
  std::stable_sort(synergies.begin(), synergies.end(), [](const J& a, const J& b) { return a["gamesWith"] > b["gamesWith"]; });
  statistics["coplayers"] = coplayers;
  statistics["coplayerMatches"] = matches;
  statistics["synergies"] = synergies;
}

// A player's profile: what the back-end was told of it (identity, ranks, last crawl) and the figures
// of its games.
J profile_of(const J& known, const J& history, const J& champions) {
  // One tally over the whole history feeds the aggregate.
  Tally all;
  for (const auto& entry : history) all.add(entry);
  J top = J::array();
  // champions arrives with the most games first, so the first three are the top champions; their
  // averages are erased from the summaries.
  for (const auto& champion : champions) {
    if (top.size() == 3) break;
    J summary = champion;
    for (const auto* key : {"avgCsPerMin", "avgDamage", "avgVision"}) summary.erase(key);
    top.push_back(summary);
  }
  J masteries = J::array();
  // One fixed mastery for the most-played champion, dated by the newest game; it exists only when
  // there are games.
  if (!champions.empty()) {
    masteries.push_back({{"championId", champions[0]["championId"]},
                         {"championLevel", 7},
                         {"championPoints", 120000},
                         {"lastPlayTime", history[0]["gameCreation"]}});
  }
  J profile = known;
  profile["topMasteries"] = masteries;
  // avgKda divides kills plus assists by at least 1 death: 10 kills, 15 assists and 0 deaths give
  // 25.
  profile["aggregate"] = {
      {"gamesCount", all.games},
      {"wins", all.wins},
      {"losses", all.games - all.wins},
      {"avgKda", rounded(ratio(static_cast<double>(all.kills + all.assists), static_cast<double>(std::max<std::int64_t>(1, all.deaths))))},
      {"avgCsPerMin", all.avg(all.cs_per_min)},
      {"avgVisionScore", all.avg(all.vision)},
      {"topChampions", top}};
  // For example, 3 champions played give 100 + 21 = 121; no games give 0.
  profile["masteryScore"] = champions.empty() ? 0 : 100 + 7 * static_cast<std::int64_t>(champions.size());
  profile["championsPlayed"] = champions.size();
  return profile;
}

}  // namespace

// Each player gets one solo rank, the tier cycling by position, so players 0 to 4 get GOLD,
// PLATINUM, SILVER, EMERALD, GOLD. Each later player is marked as crawled one second earlier,
// which fixes the order of recentTargets.
J world_profiles(const FakeWorld& world) {
  J profiles = J::object();
  const auto& players = world.players();
  for (std::size_t i = 0; i < players.size(); ++i) {
    const auto& player = players[i];
    const auto n = static_cast<std::int64_t>(i);
    profiles[player.puuid] = {
        {"puuid", player.puuid},
        {"gameName", player.game_name},
        {"tagLine", player.tag_line},
        {"region", "euw1"},
        {"summonerLevel", player.summoner_level},
        {"profileIconId", player.profile_icon_id},
        // Crawled an hour after the newest game.
        {"lastCrawledAt", world.options().newest_start_ms + 3600000 - n * 1000},
        {"ranks", J::array({{{"queueType", "RANKED_SOLO_5x5"}, {"tier", kTiers[i % 4]}, {"division", "II"},
                             {"leaguePoints", 41}, {"wins", 20}, {"losses", 18}, {"hotStreak", false}}})}};
  }
  return profiles;
}

// A match that is any player's first match id is left out of the uploads, so the back-end never
// holds it; every other match of the world is uploaded.
std::map<std::string, J> world_uploads(const FakeWorld& world) {
  std::set<std::string> newest;
  for (const auto& player : world.players()) {
    if (!player.match_ids.empty()) newest.insert(player.match_ids[0]);
  }
  std::map<std::string, J> uploads;
  for (const auto& [id, match] : world.matches()) {
    if (!newest.contains(id)) uploads.emplace(id, upload_of(world, match));
  }
  return uploads;
}

J derive_backend(const J& profiles, const std::map<std::string, J>& uploads) {
  J matches = J::object();
  // Each player's games, newest first.
  std::map<std::string, std::vector<std::pair<std::int64_t, std::string>>> games_of;
  // Every upload becomes a match detail, and each of its participants is given the game's creation
  // time and id, even a player without a profile.
  for (const auto& [id, upload] : uploads) {
    matches[id] = match_detail_of_upload(upload, profiles);
    for (const auto& participant : upload.at("participants")) {
      games_of[participant.at("puuid").get<std::string>()].emplace_back(upload.at("gameCreation").get<std::int64_t>(), id);
    }
  }

  J statistics = J::object();
  std::vector<std::pair<std::int64_t, J>> targets;
  for (const auto& [puuid, known] : profiles.items()) {
    // operator[] gives a profile with no uploaded games an empty list, and so an empty history.
    // The copy is sorted descending: newest first, equal times by id descending.
    auto ids = games_of[puuid];
    std::sort(ids.begin(), ids.end(), std::greater<>());
    std::vector<Game> games;
    J history = J::array();
    for (const auto& [created, id] : ids) {
      // The detail is already in matches, so operator[] finds it without inserting.
      const auto& detail = matches[id];
      const J* row = nullptr;
      for (const auto& team : detail["teams"]) {
        for (const auto& participant : team["participants"]) {
          if (participant["puuid"] == puuid) row = &participant;
        }
      }
      const auto& participants = uploads.at(id).at("participants");
      // The player's own participant of the raw upload, which is the source of performance_stats'
      // figures.
      const auto upload = std::find_if(participants.begin(), participants.end(), [&player = puuid](const J& p) { return p.at("puuid") == player; });
      games.push_back({&detail, row, &*upload});
      history.push_back(history_entry(games.back()));
    }
    const auto champions = champion_stats(history);
    J entry = {{"profile", profile_of(known, history, champions)},
               {"matchHistory", history},
               {"championStats", champions},
               {"roleStats", role_stats(history)},
               {"performanceStats", performance_stats(games)},
               {"activityTimeline", activity_timeline(history, known["ranks"])}};
    // Runs after the profile is in entry, since it reads the puuid and the aggregate from it.
    add_coplayers(entry, games, profiles);
    // Only players with a crawl time become recent targets. The label comes from the last solo
    // entry, for example "GOLD II", or is "UNRANKED" without one.
    if (!known["lastCrawledAt"].is_null()) {
      J tier = "UNRANKED";
      for (const auto& rank : known["ranks"]) {
        if (rank["queueType"] == "RANKED_SOLO_5x5") tier = rank["tier"].get<std::string>() + " " + rank.value("division", "");
      }
      targets.emplace_back(known["lastCrawledAt"].get<std::int64_t>(),
                           J{{"puuid", puuid},
                             {"gameName", known["gameName"]},
                             {"tagLine", known["tagLine"]},
                             {"lastCrawledAt", known["lastCrawledAt"]},
                             {"tierLabel", tier},
                             {"gamesIndexed", history.size()}});
    }
    statistics[puuid] = std::move(entry);
  }
  // The most recently crawled first.
  std::stable_sort(targets.begin(), targets.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  J recent = J::array();
  for (auto& [at, target] : targets) recent.push_back(std::move(target));
  return J{{"seasons", kSeasons},
           {"recentTargets", recent},
           {"players", statistics},
           {"matches", matches}};
}

// The world's profiles and uploads, derived as the back-end would derive them: seasons, recent
// targets, per-player statistics and match details.
J backend_data(const FakeWorld& world) { return derive_backend(world_profiles(world), world_uploads(world)); }

// For each team, kills are summed first over that team's participants, so each detail row carries
// the total: kills 3, 5, 0, 7 and 9 give teamKills 24. Participants keep their upload order.
J match_detail_of_upload(const J& upload, const J& profiles) {
  J teams = J::array();
  for (const auto& team : upload.at("teams")) {
    const auto team_id = team.at("teamId").get<std::int64_t>();
    std::int64_t kills = 0;
    for (const auto& participant : upload.at("participants")) {
      if (participant.at("teamId") == team_id) kills += participant.at("kills").get<std::int64_t>();
    }
    J participants = J::array();
    for (const auto& participant : upload.at("participants")) {
      if (participant.at("teamId") == team_id) participants.push_back(participant_detail(participant, kills, profiles));
    }
    teams.push_back({{"teamId", team_id},
                     {"win", team.at("win")},
                     {"participants", participants},
                     {"objectives", team.at("objectives")},
                     {"bans", team.at("bans")}});
  }
  return J{{"matchId", upload.at("matchId")},
           {"queueId", upload.at("queueId")},
           {"gameCreation", upload.at("gameCreation")},
           {"gameDuration", upload.at("gameDuration")},
           {"gameVersion", upload.value("gameVersion", J())},
           {"teams", teams}};
}

}  // namespace pelorin::test
