// Serves the fake back-end on 127.0.0.1 for the real-window suite until SIGINT or SIGTERM.
// Usage: fake_backend_server PORT [APP_KEY] [--players N] [--newest-ms T] [--history N] [--crawled N]
//                     [--riot-id NAME#TAG]... [--control]
// (PORT 0: any free port; --players and --newest-ms as given to fake_riot_server, so that both serve
// the same players and games; --history: that many games in the first player's match history;
// --crawled N: the players from the Nth on were never crawled, the fake holds none of their games;
// each --riot-id names the next of the first players, as given to fake_riot_server too)
// With --control it takes orders on standard input, one a line, each answered by a line ("ok" once
// it holds):
//   fault TIMES METHOD PREFIX KIND   the next TIMES requests (-1: all) of METHOD whose path starts
//                                    with PREFIX fail as KIND: not-found, server-error, stall,
//                                    malformed, duplicate-key
//   release                          lets every stalled request go on
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "fakes/fake_backend.hpp"
#include "support/control.hpp"

namespace {

using pelorin::test::BackendFault;

std::string take_order(pelorin::test::FakeBackend& backend, const std::vector<std::string>& words) {
  static const std::map<std::string, BackendFault> kFaults = {
      {"not-found", BackendFault::NotFound}, {"server-error", BackendFault::ServerError}, {"stall", BackendFault::Stall},
      {"malformed", BackendFault::Malformed}, {"duplicate-key", BackendFault::DuplicateKey}};
  if (words.size() == 1 && words[0] == "release") {
    backend.release();
    return "ok";
  }
  if (words.size() != 5 || words[0] != "fault") return "error: expected: fault TIMES METHOD PREFIX KIND, or release";
  const auto times = pelorin::test::order_count(words[1]);
  if (!times) return "error: TIMES is not a number";
  const auto fault = kFaults.find(words[4]);
  if (fault == kFaults.end()) return "error: unknown fault " + words[4];
  backend.fail(fault->second, words[2], words[3], *times);
  return "ok";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> positional;
  std::size_t history = 0;
  std::optional<std::size_t> crawled;
  pelorin::test::FakeWorldOptions world;
  bool control = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--history" && i + 1 < argc) {
      history = std::strtoul(argv[++i], nullptr, 10);
    } else if (arg == "--crawled" && i + 1 < argc) {
      crawled = std::strtoul(argv[++i], nullptr, 10);
    } else if (arg == "--players" && i + 1 < argc) {
      world.players = std::atoi(argv[++i]);
    } else if (arg == "--newest-ms" && i + 1 < argc) {
      world.newest_start_ms = std::atoll(argv[++i]);
    } else if (arg == "--riot-id" && i + 1 < argc && pelorin::test::riot_id_argument(argv[i + 1])) {
      world.riot_ids.push_back(*pelorin::test::riot_id_argument(argv[++i]));
    } else if (arg == "--control") {
      control = true;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.empty() || positional.size() > 2) {
    std::cerr << "usage: fake_backend_server PORT [APP_KEY] [--players N] [--newest-ms T] [--history N] [--crawled N] [--riot-id NAME#TAG]... [--control]\n";
    return 2;
  }
  const pelorin::test::StopSignals stop_signals;

  pelorin::test::FakeBackendOptions options;
  options.port = static_cast<std::uint16_t>(std::strtoul(positional[0].data(), nullptr, 10));
  if (positional.size() == 2) options.app_key = std::string(positional[1]);
  options.generated_history = history;
  options.crawled_players = crawled;
  options.world = world;
  pelorin::test::FakeBackend backend(options);
  // The line a launcher waits for; it also names the port that 0 chose.
  std::cout << "listening " << backend.port() << std::endl;
  if (control) pelorin::test::read_control_orders([&backend](const auto& words) { return take_order(backend, words); });
  stop_signals.wait();
  return 0;
}
