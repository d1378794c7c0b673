// Serves the fake back-end on 127.0.0.1 for the real-window suite until SIGINT or SIGTERM.
// Usage: fake_backend_server PORT [APP_KEY]   (PORT 0: any free port)
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "fakes/fake_backend.hpp"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: fake_backend_server PORT [APP_KEY]\n";
    return 2;
  }
  // Blocked before the server's threads start, so they inherit the mask and only sigwait sees them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  pelorin::test::FakeBackendOptions options;
  options.port = static_cast<std::uint16_t>(std::strtoul(argv[1], nullptr, 10));
  if (argc == 3) options.app_key = argv[2];
  pelorin::test::FakeBackend backend(options);
  // The line a launcher waits for; it also names the port that 0 chose.
  std::cout << "listening " << backend.port() << std::endl;
  int received = 0;
  sigwait(&stop_signals, &received);
  return 0;
}
