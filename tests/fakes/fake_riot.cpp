/*
 * Serves a loopback imitation of Riot's HTTP API for tests. Every GET reaches State::handle, which
 * splits the first path segment off as the routing value, counts the arrival against two rate
 * windows, then applies the first matching script or checks X-Riot-Token before answer maps the
 * path onto the FakeWorld's data. Scripts, windows, recorded requests and stall counters share one
 * mutex, and stalled handlers wait on a condition variable that stop() and end_stalls() wake. The
 * constructor binds, raises the listen backlog and runs the server loop on its own thread, which
 * the destructor stops and joins.
 */
#include "fakes/fake_riot.hpp"

#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "http/text.hpp"
#include "support/json_faults.hpp"

namespace pelorin::test {
namespace {

// Keeps the samples' key order, as Riot writes it.
using json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

// Expects a leading slash and skips it; each segment is percent-decoded, and empty ones are kept:
// "/a/b%20c" gives ["a", "b c"], and "/a/" gives ["a", ""] because the loop runs once more when
// start reaches the end.
std::vector<std::string> split_path(std::string_view path) {
  std::vector<std::string> segments;
  std::size_t start = 1;
  while (start <= path.size()) {
    const auto end = std::min(path.find('/', start), path.size());
    segments.push_back(http::percent_decode(path.substr(start, end - start)));
    start = end + 1;
  }
  return segments;
}

// Lengths must match, and bytes are compared after std::tolower, so under the default C locale
// only ASCII letters fold: "ab cd" matches "Ab Cd".
bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// Writes {"status":{"message":...,"status_code":...}}, the error shape every non-success answer
// here uses.
std::string error_body(std::uint16_t status, std::string_view message) {
  return json{{"status", {{"message", message}, {"status_code", status}}}}.dump();
}

// A sliding window: at most max arrivals within length; older arrivals fall out as time passes.
struct Window {
  std::size_t max;
  Clock::duration length;
  std::deque<Clock::time_point> arrivals;

  // Counts this arrival; answers the seconds until a place frees when the window was already full.
  std::optional<std::uint64_t> arrive(Clock::time_point now) {
    while (!arrivals.empty() && now - arrivals.front() >= length) arrivals.pop_front();
    // Example with max 20 and 1 s: a 21st arrival 0.3 s after the oldest gets 0.7 s left, rounded
    // up to 1; the floor of 1 keeps Retry-After from ever being 0.
    std::optional<std::uint64_t> retry;
    if (arrivals.size() >= max) {
      const auto left = arrivals.front() + length - now;
      retry = std::max<std::uint64_t>(1, std::chrono::ceil<std::chrono::seconds>(left).count());
    }
    // Refused arrivals are recorded too, so a client that keeps retrying keeps the window full.
    arrivals.push_back(now);
    return retry;
  }
};

// DuplicateKey rewrites the finished body; Truncated announces the full length but sends only its
// first half, e.g. 500 of 1000 bytes, and Other faults leave the response untouched.
void apply_body_fault(RiotBodyFault fault, httplib::Response& response) {
  if (fault == RiotBodyFault::DuplicateKey) {
    response.body = with_duplicate_key(response.body);
  } else if (fault == RiotBodyFault::Truncated) {
    auto body = std::move(response.body);
    response.body.clear();
    const auto length = body.size();
    response.set_content_provider(length, "application/json",
                                  [half = body.substr(0, length / 2)](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    // Once the first half is out, the provider fails and the server drops the connection.
                                    return offset == 0 && sink.write(half.data(), half.size());
                                  });
  }
}

// Closes the server's end of the connection whose client port is `client_port`, before any reply:
// the client sees the connection end with nothing received.
void drop_connection(std::uint16_t server_port, int client_port) {
  // Scans this process's own descriptors (Linux /proc) for the accepted socket of that connection;
  // shutdown rather than close leaves the descriptor to the server thread that owns it.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    int fd = -1;
    const auto name = entry.path().filename().string();
    if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc{}) continue;
    sockaddr_in local{}, peer{};
    socklen_t local_size = sizeof local, peer_size = sizeof peer;
    // Non-sockets fail getsockname, other families are skipped, and the listening socket fails
    // getpeername, so only connected IPv4 sockets are compared.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_size) != 0 || local.sin_family != AF_INET ||
        ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_size) != 0) {
      continue;
    }
    if (ntohs(local.sin_port) == server_port && ntohs(peer.sin_port) == client_port) ::shutdown(fd, SHUT_RDWR);
  }
}

