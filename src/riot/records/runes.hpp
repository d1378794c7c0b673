/*
 * PerksDto holds a list of PerkStyleDto, each with its own list of PerkSelectionDto, plus an
 * optional StatPerksDto. Each struct has a json::Record that binds its camelCase keys. Both lists
 * are defaulted and statPerks is marked optional_tail; only style, description and perk are
 * required.
 */
#pragma once

// The runes of one match participant, as match-v5 gives them under "perks".

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/record.hpp"

namespace pelorin::riot {

// A selection keeps only the perk id; no other key of a selection is bound.
struct PerkSelectionDto {
  std::int64_t perk = 0;
};

struct PerkStyleDto {
  std::int64_t style = 0;
  std::string description;
  std::vector<PerkSelectionDto> selections;
};

// Three ids, each bound as defaulted and starting at 0.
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

template <>
struct pelorin::json::Record<pelorin::riot::PerkSelectionDto> {
  using T = riot::PerkSelectionDto;
  static constexpr std::string_view name = "PerkSelectionDto";
  static constexpr auto fields = std::make_tuple(required("perk", &T::perk));
};

template <>
struct pelorin::json::Record<pelorin::riot::PerkStyleDto> {
  using T = riot::PerkStyleDto;
  static constexpr std::string_view name = "PerkStyleDto";
  static constexpr auto fields =
      std::make_tuple(required("style", &T::style), required("description", &T::description),
                      defaulted("selections", &T::selections));
};

template <>
struct pelorin::json::Record<pelorin::riot::StatPerksDto> {
  using T = riot::StatPerksDto;
  static constexpr std::string_view name = "StatPerksDto";
  static constexpr auto fields =
      std::make_tuple(defaulted("offense", &T::offense), defaulted("flex", &T::flex),
                      defaulted("defense", &T::defense));
};

// statPerks uses the same optional_tail kind as ParticipantDto's roleBoundItem.
template <>
struct pelorin::json::Record<pelorin::riot::PerksDto> {
  using T = riot::PerksDto;
  static constexpr std::string_view name = "PerksDto";
  static constexpr auto fields =
      std::make_tuple(defaulted("styles", &T::styles), optional_tail("statPerks", &T::stat_perks));
};
