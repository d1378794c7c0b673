#pragma once

#include <string>
#include <string_view>

#include "riot/error.hpp"

namespace pelorin {

struct RiotId {
  std::string game_name;
  std::string tag_line;

  bool operator==(const RiotId&) const = default;
};

// Splits `gameName#tagLine` and checks both parts; any failure is AppError::InvalidRiotId.
AppResult<RiotId> parse_riot_id(std::string_view text);

}  // namespace pelorin
