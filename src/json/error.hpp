#pragma once

#include <string>

namespace pelorin::json {

// A failure of the JSON reader; message is the reader's own description.
struct Error {
  std::string message;
};

}  // namespace pelorin::json
