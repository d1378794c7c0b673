// The fake League client on its own, for suites that drive the real program against it:
//   fake_league_client_server [--local-puuid PUUID]
// Serves the sample champion-select session, with PUUID as the local player's puuid when given.
// Prints "listening <port> <folder>" once ready, where <folder> is the LOCALAPPDATA under which the
// client's lockfile lies, and serves until SIGINT or SIGTERM.
#include <csignal>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "fakes/fake_league_client.hpp"

int main(int argc, char** argv) {
  std::string local_puuid;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--local-puuid" && i + 1 < argc) {
      local_puuid = argv[++i];
    } else {
      std::cerr << "usage: fake_league_client_server [--local-puuid PUUID]\n";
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

  // Blocked before the server's threads start, so only sigwait below receives them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  pelorin::test::FakeLeagueClient client;
  client.serve_session({.body = session.dump()});
  std::cout << "listening " << client.server().port() << " " << client.folder().string() << std::endl;
  int received = 0;
  sigwait(&signals, &received);
  return 0;
}
