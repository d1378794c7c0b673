// The fake Riot server on its own, for suites that drive the real program against it:
//   fake_riot_server [--port N] [--key KEY] [--players N] [--newest-ms T] [--live-start-ms T] [--no-limits]
//                    [--timeline-sample FILE] [--riot-id NAME#TAG]... [--control]
// (each --riot-id names the next of the first players in place of its usual Riot ID)
// Prints "listening on <base URL>" once ready and serves until SIGINT or SIGTERM.
// With --control it takes orders on standard input, one a line, each answered by a line ("ok" once
// it holds):
//   fault TIMES PREFIX KIND   the next TIMES requests (-1: all) whose path after the routing segment
//                             starts with PREFIX ("*": any) get KIND: 429 (no Retry-After), 429:N
//                             (Retry-After N), status:N, stall:MS, truncated, malformed, duplicate-key
//   requests PREFIX           answered by the requests received so far whose path (after the routing
//                             segment, without the query) starts with PREFIX, as PATH:STATUS in the
//                             order they were answered, separated by spaces (a stalled one counts
//                             once its reply has gone; a dropped connection has status 0)
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "fakes/fake_riot.hpp"
#include "support/control.hpp"

namespace {

using pelorin::test::RiotBodyFault;
using pelorin::test::RiotReply;

std::optional<RiotReply> reply_of(const std::string& kind) {
  const auto colon = kind.find(':');
  const auto name = kind.substr(0, colon);
  // -1: no value, or one that is not a count.
  const int value = colon == std::string::npos ? -1 : pelorin::test::order_count(kind.substr(colon + 1)).value_or(-1);
  if (kind == "429") return RiotReply::too_many();
  if (name == "429" && value >= 0) return RiotReply::too_many(std::to_string(value));
  if (name == "status" && value >= 100 && value <= 599) return RiotReply::status_only(static_cast<std::uint16_t>(value));
  if (name == "stall" && value >= 0) return RiotReply::stalled(std::chrono::milliseconds(value));
  if (kind == "truncated") return RiotReply::faulty_body(RiotBodyFault::Truncated);
  if (kind == "malformed") return RiotReply::malformed_body();
  if (kind == "duplicate-key") return RiotReply::faulty_body(RiotBodyFault::DuplicateKey);
  return std::nullopt;
}

std::string received(const pelorin::test::FakeRiot& riot, const std::string& prefix) {
  std::string paths;
  for (const auto& request : riot.requests()) {
    const auto path = request.target.substr(0, request.target.find('?'));
    if (!path.starts_with(prefix)) continue;
    if (!paths.empty()) paths += ' ';
    paths += path + ':' + std::to_string(request.status);
  }
  return paths;
}

std::string take_order(pelorin::test::FakeRiot& riot, const std::vector<std::string>& words) {
  if (words.size() == 2 && words[0] == "requests") return received(riot, words[1]);
  if (words.size() != 4 || words[0] != "fault") return "error: expected: fault TIMES PREFIX KIND, or requests PREFIX";
  const auto times = pelorin::test::order_count(words[1]);
  if (!times) return "error: TIMES is not a number";
  auto reply = reply_of(words[3]);
  if (!reply) return "error: unknown fault " + words[3];
  riot.script(std::move(*reply), words[2] == "*" ? "" : words[2], *times);
  return "ok";
}

}  // namespace

int main(int argc, char** argv) {
  pelorin::test::FakeRiotOptions options;
  bool control = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--port" && has_value) {
      options.port = static_cast<std::uint16_t>(std::atoi(argv[++i]));
    } else if (arg == "--key" && has_value) {
      options.api_key = argv[++i];
    } else if (arg == "--players" && has_value) {
      options.world.players = std::atoi(argv[++i]);
    } else if (arg == "--newest-ms" && has_value) {
      options.world.newest_start_ms = std::atoll(argv[++i]);
    } else if (arg == "--live-start-ms" && has_value) {
      options.live_start_ms = std::atoll(argv[++i]);
    } else if (arg == "--timeline-sample" && has_value) {
      options.timeline_sample = argv[++i];
    } else if (arg == "--riot-id" && has_value && pelorin::test::riot_id_argument(argv[i + 1])) {
      options.world.riot_ids.push_back(*pelorin::test::riot_id_argument(argv[++i]));
    } else if (arg == "--no-limits") {
      options.enforce_windows = false;
    } else if (arg == "--control") {
      control = true;
    } else {
      std::cerr << "usage: fake_riot_server [--port N] [--key KEY] [--players N] [--newest-ms T] [--live-start-ms T] [--riot-id NAME#TAG]... [--no-limits] [--timeline-sample FILE] [--control]\n";
      return 2;
    }
  }
  const pelorin::test::StopSignals stop_signals;

  pelorin::test::FakeRiot riot(options);
  std::cout << "listening on " << riot.base_url() << std::endl;
  if (control) pelorin::test::read_control_orders([&riot](const auto& words) { return take_order(riot, words); });
  stop_signals.wait();
  return 0;
}
