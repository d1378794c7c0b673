#pragma once

#include <csignal>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelorin::test {

// Takes one order: its words, split on spaces. Answers "ok" or what is wrong with the order.
using ControlOrder = std::function<std::string(const std::vector<std::string>&)>;

// For a fake run as a process of its own with --control: reads orders from standard input, one a
// line, on a thread of its own, and writes each answer as one line on standard output, so that the
// process driving it knows the order holds before it goes on. Ends reading at the end of input.
void read_control_orders(ControlOrder order);

// For a fake run as a process of its own: blocks SIGINT and SIGTERM when made, which must come before
// the server's threads start so that they inherit the mask and only wait() receives the signals.
class StopSignals {
 public:
  StopSignals();
  // Returns once SIGINT or SIGTERM arrives.
  void wait() const;

 private:
  sigset_t signals_{};
};

// The order's count, as a whole number; unset for any other text.
std::optional<int> order_count(const std::string& text);

// A fake's --riot-id argument "NAME#TAG" as (name, tag), split at the last "#"; unset without one.
std::optional<std::pair<std::string, std::string>> riot_id_argument(const std::string& text);

}  // namespace pelorin::test
