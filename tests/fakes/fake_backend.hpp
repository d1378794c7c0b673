#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fakes/fake_world.hpp"
#include "support/fake_server.hpp"

namespace pelorin::test {

// The application key the fake accepts unless told another.
inline constexpr std::string_view kFakeBackendKey = "5e1f0a2b3c4d5e6f708192a3b4c5d6e7f8091a2b3c4d5e6f708192a3b4c5d6e7";

// How a scripted request fails.
enum class BackendFault {
  NotFound,      // 404 with a JSON error body
  ServerError,   // 500 with a 700-character body
  Stall,         // no reply until release() (or the fake ends)
  Malformed,     // 200 with a body cut off mid-document
  DuplicateKey,  // 200 with the normal body, its first object key written twice
};

struct FakeBackendOptions {
  std::string app_key{kFakeBackendKey};
  std::uint16_t port = 0;  // 0: any free port
  // The players and games whose statistics it holds: the fake Riot's with the same options.
  FakeWorldOptions world{};
  // Above 0: the first player's match history becomes this many games, two hours apart
  // going back from its first game, made from that game (a long history for the benchmarks).
  std::size_t generated_history = 0;
  // The world's players from this index on were never crawled: the fake holds no profile of them and
  // no game any of them plays in, so a crawl of one finds all its games new.
  std::optional<std::size_t> crawled_players;
};

// A loopback stand-in for the back-end service on 127.0.0.1, serving every endpoint of its interface.
// It starts holding the statistics and match details of the fake world made with `world`, as if
// every player of it had been crawled ("Ab Cd#EUW", "Élodie#FR1", "Iqushi#0511", "Fake Player 3#FP3"
// by default); the season parameter is recorded but does not change an answer. Uploaded players and
// matches are kept in memory: exists-batch answers from them, and profiles and match details of
// uploaded ones are served (a match's detail built from its upload: teams, participants under the
// detail's keys, team kills and the solo rank of the players the fake holds). An uploaded player is
// crawled from then on, as a crawl uploads its player first: its lastCrawledAt is the time of the
// upload, which puts it first among the recent targets. Write paths answer 401 unless they carry
// "Authorization: Bearer <app_key>".
class FakeBackend {
 public:
  explicit FakeBackend(FakeBackendOptions options = {});
  ~FakeBackend();
  FakeBackend(const FakeBackend&) = delete;
  FakeBackend& operator=(const FakeBackend&) = delete;

  std::uint16_t port() const;
  std::string base_url() const;  // "http://127.0.0.1:PORT"
  const std::string& app_key() const;

  // The next `times` requests (a negative count: every one) with this method whose raw path starts
  // with `path_prefix` fail as told. Scripts are consumed in the order they were added.
  void fail(BackendFault fault, std::string method, std::string path_prefix, int times = 1);
  // Lets every stalled request go on with its normal answer.
  void release();

  std::vector<RecordedRequest> requests() const;
  // Uploaded player puuids and match ids, in upload order (a repeated upload counts once).
  std::vector<std::string> uploaded_players() const;
  std::vector<std::string> uploaded_matches() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pelorin::test
