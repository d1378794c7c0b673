#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "riot/error.hpp"

namespace pelorin::lcu {

// Where the running League client listens and the password it expects. Never stored or logged.
struct LockfileInfo {
  std::uint16_t port = 0;
  std::string password;
};

// Reads $LOCALAPPDATA/Riot Games/League of Legends/lockfile anew at each call. Nothing: no client
// runs (the variable is unset or the file does not exist).
AppResult<std::optional<LockfileInfo>> read_lockfile();

// The lockfile's text, already read: fields 3 and 4 of the ':'-separated trimmed text.
AppResult<LockfileInfo> parse_lockfile(std::string_view text);

// A decimal unsigned 16-bit number with at most one leading '+'; the error is the parser's message.
Result<std::uint16_t, std::string> parse_port(std::string_view field);

}  // namespace pelorin::lcu
