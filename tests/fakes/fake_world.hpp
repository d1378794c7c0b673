#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelorin::test {

// A generated player: a real sample response with its ids rewritten.
struct FakePlayer {
  std::string puuid;
  std::string game_name;
  std::string tag_line;
  std::int64_t summoner_level = 0;
  std::int64_t profile_icon_id = 0;
  std::vector<std::string> match_ids;  // every game the player is in, newest first
  bool in_game = false;
};

// A generated game: a sample match whose first participant is its owner.
struct FakeMatch {
  std::string id;
  std::size_t owner = 0;
  std::optional<std::size_t> guest;  // another generated player in the game
  std::size_t guest_slot = 0;        // the guest's place among the participants
  std::size_t template_index = 0;
  std::int64_t start_ms = 0;
  std::int64_t queue = 0;
};

struct FakeWorldOptions {
  int players = 4;
  int matches_per_player = 6;
  // Start of each player's newest game (2026-01-01T00:00:00Z); the others lie one day apart before it.
  std::int64_t newest_start_ms = 1767225600000;
  // Riot IDs (name, tag) of the first players in place of their usual ones.
  std::vector<std::pair<std::string, std::string>> riot_ids = {};
};

// The players and games both fakes serve, made from the Riot samples in tests/fixtures/riot/: the fake
// Riot answers its documents, the fake back-end its statistics, so that what one says of a player or
// a game the other says too. The same options always make the same world.
//
// Players are "Ab Cd#EUW", "Élodie#FR1", "Iqushi#0511", then "Fake Player N#FPN"; every player but the
// second is in a live game. Each owns its games, alternately the solo-queue and the flex sample; the
// next player plays the first (on its side) and the second (against it) of them. The sample's other
// participants keep one generated puuid each across every game. Only the flex sample has its own
// timeline; the games made from the other have none.
class FakeWorld {
 public:
  using Json = nlohmann::ordered_json;

  explicit FakeWorld(FakeWorldOptions options = {});

  const FakeWorldOptions& options() const { return options_; }
  const std::vector<FakePlayer>& players() const { return players_; }
  const std::map<std::string, FakeMatch>& matches() const { return matches_; }
  const FakePlayer* player_by_puuid(std::string_view puuid) const;

  // Riot's documents: account-v1, summoner-v4, match-v5 and spectator-v5.
  Json account(const FakePlayer& player) const;
  Json summoner(const FakePlayer& player) const;
  Json match(const FakeMatch& match) const;
  // The game's own timeline; none when its sample has none.
  std::optional<Json> timeline(const FakeMatch& match) const;
  // This sample timeline instead, its players standing in for the game's own by position.
  Json foreign_timeline(const FakeMatch& match, const std::string& sample) const;
  Json active_game(const FakePlayer& player) const;

 private:
  std::map<std::string, std::string> rewrites_for(const FakeMatch& match) const;

  FakeWorldOptions options_;
  std::vector<Json> match_templates_;
  std::vector<std::optional<std::string>> timeline_samples_;  // per template
  Json account_template_;
  Json summoner_template_;
  Json active_template_;
  std::vector<FakePlayer> players_;
  std::map<std::string, FakeMatch> matches_;
  std::map<std::string, std::string> puuid_rewrites_;  // every sample puuid to a generated one
  std::map<std::string, std::pair<std::string, std::string>> stranger_names_;  // generated puuid -> Riot ID
};

}  // namespace pelorin::test
