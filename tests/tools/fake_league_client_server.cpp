// The fake League client on its own, for suites that drive the real program against it:
//   fake_league_client_server [--local-puuid PUUID] [--control]
// Serves the sample champion-select session, with PUUID as the local player's puuid when given.
// Prints "listening <port> <folder>" once ready, where <folder> is the LOCALAPPDATA under which the
// client's lockfile lies, and serves until SIGINT or SIGTERM.
// With --control it takes orders on standard input, one a line, each answered by a line:
//   vanish   the next request for the session ends this process once it has been read, unanswered,
//            as a client that quits or crashes does; its lockfile and folder stay behind
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "fakes/fake_league_client.hpp"
#include "support/control.hpp"

int main(int argc, char** argv) {
  std::string local_puuid;
  bool control = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--local-puuid" && i + 1 < argc) {
      local_puuid = argv[++i];
    } else if (std::string_view(argv[i]) == "--control") {
      control = true;
    } else {
      std::cerr << "usage: fake_league_client_server [--local-puuid PUUID] [--control]\n";
      return 2;
    }
  }
  std::ifstream file(std::string(PELORIN_FIXTURES_DIR) + "/lcu/champ-select-session.json", std::ios::binary);
  if (!file) {
    std::cerr << "fake_league_client_server: the session fixture is missing\n";
    return 1;
  }
  auto session = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(file), {}));
  if (!local_puuid.empty()) {
    for (auto& member : session.at("myTeam")) {
      if (member.at("cellId") == session.at("localPlayerCellId")) member["puuid"] = local_puuid;
    }
  }

  const pelorin::test::StopSignals stop_signals;

  pelorin::test::FakeLeagueClient client;
  static std::atomic<bool> vanish = false;
  const auto body = session.dump();
  client.server().on("GET", "/lol-champ-select/v1/session", [body](const pelorin::test::RecordedRequest&) {
    if (vanish) std::_Exit(0);
    return pelorin::test::FakeReply{.body = body};
  });
  std::cout << "listening " << client.server().port() << " " << client.folder().string() << std::endl;
  if (control) {
    pelorin::test::read_control_orders([](const std::vector<std::string>& words) -> std::string {
      if (words.size() != 1 || words[0] != "vanish") return "error: expected: vanish";
      vanish = true;
      return "ok";
    });
  }
  stop_signals.wait();
  return 0;
}
