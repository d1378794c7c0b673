/*
 * Gives a fake run as its own process its control plumbing: a detached thread that splits each
 * standard-input line into words and prints the answer, a blocked SIGINT and SIGTERM set that
 * sigwait then receives, and parsers for a count and a NAME#TAG argument.
 */
#include "support/control.hpp"

#include <pthread.h>

#include <charconv>
#include <iostream>
#include <sstream>
#include <thread>

namespace pelorin::test {

void read_control_orders(ControlOrder order) {
  // The thread is detached, so it outlives this call and ends only at the end of input or with the
  // process.
  std::thread([order = std::move(order)] {
    std::string line;
    while (std::getline(std::cin, line)) {
      std::istringstream words_in(line);
      std::vector<std::string> words;
      for (std::string word; words_in >> word;) words.push_back(word);
      if (words.empty()) continue;
      const auto answer = order(words);
      // std::endl flushes, so the driving process sees each answer at once.
      std::cout << answer << std::endl;
    }
  }).detach();
}

StopSignals::StopSignals() {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
}

void StopSignals::wait() const {
  int received = 0;
  sigwait(&signals_, &received);
}

std::optional<int> order_count(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing text also fails: "3x" stops at "x", so it is unset.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::pair<std::string, std::string>> riot_id_argument(const std::string& text) {
  // Splitting at the last '#' turns "a#b#c" into ("a#b", "c").
  const auto hash = text.rfind('#');
  if (hash == std::string::npos) return std::nullopt;
  return std::pair{text.substr(0, hash), text.substr(hash + 1)};
}

}  // namespace pelorin::test
