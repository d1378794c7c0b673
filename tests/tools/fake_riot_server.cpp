// The fake Riot server on its own, for suites that drive the real program against it:
//   fake_riot_server [--port N] [--key KEY] [--players N] [--newest-ms T] [--live-start-ms T] [--no-limits] [--timeline-sample FILE]
// Prints "listening on <base URL>" once ready and serves until SIGINT or SIGTERM.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "fakes/fake_riot.hpp"

int main(int argc, char** argv) {
  pelorin::test::FakeRiotOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--port" && has_value) {
      options.port = static_cast<std::uint16_t>(std::atoi(argv[++i]));
    } else if (arg == "--key" && has_value) {
      options.api_key = argv[++i];
    } else if (arg == "--players" && has_value) {
      options.players = std::atoi(argv[++i]);
    } else if (arg == "--newest-ms" && has_value) {
      options.newest_start_ms = std::atoll(argv[++i]);
    } else if (arg == "--live-start-ms" && has_value) {
      options.live_start_ms = std::atoll(argv[++i]);
    } else if (arg == "--timeline-sample" && has_value) {
      options.timeline_sample = argv[++i];
    } else if (arg == "--no-limits") {
      options.enforce_windows = false;
    } else {
      std::cerr << "usage: fake_riot_server [--port N] [--key KEY] [--players N] [--newest-ms T] [--live-start-ms T] [--no-limits] [--timeline-sample FILE]\n";
      return 2;
    }
  }
  // Blocked before the server's threads start, so only sigwait below receives them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  pelorin::test::FakeRiot riot(options);
  std::cout << "listening on " << riot.base_url() << std::endl;
  int received = 0;
  sigwait(&signals, &received);
  return 0;
}