// A scripted answer: times counts down per use, a negative count never runs out, and at 0 the
// script stays in the list but matches nothing.
struct Script {
  RiotReply reply;
  std::string path_prefix;
  int times;
  std::size_t from = 0;       // the number of the first request it may answer
  bool reused_only = false;   // only a request on a connection used before
};

}  // namespace

// Held behind a unique_ptr so its address stays fixed: the request handler and the server thread
// capture a reference to it.
struct FakeRiot::State {
  FakeRiotOptions options;
  httplib::Server server;
  std::thread thread;
  std::uint16_t port = 0;

  // Built in the constructor from options.world after the options are moved in.
  std::optional<FakeWorld> world;

  // Guards every field below it; the options, world and port are written only during construction.
  mutable std::mutex mutex;
  std::condition_variable stopping_changed;
  bool stopping = false;
  // Used as a generation number: a stall ends when the value differs from the one read as it
  // began, so each end_stalls() call releases only the stalls already waiting.
  std::uint64_t stalls_ended = 0;  // how often end_stalls() was called
  // Twenty requests a second and a hundred per two minutes, consulted only when
  // options.enforce_windows is set.
  Window short_window{20, std::chrono::seconds(1), {}};
  Window long_window{100, std::chrono::seconds(120), {}};
  std::vector<Script> scripts;
  std::vector<SeenRequest> seen;
  // How many handlers are inside a scripted stall right now.
  std::size_t stalling = 0;
  // Requests are numbered from 1 in the order they take the lock; Script::from is compared with
  // this number.
  std::size_t received = 0;
  std::set<int> client_ports;  // of the connections seen, to tell a reused one

  void handle(const httplib::Request& request, httplib::Response& response);
  void answer(const std::vector<std::string>& segments, const std::string& routing,
              const httplib::Request& request, httplib::Response& response) const;
};

