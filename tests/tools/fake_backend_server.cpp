// Serves the fake back-end on 127.0.0.1 for the real-window suite until SIGINT or SIGTERM.
// Usage: fake_backend_server PORT [APP_KEY] [--history N]   (PORT 0: any free port; N games in the
// first player's match history)
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#include "fakes/fake_backend.hpp"

int main(int argc, char** argv) {
  std::vector<std::string_view> positional;
  std::size_t history = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--history" && i + 1 < argc) {
      history = std::strtoul(argv[++i], nullptr, 10);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.empty() || positional.size() > 2) {
    std::cerr << "usage: fake_backend_server PORT [APP_KEY] [--history N]\n";
    return 2;
  }
  // Blocked before the server's threads start, so they inherit the mask and only sigwait sees them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  pelorin::test::FakeBackendOptions options;
  options.port = static_cast<std::uint16_t>(std::strtoul(positional[0].data(), nullptr, 10));
  if (positional.size() == 2) options.app_key = std::string(positional[1]);
  options.generated_history = history;
  pelorin::test::FakeBackend backend(options);
  // The line a launcher waits for; it also names the port that 0 chose.
  std::cout << "listening " << backend.port() << std::endl;
  int received = 0;
  sigwait(&stop_signals, &received);
  return 0;
}
