/*
 * An in-process HTTP server on the loopback interface that stands in for the back-end in tests. It
 * starts from the profiles and match uploads of a FakeWorld, answers GET reads from statistics
 * derived from them, and applies authorized POST writes to them. Each request is first recorded,
 * then checked against queued fault scripts, which can stall it until release(), replace its reply
 * or corrupt it, before route() handles it. State keeps the shared data under one mutex and
 * recounts the derived statistics under a second one only after a write has moved `version`. The
 * constructor binds and starts the accept loop on its own thread, and the destructor wakes stalled
 * requests before stopping and joining it.
 */
#include "fakes/fake_backend.hpp"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <thread>

#include "fakes/backend_data.hpp"
#include "http/text.hpp"
#include "support/json_faults.hpp"

namespace pelorin::test {
namespace {

using nlohmann::json;

// An empty body makes dispatch set no content at all, as the 204 reply of a player-identity write
// does.
struct Reply {
  int status = 200;
  std::string body;
};

Reply answer(const json& value, int status = 200) { return {status, value.dump()}; }
Reply error_reply(int status, std::string_view text) { return answer(json{{"error", text}}, status); }

// Empty parts are kept: "/v1/seasons" gives "", "v1", "seasons", "a//b" gives "a", "", "b", and
// empty text gives one empty part.
std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const auto end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Both the name and the value are percent-decoded. A pair without '=' maps to an empty value, and
// a repeated name keeps its last value: "limit=5&x&limit=2" gives {limit: "2", x: ""}.
std::map<std::string, std::string> parse_query(std::string_view query) {
  std::map<std::string, std::string> values;
  if (query.empty()) return values;
  for (const auto& pair : split(query, '&')) {
    const auto equals = pair.find('=');
    values[http::percent_decode(pair.substr(0, equals))] = equals == std::string::npos ? "" : http::percent_decode(pair.substr(equals + 1));
  }
  return values;
}

// An absent name, empty text, any non-digit, trailing characters or overflow all give nullopt:
// "12" gives 12, "-3" gives -3, "12a" gives nullopt.
std::optional<std::int64_t> integer(const std::map<std::string, std::string>& query, const std::string& name) {
  const auto found = query.find(name);
  if (found == query.end()) return std::nullopt;
  std::int64_t value = 0;
  const auto& text = found->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The list is taken by value, so the caller's json stays whole. A negative limit keeps every
// entry, limit 2 on five entries keeps the first two, and a limit past the size keeps all of them.
json first(json list, std::int64_t limit) {
  if (limit >= 0 && static_cast<std::size_t>(limit) < list.size()) list.erase(list.begin() + limit, list.end());
  return list;
}

// Lengths must match before any bytes are compared, and each byte goes through unsigned char so
// that bytes above 127 are valid input to tolower.
bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

struct FakeBackend::State {
  // A queued fault that takes requests with exactly this method and a path starting with this
  // prefix. `times` counts the requests it still takes, and a value of zero or less never runs
  // out.
  struct Script {
    BackendFault fault;
    std::string method;
    std::string path_prefix;
    int times;
  };
  FakeBackendOptions options;
  httplib::Server server;
  std::thread thread;
  std::uint16_t port = 0;

  // Guards everything below but the derived data. Held only briefly: the statistics are counted
  // outside it, so that a crawl's uploads never wait for a read's counting.
  mutable std::mutex mutex;
  std::condition_variable released_signal;
  // A stalled request waits for this to differ from the value it saw when it stalled, so a release
  // frees only the requests stalled before it.
  std::uint64_t release_generation = 0;
  // Once set, it frees every stalled request, including any that stall afterwards.
  bool stopping = false;
  json profiles;                       // puuid -> what it was told of the player
  std::map<std::string, json> uploads;  // match id -> upload
  std::uint64_t version = 0;            // counts the changes of the two
  // In order of each player's first sync, each puuid once.
  std::vector<std::string> uploaded_players;
  std::vector<std::string> uploaded_match_ids;
  std::deque<Script> scripts;
  std::vector<RecordedRequest> requests;

  // The statistics counted from profiles and uploads as they stood at `derived_version`, counted
  // again by the first read after a change. Reads count one at a time: the others wait for its result.
  std::mutex derive_mutex;
  std::shared_ptr<const json> derived;
  std::uint64_t derived_version = 0;

  // With crawled_players = n, players from index n on lose their profile and their uploads, so
  // only the first n look crawled; an n past the player count removes none. The first count is
  // stored at version 0, which matches derived_version.
  explicit State(FakeBackendOptions chosen) : options(std::move(chosen)) {
    const FakeWorld world(options.world);
    profiles = world_profiles(world);
    uploads = world_uploads(world);
    if (options.crawled_players) {
      const auto& all = world.players();
      for (auto player = all.begin() + static_cast<std::ptrdiff_t>(std::min(*options.crawled_players, all.size()));
           player != all.end(); ++player) {
        profiles.erase(player->puuid);
        for (const auto& id : player->match_ids) uploads.erase(id);
      }
    }
    derived = std::make_shared<const json>(count(profiles, uploads));
  }

  // With generated_history set, the history replaced is that of the first player by key order,
  // since json objects keep their keys sorted.
  json count(const json& known, const std::map<std::string, json>& held) const {
    auto data = derive_backend(known, held);
    if (options.generated_history > 0) generate_history(data["players"].begin().value()["matchHistory"]);
    return data;
  }

  // The statistics of what the fake holds now, as the back-end counts them after a write.
  std::shared_ptr<const json> data() {
    // Taking derive_mutex first makes the reads count one at a time. The snapshot is copied under
    // `mutex` but counted without it, so writes go on meanwhile. A write that lands during the
    // count leaves derived_version behind `version`, so the next read counts again. Readers hold a
    // shared_ptr, so a result they still use stays valid while a later count replaces it.
    std::lock_guard derive_lock(derive_mutex);
    json known;
    std::map<std::string, json> held;
    std::uint64_t now = 0;
    {
      std::lock_guard lock(mutex);
      if (derived_version == version) return derived;
      known = profiles;
      held = uploads;
      now = version;
    }
    derived = std::make_shared<const json>(count(known, held));
    derived_version = now;
    return derived;
  }

  // Throws the error counting would throw once this upload were held: the statistics read fields
  // of the participants the fake holds a profile of, and the match detail reads every participant.
  void check_countable_upload(const std::string& id, const json& upload) const {
    // Only this upload is counted, with the profiles of its participants. Called with `mutex` held
    // from route_write, so anything it throws reaches route() as a 400 before the upload is
    // stored.
    json known = json::object();
    for (const auto& participant : upload.at("participants")) {
      const auto puuid = participant.at("puuid").get<std::string>();
      if (profiles.contains(puuid)) known[puuid] = profiles.at(puuid);
    }
    (void)derive_backend(known, {{id, upload}});
  }
  // The same for a player's new profile, over the games held of it.
  void check_countable_player(const std::string& puuid, const json& profile) const {
    // A match where the puuid appears twice is emplaced once, since emplace keeps the first entry
    // for an id.
    std::map<std::string, json> games;
    for (const auto& [id, upload] : uploads) {
      for (const auto& participant : upload.at("participants")) {
        if (participant.at("puuid") == puuid) games.emplace(id, upload);
      }
    }
    (void)derive_backend(json{{puuid, profile}}, games);
  }

  void generate_history(json& history) const {
    // The first entry is the template for every generated game; an empty history makes at(0)
    // throw.
    const json model = history.at(0);
    const auto newest = model.at("gameCreation").get<std::int64_t>();
    static constexpr const char* kChampions[] = {"Ahri", "Lux", "Orianna", "Syndra", "Viktor", "Annie", "Zed", "Yasuo"};
    static constexpr const char* kPositions[] = {"MIDDLE", "TOP", "JUNGLE", "BOTTOM", "UTILITY"};
    history = json::array();
    // Games go newest first, two hours apart. For i = 3: matchId "EUW1_7999999997", gameCreation
    // newest − 21,600,000, queueId 440, "Syndra" with championId 103, "BOTTOM", a win (3 % 3 is
    // 0), 3 kills, 3 deaths, 3 assists.
    for (std::size_t i = 0; i < options.generated_history; ++i) {
      json game = model;
      const auto n = static_cast<std::int64_t>(i);
      game["matchId"] = "EUW1_" + std::to_string(8'000'000'000 - n);
      game["gameCreation"] = newest - n * 2 * 3'600'000;
      game["queueId"] = i % 4 == 3 ? 440 : 420;
      game["championName"] = kChampions[i % 8];
      game["championId"] = 100 + static_cast<int>(i % 8);
      game["position"] = kPositions[i % 5];
      game["win"] = i % 3 != 2;
      game["kills"] = i % 11;
      game["deaths"] = i % 5;
      game["assists"] = i % 13;
      history.push_back(std::move(game));
    }
  }

  // Whether a script takes this request, and with which fault.
  bool take_script(const RecordedRequest& request, BackendFault& fault) {
    // The first matching script in queue order wins, so an earlier script shadows later ones for
    // the same requests. The caller holds `mutex`.
    for (auto it = scripts.begin(); it != scripts.end(); ++it) {
      if (it->method != request.method || !request.path.starts_with(it->path_prefix)) continue;
      fault = it->fault;
      // Erasing returns at once, so the invalidated iterator is never advanced.
      if (it->times > 0 && --it->times == 0) scripts.erase(it);
      return true;
    }
    return false;
  }

  Reply route(const RecordedRequest& request);
  Reply route_write(const std::string& path, const json& body);
};

namespace {

const json* player_by_riot_id(const json& players, std::string_view riot_id) {
  // The split is at the last '#': "A#B#C" gives name "A#B" and tag "C". Text without '#' matches
  // nobody, and among case-insensitive duplicates the first by puuid order wins.
  const auto hash = riot_id.rfind('#');
  if (hash == std::string_view::npos) return nullptr;
  for (const auto& [puuid, player] : players.items()) {
    const auto& profile = player.at("profile");
    if (same_ignoring_ascii_case(profile.at("gameName").get<std::string>(), riot_id.substr(0, hash)) &&
        same_ignoring_ascii_case(profile.at("tagLine").get<std::string>(), riot_id.substr(hash + 1))) {
      return &player;
    }
  }
  return nullptr;
}

Reply route_player(const json& players, const std::string& puuid, const std::string& endpoint,
                   const std::map<std::string, std::string>& query) {
  // An unknown puuid gives 404 before the endpoint is looked at. An unknown endpoint, or a known
  // one missing its limit, other or minGames, falls through to the 400 at the end.
  if (!players.contains(puuid)) return error_reply(404, "player not found");
  const auto& player = players.at(puuid);
  const auto limit = integer(query, "limit");
  if (endpoint == "coplayers" && limit) return answer(first(player.at("coplayers"), *limit));
  if (endpoint == "match-history" && limit) return answer(first(player.at("matchHistory"), *limit));
  if (endpoint == "champion-stats" && limit) return answer(first(player.at("championStats"), *limit));
  if (endpoint == "role-stats") return answer(player.at("roleStats"));
  if (endpoint == "performance-stats") return answer(player.at("performanceStats"));
  if (endpoint == "activity-timeline") return answer(player.at("activityTimeline"));
  if (endpoint == "coplayer-matches" && query.contains("other")) {
    const auto& by_other = player.at("coplayerMatches");
    const auto other = query.at("other");
    // An `other` with no shared games gives an empty array, not 404.
    return answer(by_other.contains(other) ? by_other.at(other) : json::array());
  }
  const auto min_games = integer(query, "minGames");
  // Filtering comes before the limit: minGames 3 with limit 2 keeps the first two entries that
  // have at least three games together.
  if (endpoint == "synergies" && limit && min_games) {
    json kept = json::array();
    for (const auto& entry : player.at("synergies")) {
      if (entry.at("gamesWith").get<std::int64_t>() >= *min_games) kept.push_back(entry);
    }
    return answer(first(kept, *limit));
  }
  return error_reply(400, "bad request");
}

}  // namespace

Reply FakeBackend::State::route_write(const std::string& path, const json& body) {
  // Called with `mutex` held. Each accepted write bumps `version`, so the next read counts again.
  // A missing field throws json::exception, which route() turns into a 400.
  if (path == "/v1/sync/player") {
    const auto puuid = body.at("puuid").get<std::string>();
    // A new player starts with no ranks. A known one keeps its other fields, such as its ranks,
    // while the listed fields and the crawl time are overwritten.
    auto profile = profiles.contains(puuid) ? profiles.at(puuid) : json{{"ranks", json::array()}};
    for (const auto* key : {"puuid", "gameName", "tagLine", "region", "summonerLevel", "profileIconId"}) {
      profile[key] = body.at(key);
    }
    // A crawl uploads its player first: the player is crawled from then on.
    profile["lastCrawledAt"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch()).count();
    // The check comes before the store, so a profile that would break counting leaves the held
    // data unchanged.
    check_countable_player(puuid, profile);
    profiles[puuid] = std::move(profile);
    ++version;
    if (std::find(uploaded_players.begin(), uploaded_players.end(), puuid) == uploaded_players.end()) {
      uploaded_players.push_back(puuid);
    }
    return answer(json{{"ok", true}}, 201);
  }
  if (path == "/v1/sync/player-identity") {
    const auto puuid = body.at("puuid").get<std::string>();
    if (!profiles.contains(puuid)) return error_reply(404, "player not found");
    for (const auto* key : {"gameName", "tagLine", "region"}) profiles[puuid][key] = body.at(key);
    ++version;
    // No content, so dispatch sets no body.
    return {204, ""};
  }
  if (path == "/v1/sync/match") {
    const auto id = body.at("matchId").get<std::string>();
    // Kept only when every statistic can be counted with it: a field they read may be missing.
    check_countable_upload(id, body);
    // A re-upload of a held id replaces it, but uploaded_match_ids keeps the id's first position
    // only.
    uploads[id] = body;
    ++version;
    if (std::find(uploaded_match_ids.begin(), uploaded_match_ids.end(), id) == uploaded_match_ids.end()) {
      uploaded_match_ids.push_back(id);
    }
    return answer(json{{"ok", true}}, 201);
  }
  // The games of `from` become those of `to`, and `from` is forgotten.
  const auto reroute = [this](const std::string& from, const std::string& to) {
    std::int64_t rerouted = 0;
    for (auto& [id, upload] : uploads) {
      for (auto& participant : upload["participants"]) {
        if (participant["puuid"] == from) {
          participant["puuid"] = to;
          ++rerouted;
        }
      }
    }
    profiles.erase(from);
    return rerouted;
  };
  if (path == "/v1/admin/merge") {
    const auto from = body.at("fromPuuid").get<std::string>();
    const auto to = body.at("toPuuid").get<std::string>();
    if (!profiles.contains(from) || !profiles.contains(to)) return error_reply(404, "player not found");
    const auto rerouted = reroute(from, to);
    ++version;
    return answer(json{{"matchesRerouted", rerouted}});
  }
  if (path == "/v1/admin/consolidate-riot-id") {
    // `current` need not have a profile. Names and tags match without ASCII case, and `version`
    // moves even when no one is merged; mergedPuuids is a count, not a list.
    const auto current = body.at("currentPuuid").get<std::string>();
    const auto game_name = body.at("gameName").get<std::string>();
    const auto tag_line = body.at("tagLine").get<std::string>();
    std::vector<std::string> others;
    for (const auto& [puuid, profile] : profiles.items()) {
      if (puuid != current && same_ignoring_ascii_case(profile.at("gameName").get<std::string>(), game_name) &&
          same_ignoring_ascii_case(profile.at("tagLine").get<std::string>(), tag_line)) {
        others.push_back(puuid);
      }
    }
    std::int64_t rerouted = 0;
    for (const auto& other : others) rerouted += reroute(other, current);
    ++version;
    return answer(json{{"mergedPuuids", others.size()}, {"matchesRerouted", rerouted}});
  }
  return error_reply(404, "no such endpoint");
}

Reply FakeBackend::State::route(const RecordedRequest& request) {
  // Path segments are percent-decoded after splitting, so an encoded '/' inside a puuid stays
  // within one segment.
  const auto segments = split(request.path, '/');  // "", "v1", ...
  const auto query = parse_query(request.query);
  // The path must begin "/v1/" with something after it: "/v1" alone has two segments and gets 404.
  if (segments.size() < 3 || segments[0] != "" || segments[1] != "v1") return error_reply(404, "no such endpoint");
  std::vector<std::string> s;
  for (std::size_t i = 2; i < segments.size(); ++i) s.push_back(http::percent_decode(segments[i]));

  if (request.method == "GET") {
    // Counting happens before the path is matched, so any GET, even to an unknown path, may
    // trigger a recount.
    const auto counted = data();
    const auto& players = counted->at("players");
    const auto& matches = counted->at("matches");
    if (s == std::vector<std::string>{"seasons"}) return answer(counted->at("seasons"));
    if (s == std::vector<std::string>{"recent-targets"}) {
      const auto limit = integer(query, "limit");
      return limit ? answer(first(counted->at("recentTargets"), *limit)) : error_reply(400, "limit required");
    }
    if (s.size() == 2 && s[0] == "profile" && s[1] == "by-riot-id") {
      if (!query.contains("riotId")) return error_reply(400, "riotId required");
      const auto* player = player_by_riot_id(players, query.at("riotId"));
      return player ? answer(player->at("profile")) : error_reply(404, "player not found");
    }
    if (s.size() == 2 && s[0] == "profile") {
      return players.contains(s[1]) ? answer(players.at(s[1]).at("profile")) : error_reply(404, "player not found");
    }
    if (s.size() == 3 && s[0] == "players") return route_player(players, s[1], s[2], query);
    if (s.size() == 2 && s[0] == "matches") {
      return matches.contains(s[1]) ? answer(matches.at(s[1])) : error_reply(404, "match not found");
    }
    return error_reply(404, "no such endpoint");
  }
  if (request.method != "POST") return error_reply(405, "method not allowed");

  // Parsing does not throw. A bad body gets 400 before the path is looked at, so a POST to an
  // unknown path with a broken body gets 400 rather than 404.
  const auto body = json::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) return error_reply(400, "the body is not a JSON object");
  // This read needs no key. Ids that are not strings are skipped silently, and `mutex` guards
  // `uploads` while they are looked up.
  if (request.path == "/v1/matches/exists-batch") {
    if (!body.contains("matchIds") || !body.at("matchIds").is_array()) return error_reply(400, "matchIds required");
    json existing = json::array();
    std::lock_guard lock(mutex);
    for (const auto& id : body.at("matchIds")) {
      if (id.is_string() && uploads.contains(id.get<std::string>())) existing.push_back(id);
    }
    return answer(json{{"existing", existing}});
  }
  if (!request.path.starts_with("/v1/sync/") && !request.path.starts_with("/v1/admin/")) {
    return error_reply(404, "no such endpoint");
  }
  // The header must equal "Bearer " followed by the configured key exactly.
  if (request.header("Authorization") != "Bearer " + options.app_key) return error_reply(401, "unauthorized");
  try {
    // The lock spans route_write and its checks, so reads wait to copy their snapshot until the
    // write is done.
    std::lock_guard lock(mutex);
    return route_write(request.path, body);
  } catch (const json::exception&) {
    return error_reply(400, "the body lacks a field");
  }
}

FakeBackend::FakeBackend(FakeBackendOptions options) : state_(std::make_unique<State>(std::move(options))) {
  // A client that gives up closes its end; writing to it must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  auto& state = *state_;
  // Runs on the server's pool threads. It captures State by reference, which stays valid because
  // the destructor joins the server thread before state_ is freed.
  const auto dispatch = [&state](const httplib::Request& raw, httplib::Response& response) {
    RecordedRequest request{raw.method, raw.target, raw.target, {}, {}, raw.body, raw.remote_port};
    if (const auto mark = raw.target.find('?'); mark != std::string::npos) {
      request.path = raw.target.substr(0, mark);
      request.query = raw.target.substr(mark + 1);
    }
    for (const auto& [name, value] : raw.headers) request.headers.emplace_back(name, value);

    BackendFault fault{};
    bool scripted = false;
    {
      std::unique_lock lock(state.mutex);
      // Every request is recorded before any script is applied, stalled and faulted ones included.
      state.requests.push_back(request);
      scripted = state.take_script(request, fault);
      // The wait gives up `mutex` while blocked. Once woken, a stalled request takes none of the
      // fault branches below and is routed normally.
      if (scripted && fault == BackendFault::Stall) {
        const auto generation = state.release_generation;
        state.released_signal.wait(lock, [&] { return state.stopping || state.release_generation != generation; });
      }
    }
    Reply reply;
    if (scripted && fault == BackendFault::NotFound) {
      reply = error_reply(404, "not found");
    } else if (scripted && fault == BackendFault::ServerError) {
      // A 500 whose 700-byte body is not JSON.
      reply = {500, std::string(700, 'E')};
    } else if (scripted && fault == BackendFault::Malformed) {
      // A 200 whose JSON is cut off mid-string.
      reply = {200, R"({"puuid":"cut off)"};
    } else {
      reply = state.route(request);
      // The duplicate key is put into the real reply's body, whatever its status.
      if (scripted && fault == BackendFault::DuplicateKey) reply.body = with_duplicate_key(reply.body);
    }
    response.status = reply.status;
    // Pages of another origin may read the replies (the bridge benchmark fetches from the window).
    response.set_header("Access-Control-Allow-Origin", "*");
    if (!reply.body.empty()) response.set_content(reply.body, "application/json");
  };
  state.server.Get(".*", dispatch);
  state.server.Post(".*", dispatch);
  // Stalled requests each hold a thread until release(): with the library's few threads, requests
  // queued behind them would take their stall scripts only after the release and stall for good.
  state.server.new_task_queue = [] { return new httplib::ThreadPool(64); };

  // Port 0 takes any free port. A fixed port that fails to bind becomes -1, so the check below
  // throws.
  const int port = state.options.port == 0 ? state.server.bind_to_any_port("127.0.0.1")
                                           : (state.server.bind_to_port("127.0.0.1", state.options.port)
                                                  ? state.options.port
                                                  : -1);
  if (port <= 0) throw std::runtime_error("the fake back-end could not bind its loopback port");
  state.port = static_cast<std::uint16_t>(port);
  state.thread = std::thread([&state] { state.server.listen_after_bind(); });
  // stop() does nothing to a server whose accept loop has not started yet.
  while (!state.server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeBackend::~FakeBackend() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  state_->released_signal.notify_all();
  state_->server.stop();
  state_->thread.join();
}

std::uint16_t FakeBackend::port() const { return state_->port; }
std::string FakeBackend::base_url() const { return "http://127.0.0.1:" + std::to_string(state_->port); }
const std::string& FakeBackend::app_key() const { return state_->options.app_key; }

// The script goes to the end of the queue and is matched against requests as they arrive, so
// earlier scripts take precedence.
void FakeBackend::fail(BackendFault fault, std::string method, std::string path_prefix, int times) {
  std::lock_guard lock(state_->mutex);
  state_->scripts.push_back({fault, std::move(method), std::move(path_prefix), times});
}

// Frees only the requests stalled now; a request that stalls later waits for the next release.
void FakeBackend::release() {
  {
    std::lock_guard lock(state_->mutex);
    ++state_->release_generation;
  }
  state_->released_signal.notify_all();
}

// Returns a copy taken under the lock, so it stays stable while requests keep arriving.
std::vector<RecordedRequest> FakeBackend::requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests;
}

std::vector<std::string> FakeBackend::uploaded_players() const {
  std::lock_guard lock(state_->mutex);
  return state_->uploaded_players;
}

std::vector<std::string> FakeBackend::uploaded_matches() const {
  std::lock_guard lock(state_->mutex);
  return state_->uploaded_match_ids;
}

}  // namespace pelorin::test