// The clock in the options, when given, lets tests control the arrival times the windows see.
void FakeRiot::State::handle(const httplib::Request& request, httplib::Response& response) {
  const auto now = options.clock != nullptr ? options.clock->now() : Clock::now();
  SeenRequest seen_request;
  seen_request.arrival = now;
  const auto& target = request.target;
  // "/europe/riot/account/v1/x?y=1" gives routing "europe" and target "/riot/account/v1/x?y=1";
  // the query is then cut off for matching and routing.
  const auto routing_end = std::min(target.find('/', 1), target.size());
  seen_request.routing = target.substr(1, routing_end - 1);
  seen_request.target = target.substr(routing_end);
  if (request.has_header("X-Riot-Token")) seen_request.token = request.get_header_value("X-Riot-Token");
  const auto path = seen_request.target.substr(0, seen_request.target.find('?'));

  std::optional<RiotReply> scripted;
  std::optional<std::uint64_t> over_limit;
  {
    std::lock_guard lock(mutex);
    // Numbering, reuse detection, window counting and script consumption all happen under one
    // lock, so concurrent requests see a single consistent order.
    const auto number = ++received;
    const bool reused = !client_ports.insert(request.remote_port).second;
    // Both windows record the arrival even when only one is full; the answer waits the longer of
    // the two retries.
    if (options.enforce_windows) {
      const auto short_retry = short_window.arrive(now);
      const auto long_retry = long_window.arrive(now);
      if (short_retry || long_retry) over_limit = std::max(short_retry.value_or(0), long_retry.value_or(0));
    }
    // A request refused by the windows consumes no script.
    if (!over_limit) {
      // Scripts are tried in insertion order and the first match wins, so an earlier script with
      // times left hides later ones on the same prefix.
      for (auto& script : scripts) {
        if (script.times != 0 && number >= script.from && (reused || !script.reused_only) &&
            path.starts_with(script.path_prefix)) {
          if (script.times > 0) --script.times;
          scripted = script.reply;
          break;
        }
      }
    }
  }

  // The rate limit is checked before the token, so a request without a token can still get 429.
  if (over_limit) {
    response.status = 429;
    response.set_header("Retry-After", std::to_string(*over_limit));
    response.set_content(error_body(429, "Rate limit exceeded"), "application/json");
    seen_request.over_limit = true;
  } else if (scripted && scripted->drop_connection) {
    drop_connection(port, request.remote_port);
    seen_request.dropped = true;
  } else if (scripted) {
    // The lock is released while waiting; the stall ends at its timeout, at stop(), or at an
    // end_stalls() call made after it began, and then the scripted reply goes on as usual.
    if (scripted->stall.count() > 0) {
      std::unique_lock lock(mutex);
      ++stalling;
      const auto ended = stalls_ended;
      stopping_changed.wait_for(lock, scripted->stall, [&] { return stopping || stalls_ended != ended; });
      --stalling;
    }
    response.status = scripted->status;
    if (scripted->retry_after) response.set_header("Retry-After", *scripted->retry_after);
    for (const auto& [name, value] : scripted->headers) response.set_header(name, value);
    // An explicit body wins; otherwise a 2xx status gets the normal answer with the status forced
    // back and the body fault applied, and any other status gets a generic error body.
    if (scripted->body) {
      response.set_content(*scripted->body, "application/json");
    } else if (scripted->status >= 200 && scripted->status < 300) {
      // Scripted replies skip the token check, and answer may set 404, which the next line
      // overwrites.
      answer(split_path(path), seen_request.routing, request, response);
      response.status = scripted->status;
      apply_body_fault(scripted->body_fault, response);
    } else {
      response.set_content(error_body(scripted->status, "scripted"), "application/json");
    }
  } else if (!seen_request.token) {
    // A missing token gives 401 and a wrong one 403, both before any routing.
    response.status = 401;
    response.set_content(error_body(401, "Unauthorized"), "application/json");
  } else if (*seen_request.token != options.api_key) {
    response.status = 403;
    response.set_content(error_body(403, "Forbidden"), "application/json");
  } else {
    answer(split_path(path), seen_request.routing, request, response);
  }

  // Recorded only once the reply is built, so a stalled request is missing from requests() until
  // its stall ends.
  seen_request.status = static_cast<std::uint16_t>(response.status);
  std::lock_guard lock(mutex);
  seen.push_back(std::move(seen_request));
}

