#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pelorin::commands {

// The one answer to an invocation: the result as JSON text, or the error as a JSON value (always a
// JSON string holding the message the page shows).
struct Answer {
  bool ok;
  std::string json;
};

using Reply = std::function<void(Answer)>;

// Where the page's invocations arrive. dispatch() never blocks: it starts the named command on a task
// of its own, which answers through `reply` exactly once, and returns true; for a name that is none
// of the program's commands it returns false and leaves answering to the caller.
class Dispatcher {
 public:
  virtual ~Dispatcher() = default;
  virtual bool dispatch(std::string_view name, std::string_view args_json, Reply reply) = 0;
};

}  // namespace pelorin::commands
