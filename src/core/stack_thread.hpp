#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace pelorin::core {

struct ThreadOutcome {
  enum class Status { Finished, NotCreated, Failed };
  Status status;
  std::string error;  // NotCreated: the system's error; Failed: what the body threw
};

// Runs `body` on a new thread with a stack of `stack_bytes` and waits for it to end.
ThreadOutcome run_with_stack(std::size_t stack_bytes, const std::function<void()>& body);

}  // namespace pelorin::core