// Routes on the routing value and the exact segment count; each branch writes its response and
// returns, and anything unmatched falls through to 404. Only "europe" serves regional paths and
// only "euw1" serves platform paths.
void FakeRiot::State::answer(const std::vector<std::string>& s, const std::string& routing,
                             const httplib::Request& request, httplib::Response& response) const {
  auto reply = [&](const json& body) {
    response.status = 200;
    response.set_content(body.dump(), "application/json;charset=utf-8");
  };
  auto not_found = [&] {
    response.status = 404;
    response.set_content(error_body(404, "Data not found"), "application/json");
  };
  auto bad_request = [&](std::string_view message) {
    response.status = 400;
    response.set_content(error_body(400, message), "application/json");
  };
  auto is = [&](std::initializer_list<std::string_view> prefix, std::size_t size) {
    return s.size() == size && std::equal(prefix.begin(), prefix.end(), s.begin());
  };
  const bool regional = routing == "europe";
  const bool platform = routing == "euw1";
  const auto& players = world->players();
  auto account = [&](const FakePlayer& player) { reply(world->account(player)); };

  // Game name and tag line are s[5] and s[6]; the first player matching both, ignoring ASCII case,
  // is answered.
  if (regional && is({"riot", "account", "v1", "accounts", "by-riot-id"}, 7)) {
    for (const auto& player : players) {
      if (same_ignoring_ascii_case(player.game_name, s[5]) && same_ignoring_ascii_case(player.tag_line, s[6])) {
        return account(player);
      }
    }
    return not_found();
  }
  if (regional && is({"riot", "account", "v1", "accounts", "by-puuid"}, 6)) {
    if (const auto* player = world->player_by_puuid(s[5])) return account(*player);
    return not_found();
  }
  if (platform && is({"lol", "summoner", "v4", "summoners", "by-puuid"}, 6)) {
    const auto* player = world->player_by_puuid(s[5]);
    if (!player) return not_found();
    return reply(world->summoner(*player));
  }
  // An unknown puuid gets an empty list rather than 404.
  if (regional && is({"lol", "match", "v5", "matches", "by-puuid"}, 7) && s[6] == "ids") {
    const auto* player = world->player_by_puuid(s[5]);
    if (!player) return reply(json::array());
    // An absent parameter takes the fallback; one that is empty, out of range or not wholly an
    // integer ("10x") yields nullopt, which becomes 400.
    auto number = [&](const char* key, std::int64_t fallback) -> std::optional<std::int64_t> {
      if (!request.has_param(key)) return fallback;
      try {
        std::size_t used = 0;
        const auto text = request.get_param_value(key);
        const auto value = std::stoll(text, &used);
        if (used == text.size()) return value;
      } catch (const std::exception&) {
      }
      return std::nullopt;
    };
    const auto start = number("start", 0);
    const auto count = number("count", 20);
    const auto queue = number("queue", -1);
    const auto start_time = number("startTime", INT64_MIN);
    const auto end_time = number("endTime", INT64_MAX);
    if (!start || !count || !queue || !start_time || !end_time || *start < 0 || *count < 0 || *count > 100) {
      return bad_request("Bad request - invalid query");
    }
    json ids = json::array();
    std::int64_t index = 0;
    // Filters by queue (only when it is 0 or more) and by start time in whole seconds, both bounds
    // inclusive, then pages over the filtered matches only: with filtered ids a, b, c, d, start 2
    // and count 1 answer ["c"].
    for (const auto& id : player->match_ids) {
      const auto& match = world->matches().at(id);
      const auto start_secs = match.start_ms / 1000;
      if ((*queue >= 0 && match.queue != *queue) || start_secs < *start_time || start_secs > *end_time) continue;
      if (index++ >= *start && static_cast<std::int64_t>(ids.size()) < *count) ids.push_back(id);
    }
    return reply(ids);
  }
  // Answers both /matches/{id} and /matches/{id}/timeline; an unknown id is 404 for either.
  if (regional && (is({"lol", "match", "v5", "matches"}, 5) || (is({"lol", "match", "v5", "matches"}, 6) && s[5] == "timeline"))) {
    const auto found = world->matches().find(s[4]);
    if (found == world->matches().end()) return not_found();
    const auto& match = found->second;
    if (s.size() == 5) return reply(world->match(match));
    // When a timeline sample is set, it is served for every match, whether or not the world holds
    // a timeline for it.
    if (options.timeline_sample) return reply(world->foreign_timeline(match, *options.timeline_sample));
    const auto timeline = world->timeline(match);
    return timeline ? reply(*timeline) : not_found();
  }
  if (platform && is({"lol", "spectator", "v5", "active-games", "by-summoner"}, 6)) {
    const auto* player = world->player_by_puuid(s[5]);
    // A player not marked in_game gets 404, as an unknown puuid does.
    if (!player || !player->in_game) return not_found();
    json body = world->active_game(*player);
    // Overrides the world's start time so tests can fix how long the live game has run.
    if (options.live_start_ms) body["gameStartTime"] = *options.live_start_ms;
    return reply(body);
  }
  not_found();
}

