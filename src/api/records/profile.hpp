/*
 * Declares the player profile records and their JSON mappings: a profile nests its rank entries,
 * top masteries and an aggregate block, which in turn nests per-champion aggregates, alongside
 * flat season and recent-target lists. Each struct has a json::Record specialization pairing
 * camelCase keys with member pointers. Members that are std::optional are registered through
 * json::optional, and every other member through json::required. Nested members name other record
 * types, so their own specializations below describe the inner objects. The readers and writers
 * are defined in profile.cpp.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/result.hpp"
#include "json/error.hpp"
#include "json/record.hpp"

namespace pelorin::api {

// One entry per ranked queue, as named by queue_type; hot_streak is a plain flag that defaults to
// false.
struct RankEntry {
  std::string queue_type;
  std::string tier;
  std::optional<std::string> division;
  std::int64_t league_points = 0;
  std::int64_t wins = 0;
  std::int64_t losses = 0;
  bool hot_streak = false;

  bool operator==(const RankEntry&) const = default;
};

// last_play_time may be absent; the other three counters are required.
struct MasteryEntry {
  std::int64_t champion_id = 0;
  std::int64_t champion_level = 0;
  std::int64_t champion_points = 0;
  std::optional<std::int64_t> last_play_time;

  bool operator==(const MasteryEntry&) const = default;
};

// A reduced ChampionStat without the per-minute averages, used as the element type of
// AggregateStats::top_champions.
struct ChampionAggregate {
  std::int64_t champion_id = 0;
  std::string champion_name;
  std::int64_t games = 0;
  std::int64_t wins = 0;
  std::int64_t kills = 0;
  std::int64_t deaths = 0;
  std::int64_t assists = 0;

  bool operator==(const ChampionAggregate&) const = default;
};

// Totals and averages over games_count games, plus a list of per-champion aggregates; nothing here
// requires wins plus losses to equal games_count.
struct AggregateStats {
  std::int64_t games_count = 0;
  std::int64_t wins = 0;
  std::int64_t losses = 0;
  double avg_kda = 0;
  double avg_cs_per_min = 0;
  double avg_vision_score = 0;
  std::vector<ChampionAggregate> top_champions;

  bool operator==(const AggregateStats&) const = default;
};

// The top record: identity text, numeric account fields, an optional last crawl time, and the
// nested lists and aggregate; equality compares the nested vectors element by element.
struct PlayerProfile {
  std::string puuid;
  std::string game_name;
  std::string tag_line;
  std::string region;
  std::int64_t summoner_level = 0;
  std::int64_t profile_icon_id = 0;
  std::optional<std::int64_t> last_crawled_at;
  std::vector<RankEntry> ranks;
  std::vector<MasteryEntry> top_masteries;
  AggregateStats aggregate;
  std::int64_t mastery_score = 0;
  std::int64_t champions_played = 0;

  bool operator==(const PlayerProfile&) const = default;
};

// A season runs from start_at to an optional end_at; is_current is a separate flag and is not
// derived from the times.
struct Season {
  std::string code;
  std::string label;
  std::int64_t start_at = 0;
  std::optional<std::int64_t> end_at;
  bool is_current = false;

  bool operator==(const Season&) const = default;
};

// Unlike in PlayerProfile, last_crawled_at here is a plain integer and is required in the JSON
// mapping.
struct RecentTarget {
  std::string puuid;
  std::string game_name;
  std::string tag_line;
  std::int64_t last_crawled_at = 0;
  std::string tier_label;
  std::int64_t games_indexed = 0;

  bool operator==(const RecentTarget&) const = default;
};

// Whole documents: the reply bodies the back-end client reads and the texts the commands
// return. Defined out of line so the record tables are instantiated once.
Result<PlayerProfile, json::Error> read_player_profile(std::string_view body);
std::string write_player_profile(const PlayerProfile& value);
Result<std::vector<Season>, json::Error> read_season_list(std::string_view body);
std::string write_season_list(const std::vector<Season>& value);
Result<std::vector<RecentTarget>, json::Error> read_recent_target_list(std::string_view body);
std::string write_recent_target_list(const std::vector<RecentTarget>& value);

}  // namespace pelorin::api

namespace pelorin {

// division goes through json::optional because its member is std::optional; the other six keys are
// required.
template <>
struct json::Record<api::RankEntry> {
  using T = api::RankEntry;
  static constexpr std::string_view name = "RankEntry";
  static constexpr auto fields = std::make_tuple(
      json::required("queueType", &T::queue_type), json::required("tier", &T::tier),
      json::optional("division", &T::division), json::required("leaguePoints", &T::league_points),
      json::required("wins", &T::wins), json::required("losses", &T::losses),
      json::required("hotStreak", &T::hot_streak));
};

template <>
struct json::Record<api::MasteryEntry> {
  using T = api::MasteryEntry;
  static constexpr std::string_view name = "MasteryEntry";
  static constexpr auto fields =
      std::make_tuple(json::required("championId", &T::champion_id),
                      json::required("championLevel", &T::champion_level),
                      json::required("championPoints", &T::champion_points),
                      json::optional("lastPlayTime", &T::last_play_time));
};

template <>
struct json::Record<api::ChampionAggregate> {
  using T = api::ChampionAggregate;
  static constexpr std::string_view name = "ChampionAggregate";
  static constexpr auto fields = std::make_tuple(
      json::required("championId", &T::champion_id),
      json::required("championName", &T::champion_name), json::required("games", &T::games),
      json::required("wins", &T::wins), json::required("kills", &T::kills),
      json::required("deaths", &T::deaths), json::required("assists", &T::assists));
};

// topChampions maps a vector of ChampionAggregate, so each array element is described by the
// ChampionAggregate record above.
template <>
struct json::Record<api::AggregateStats> {
  using T = api::AggregateStats;
  static constexpr std::string_view name = "AggregateStats";
  static constexpr auto fields = std::make_tuple(
      json::required("gamesCount", &T::games_count), json::required("wins", &T::wins),
      json::required("losses", &T::losses), json::required("avgKda", &T::avg_kda),
      json::required("avgCsPerMin", &T::avg_cs_per_min),
      json::required("avgVisionScore", &T::avg_vision_score),
      json::required("topChampions", &T::top_champions));
};

// Eleven required keys and one optional key (lastCrawledAt); ranks and topMasteries are arrays of
// the records above, and aggregate is a single AggregateStats object.
template <>
struct json::Record<api::PlayerProfile> {
  using T = api::PlayerProfile;
  static constexpr std::string_view name = "PlayerProfile";
  static constexpr auto fields = std::make_tuple(
      json::required("puuid", &T::puuid), json::required("gameName", &T::game_name),
      json::required("tagLine", &T::tag_line), json::required("region", &T::region),
      json::required("summonerLevel", &T::summoner_level),
      json::required("profileIconId", &T::profile_icon_id),
      json::optional("lastCrawledAt", &T::last_crawled_at), json::required("ranks", &T::ranks),
      json::required("topMasteries", &T::top_masteries), json::required("aggregate", &T::aggregate),
      json::required("masteryScore", &T::mastery_score),
      json::required("championsPlayed", &T::champions_played));
};

// endAt is optional to match its std::optional member; startAt and isCurrent are required.
template <>
struct json::Record<api::Season> {
  using T = api::Season;
  static constexpr std::string_view name = "Season";
  static constexpr auto fields =
      std::make_tuple(json::required("code", &T::code), json::required("label", &T::label),
                      json::required("startAt", &T::start_at), json::optional("endAt", &T::end_at),
                      json::required("isCurrent", &T::is_current));
};

template <>
struct json::Record<api::RecentTarget> {
  using T = api::RecentTarget;
  static constexpr std::string_view name = "RecentTarget";
  // Every key is required here, lastCrawledAt included, in contrast to the profile's table.
  static constexpr auto fields = std::make_tuple(
      json::required("puuid", &T::puuid), json::required("gameName", &T::game_name),
      json::required("tagLine", &T::tag_line), json::required("lastCrawledAt", &T::last_crawled_at),
      json::required("tierLabel", &T::tier_label),
      json::required("gamesIndexed", &T::games_indexed));
};

}  // namespace pelorin
