#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fakes/fake_world.hpp"
#include "runtime/clock.hpp"

namespace pelorin::test {

// What becomes of the normal body of a scripted 2xx reply.
enum class RiotBodyFault {
  None,
  Truncated,     // announced whole, cut off after its first half: the connection drops
  DuplicateKey,  // its first object key written twice
};

// A reply the fake gives instead of its normal answer.
struct RiotReply {
  std::uint16_t status = 200;
  std::optional<std::string> retry_after;  // the Retry-After header, when given
  std::optional<std::string> body;         // none: the normal body for a 2xx, an error body otherwise
  std::chrono::milliseconds stall{0};      // held back this long before the reply is written
  std::vector<std::pair<std::string, std::string>> headers{};  // further headers, e.g. Location
  RiotBodyFault body_fault = RiotBodyFault::None;
  // Counted, then no reply at all: the connection closes, as a kept-alive one that dies.
  bool drop_connection = false;

  static RiotReply too_many(std::optional<std::string> retry_after = std::nullopt) {
    return {429, std::move(retry_after), std::nullopt, {}};
  }
  static RiotReply status_only(std::uint16_t status) { return {status, std::nullopt, std::nullopt, {}}; }
  static RiotReply malformed_body() { return {200, std::nullopt, std::string(R"({"puuid": "trunc)"), {}}; }
  static RiotReply stalled(std::chrono::milliseconds length) { return {200, std::nullopt, std::nullopt, length}; }
  static RiotReply faulty_body(RiotBodyFault fault) { return {200, std::nullopt, std::nullopt, {}, {}, fault}; }
  static RiotReply dropped() { return {200, std::nullopt, std::nullopt, {}, {}, RiotBodyFault::None, true}; }
};

// One request as it reached the fake.
struct SeenRequest {
  std::string routing;  // the first path segment: "europe" or "euw1"
  std::string target;   // the rest of the raw request target, percent-encoding and query as sent
  std::optional<std::string> token;  // X-Riot-Token
  std::chrono::steady_clock::time_point arrival;
  std::uint16_t status = 0;
  bool over_limit = false;  // answered 429 because a rate window was exceeded
  bool dropped = false;     // its connection closed with no reply
};

struct FakeRiotOptions {
  std::string api_key = "RGAPI-00000000-fake-test-key";
  // Riot's application limits, counted on arrival: 20 per 1 s and 100 per 120 s.
  bool enforce_windows = true;
  // The players and games it serves: the fake back-end's with the same world.
  FakeWorldOptions world{};
  // Start of every live game; unset, the sample's own (a game of 2024).
  std::optional<std::int64_t> live_start_ms = std::nullopt;
  std::uint16_t port = 0;  // 0: any free port
  // A timeline sample (a file of tests/fixtures/riot/) served for every match instead of the match's
  // own, its players standing in for the match's: for drawing the largest sample in the window.
  std::optional<std::string> timeline_sample = std::nullopt;
  // The time of the windows and of the arrivals; none: the real monotonic clock.
  const runtime::Clock* clock = nullptr;
};

// A loopback stand-in for the Riot web API. Serves account-v1, summoner-v4, match-v5 (ids, match,
// timeline) and spectator-v5 under http://127.0.0.1:PORT/{routing}, with "europe" for the regional
// and "euw1" for the platform endpoints. Its players and games are those of the fake world made with
// `world` (see FakeWorld); a match without a timeline of its own answers 404 for it.
class FakeRiot {
 public:
  explicit FakeRiot(FakeRiotOptions options = {});
  ~FakeRiot();
  FakeRiot(const FakeRiot&) = delete;
  FakeRiot& operator=(const FakeRiot&) = delete;

  std::uint16_t port() const;
  // For PELORIN_RIOT_API_BASE: "http://127.0.0.1:PORT/{routing}".
  std::string base_url() const;
  const std::string& api_key() const;
  const std::vector<FakePlayer>& players() const;

  // The next `times` requests whose path starts with `path_prefix` (after the routing segment;
  // empty: any path) get `reply`; a negative `times` means every such request. Scripts are
  // consumed in the order they were added.
  void script(RiotReply reply, std::string path_prefix = "", int times = 1);
  // From the request numbered `first` on (the first the fake receives is 1), the next `times`
  // requests whose path starts with `path_prefix` and that come on a connection used before get no
  // reply: the connection closes, as a kept-alive one that dies. Counted against the windows.
  void drop_on_reused_connections(std::size_t first, std::string path_prefix, int times);
  std::vector<SeenRequest> requests() const;
  std::size_t over_limit_count() const;
  // The replies a scripted stall holds back at this moment (their requests are not in requests() yet).
  std::size_t stalling() const;
  // Sends at once the replies a scripted stall holds back at this moment.
  void end_stalls();

  // Wakes stalled replies and closes the listener; the destructor does it too.
  void stop();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pelorin::test