FakeRiot::FakeRiot(FakeRiotOptions options) : state_(std::make_unique<State>()) {
  auto& state = *state_;
  state.options = std::move(options);
  // Writing the reply of a dropped connection must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  // Must follow the move of the options, since the world is built from options.world.
  state.world.emplace(state.options.world);
  // A thread per open connection: with fewer, a kept-alive connection would wait in the queue and
  // its request be counted late, hiding bursts that Riot would see.
  state.server.new_task_queue = [] { return new httplib::ThreadPool(64); };
  // Lets one kept-alive connection carry up to 1000 requests before the server closes it.
  state.server.set_keep_alive_max_count(1000);
  // Without it a reply written in pieces waits for the client's delayed ACK, about 40 ms a request.
  state.server.set_tcp_nodelay(true);
  int listener = -1;
  // Records the socket the server binds so its listen backlog can be raised after the bind.
  state.server.set_socket_options([&listener](int socket) {
    httplib::default_socket_options(socket);
    listener = socket;
  });
  // Every path under every routing value goes through one handler, which counts arrivals first.
  state.server.Get(R"(/.*)", [&state](const httplib::Request& request, httplib::Response& response) {
    // One handler for all paths: counting, scripting and authorisation all run before routing.
    state.handle(request, response);
  });
  // Port 0 binds any free port; a chosen port that cannot be bound gives -1, which throws.
  const int port = state.options.port == 0 ? state.server.bind_to_any_port("127.0.0.1")
                                           : (state.server.bind_to_port("127.0.0.1", state.options.port)
                                                  ? state.options.port
                                                  : -1);
  if (port <= 0) throw std::runtime_error("fake Riot: cannot listen on 127.0.0.1");
  // The library listens with a backlog of 5: connections beyond it wait for a SYN retry, a second
  // later, which would count a burst's requests in the next second. Linux lets us raise it.
  ::listen(listener, 256);
  state.port = static_cast<std::uint16_t>(port);
  // The accept loop runs on its own thread until stop(); the destructor joins it.
  state.thread = std::thread([&state] { state.server.listen_after_bind(); });
  // Bound and listening already; waiting for the loop to run keeps an early stop() from being lost.
  while (!state.server.is_running()) std::this_thread::yield();
}

// Stopping first wakes every stall, so the join cannot wait for a stall's full timeout.
FakeRiot::~FakeRiot() {
  stop();
  if (state_->thread.joinable()) state_->thread.join();
}

// The flag is set under the lock before notifying, so a stall that is just starting sees it rather
// than missing the wake-up.
void FakeRiot::stop() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  state_->stopping_changed.notify_all();
  state_->server.stop();
}

void FakeRiot::end_stalls() {
  {
    std::lock_guard lock(state_->mutex);
    ++state_->stalls_ended;
  }
  state_->stopping_changed.notify_all();
}

std::uint16_t FakeRiot::port() const { return state_->port; }

// The URL ends in a literal "{routing}" placeholder that the caller replaces with "europe" or
// "euw1".
std::string FakeRiot::base_url() const { return "http://127.0.0.1:" + std::to_string(state_->port) + "/{routing}"; }

const std::string& FakeRiot::api_key() const { return state_->options.api_key; }

const std::vector<FakePlayer>& FakeRiot::players() const { return state_->world->players(); }

// A plain script may answer any request number, on a new connection or a reused one.
void FakeRiot::script(RiotReply reply, std::string path_prefix, int times) {
  std::lock_guard lock(state_->mutex);
  state_->scripts.push_back({std::move(reply), std::move(path_prefix), times});
}

// Drops only requests numbered first or later that arrive on a client port already seen.
void FakeRiot::drop_on_reused_connections(std::size_t first, std::string path_prefix, int times) {
  std::lock_guard lock(state_->mutex);
  state_->scripts.push_back({RiotReply::dropped(), std::move(path_prefix), times, first, true});
}

// Returns a copy, so callers can read it while the server keeps recording.
std::vector<SeenRequest> FakeRiot::requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->seen;
}

std::size_t FakeRiot::stalling() const {
  std::lock_guard lock(state_->mutex);
  return state_->stalling;
}

// Counts only the 429s the windows produced; scripted 429 replies are not marked over_limit.
std::size_t FakeRiot::over_limit_count() const {
  std::lock_guard lock(state_->mutex);
  return static_cast<std::size_t>(
      std::count_if(state_->seen.begin(), state_->seen.end(), [](const auto& r) { return r.over_limit; }));
}

}  // namespace pelorin::test
