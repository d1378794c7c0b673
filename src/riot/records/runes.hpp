#pragma once

// The runes of one match participant, as match-v5 gives them under "perks".

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::riot {

struct PerkSelectionDto {
  std::int64_t perk = 0;
};

struct PerkStyleDto {
  std::int64_t style = 0;
  std::string description;
  std::vector<PerkSelectionDto> selections;
};

struct StatPerksDto {
  std::int64_t offense = 0;
  std::int64_t flex = 0;
  std::int64_t defense = 0;
};

struct PerksDto {
  std::vector<PerkStyleDto> styles;
  std::optional<StatPerksDto> stat_perks;
};

}  // namespace pelorin::riot
