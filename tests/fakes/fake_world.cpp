/*
 * Builds a fixed world of players and games from Riot sample fixtures and hands out rewritten
 * copies of the samples as Riot's documents. The constructor loads the templates, maps every
 * sample puuid to a generated one, names the samples' other players, then makes the players and
 * their games. Each document method copies a template and replaces every puuid string through
 * rewrites_for, which adds the owner and guest to the shared map. It then patches ids, times and
 * names. Timelines are read from disk on each call, not kept.
 */
#include "fakes/fake_world.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "riot/riot_id.hpp"

namespace pelorin::test {
namespace {

using Json = FakeWorld::Json;

// Reads PELORIN_FIXTURES_DIR/riot/name; a missing file throws runtime_error and malformed JSON
// makes parse throw, so either ends construction.
Json load_fixture(const std::string& name) {
  std::ifstream in(std::string(PELORIN_FIXTURES_DIR) + "/riot/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("fake world: missing fixture " + name);
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

// 78 characters from [A-Za-z0-9_-], as Riot's puuids.
std::string make_puuid(std::size_t n) {
  // For n = 0 the head is "Fk1000000000-" (13 characters), the filler is appended until at least
  // 78, then cut to 78; distinct n give distinct heads.
  std::string id = "Fk" + std::to_string(1000000000 + n) + "-";
  while (id.size() < 78) id += "pelorin_fake-";
  id.resize(78);
  return id;
}

// Replaces string values equal to a key anywhere in the tree, array elements and object members
// alike; iterating an object yields its values, so object keys are never rewritten.
void rewrite_strings(Json& value, const std::map<std::string, std::string>& replacements) {
  if (value.is_string()) {
    if (auto found = replacements.find(value.get_ref<const std::string&>()); found != replacements.end()) {
      value = found->second;
    }
  } else if (value.is_structured()) {
    for (auto& element : value) rewrite_strings(element, replacements);
  }
}

// Empty when the key is absent or its value is not a string.
std::string text_or_empty(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// riotIdName is overwritten only where the sample already has it, so no field is added.
void name_participant(Json& participant, const std::string& game_name, const std::string& tag_line) {
  participant["riotIdGameName"] = game_name;
  if (participant.contains("riotIdName")) participant["riotIdName"] = game_name;
  participant["riotIdTagline"] = tag_line;
}

// Each generated match id's number, which Riot also gives as the game id.
std::int64_t game_id(const std::string& match_id) { return std::stoll(match_id.substr(match_id.find('_') + 1)); }

}  // namespace

FakeWorld::FakeWorld(FakeWorldOptions options) : options_(options) {
  match_templates_ = {load_fixture("match-EUW1_7583681432.json"), load_fixture("match-EUW1_5720153635.json")};
  // Indexed like match_templates_: games from the first template have no timeline.
  timeline_samples_ = {std::nullopt, "timeline-EUW1_5720153635.json"};
  account_template_ = load_fixture("account-1.json");
  summoner_template_ = load_fixture("summoner-1.json");
  active_template_ = load_fixture("active-game-1.json");

  // The offset 500000 keeps these apart from players' make_puuid(p); emplace keeps the first id
  // for a puuid that occurs again.
  auto add_sample_puuid = [&](const std::string& puuid) {
    puuid_rewrites_.emplace(puuid, make_puuid(500000 + puuid_rewrites_.size()));
  };
  // The samples' other players keep their Riot IDs; those the sample leaves without a valid one get one.
  for (const auto& match : match_templates_) {
    for (const auto& participant : match["info"]["participants"]) {
      const auto puuid = participant["puuid"].get<std::string>();
      add_sample_puuid(puuid);
      const auto& generated = puuid_rewrites_.at(puuid);
      const auto game_name = text_or_empty(participant, "riotIdGameName");
      const auto tag_line = text_or_empty(participant, "riotIdTagline");
      // A name that parse_riot_id refuses becomes "Guest N", N being the count of names so far
      // plus one.
      if (parse_riot_id(game_name + "#" + tag_line)) {
        stranger_names_[generated] = {game_name, tag_line};
      } else {
        stranger_names_[generated] = {"Guest " + std::to_string(stranger_names_.size() + 1), "EUW"};
      }
    }
  }
  // Live-game participants get generated puuids but no names; match() needs names only for match
  // participants.
  for (const auto& participant : active_template_["participants"]) add_sample_puuid(participant["puuid"]);

  const std::pair<const char*, const char*> names[] = {{"Ab Cd", "EUW"}, {"\xC3\x89lodie", "FR1"}, {"Iqushi", "0511"}};
  // A negative player count makes no players.
  const auto count = static_cast<std::size_t>(std::max(0, options_.players));
  for (std::size_t p = 0; p < count; ++p) {
    FakePlayer player;
    player.puuid = make_puuid(p);
    // Given Riot IDs come first, then the three fixed names; for example p = 3 without a given ID
    // is "Fake Player 3#FP3".
    if (p < options_.riot_ids.size()) {
      player.game_name = options_.riot_ids[p].first;
      player.tag_line = options_.riot_ids[p].second;
    } else if (p < 3) {
      player.game_name = names[p].first;
      player.tag_line = names[p].second;
    } else {
      player.game_name = "Fake Player " + std::to_string(p);
      player.tag_line = "FP" + std::to_string(p);
    }
    const auto n = static_cast<std::int64_t>(p);
    // For p = 2: level 64, icon 1388.
    player.summoner_level = 30 + n * 17;
    player.profile_icon_id = 1386 + n;
    player.in_game = p != 1;
    players_.push_back(std::move(player));
  }
  for (std::size_t p = 0; p < count; ++p) {
    for (int m = 0; m < options_.matches_per_player; ++m) {
      FakeMatch match;
      const auto n = static_cast<std::int64_t>(p);
      // For p = 1, m = 2: "EUW1_7000001002"; ids stay distinct while matches_per_player is below
      // 1000.
      match.id = "EUW1_" + std::to_string(7000000000LL + n * 1000 + m);
      match.owner = p;
      match.template_index = static_cast<std::size_t>(m) % match_templates_.size();
      // For p = 1, m = 2: two days and one hour before newest_start_ms.
      match.start_ms = options_.newest_start_ms - std::int64_t{m} * 86400000 - n * 3600000;
      match.queue = match_templates_[match.template_index]["info"]["queueId"];
      // The next player: on the owner's side in the first game, against it in the second.
      if (m < 2 && p + 1 < count) {
        match.guest = p + 1;
        match.guest_slot = m == 0 ? 1 : 5;
      }
      players_[p].match_ids.push_back(match.id);
      if (match.guest) players_[*match.guest].match_ids.push_back(match.id);
      matches_.emplace(match.id, match);
    }
  }
  // A player's list also holds the previous player's first two games; stable_sort keeps insertion
  // order for equal start times.
  for (auto& player : players_) {
    std::stable_sort(player.match_ids.begin(), player.match_ids.end(), [&](const auto& a, const auto& b) {
      return matches_.at(a).start_ms > matches_.at(b).start_ms;
    });
  }
}

// Linear search; null for any puuid not of a generated player.
const FakePlayer* FakeWorld::player_by_puuid(std::string_view puuid) const {
  const auto found = std::find_if(players_.begin(), players_.end(), [&](const auto& p) { return p.puuid == puuid; });
  return found == players_.end() ? nullptr : &*found;
}

// The sample's first participant becomes the owner, the guest's slot the guest; everyone else keeps
// a stable generated puuid.
std::map<std::string, std::string> FakeWorld::rewrites_for(const FakeMatch& match) const {
  // The owner and guest overrides replace the shared generated ids for those sample slots; at(0)
  // throws on a sample without participants.
  const auto& sample = match_templates_[match.template_index]["metadata"]["participants"];
  auto rewrites = puuid_rewrites_;
  rewrites[sample.at(0).get<std::string>()] = players_[match.owner].puuid;
  if (match.guest) rewrites[sample.at(match.guest_slot).get<std::string>()] = players_[*match.guest].puuid;
  return rewrites;
}

Json FakeWorld::account(const FakePlayer& player) const {
  Json body = account_template_;
  body["puuid"] = player.puuid;
  body["gameName"] = player.game_name;
  body["tagLine"] = player.tag_line;
  return body;
}

Json FakeWorld::summoner(const FakePlayer& player) const {
  Json body = summoner_template_;
  body["puuid"] = player.puuid;
  body["summonerLevel"] = player.summoner_level;
  body["profileIconId"] = player.profile_icon_id;
  return body;
}

Json FakeWorld::match(const FakeMatch& match) const {
  Json document = match_templates_[match.template_index];
  rewrite_strings(document, rewrites_for(match));
  document["metadata"]["matchId"] = match.id;
  auto& info = document["info"];
  info["gameId"] = game_id(match.id);
  // The start is shifted to start_ms and creation and end move by the same amount, keeping their
  // offsets; gameStartTimestamp must be an integer in the sample.
  const std::int64_t shift = match.start_ms - info["gameStartTimestamp"].get<std::int64_t>();
  for (const char* key : {"gameCreation", "gameStartTimestamp", "gameEndTimestamp"}) {
    if (info.contains(key)) info[key] = info[key].get<std::int64_t>() + shift;
  }
  for (auto& participant : info["participants"]) {
    const auto puuid = participant["puuid"].get<std::string>();
    if (const auto* player = player_by_puuid(puuid)) {
      name_participant(participant, player->game_name, player->tag_line);
    } else {
      // After rewriting, a participant not a generated player must be a named stranger, or at
      // throws.
      const auto& [game_name, tag_line] = stranger_names_.at(puuid);
      name_participant(participant, game_name, tag_line);
    }
  }
  return document;
}

std::optional<Json> FakeWorld::timeline(const FakeMatch& match) const {
  const auto& sample = timeline_samples_[match.template_index];
  if (!sample) return std::nullopt;
  // Loaded from disk again on every call.
  Json document = load_fixture(*sample);
  rewrite_strings(document, rewrites_for(match));
  document["metadata"]["matchId"] = match.id;
  document["info"]["gameId"] = game_id(match.id);
  return document;
}

Json FakeWorld::foreign_timeline(const FakeMatch& match, const std::string& sample_name) const {
  Json document = load_fixture(sample_name);
  const auto& own = match_templates_[match.template_index]["metadata"]["participants"];
  std::map<std::string, std::string> strangers;
  const auto& sample = document["metadata"]["participants"];
  for (std::size_t i = 0; i < sample.size() && i < own.size(); ++i) {
    const auto puuid = sample[i].get<std::string>();
    // Pairs by position: an unknown sample puuid first becomes the game's own sample puuid at that
    // index, which the second rewrite then maps to the owner, guest or a generated id; known
    // sample puuids go straight to the second pass.
    if (!puuid_rewrites_.contains(puuid)) strangers.emplace(puuid, own[i].get<std::string>());
  }
  rewrite_strings(document, strangers);
  rewrite_strings(document, rewrites_for(match));
  document["metadata"]["matchId"] = match.id;
  document["info"]["gameId"] = game_id(match.id);
  return document;
}

Json FakeWorld::active_game(const FakePlayer& player) const {
  Json body = active_template_;
  // The index comes from the address, so player must be an element of players_.
  const auto index = static_cast<std::int64_t>(&player - players_.data());
  auto rewrites = puuid_rewrites_;
  // Only the first participant becomes the player; the others take the shared generated ids and
  // keep the sample's riotId.
  rewrites[body["participants"][0]["puuid"].get<std::string>()] = player.puuid;
  rewrite_strings(body, rewrites);
  body["participants"][0]["riotId"] = player.game_name + "#" + player.tag_line;
  body["gameId"] = 6900000000LL + index;
  return body;
}

}  // namespace pelorin::test
