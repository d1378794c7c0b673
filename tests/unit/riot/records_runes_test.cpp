/*
 * Checks how the rune records PerksDto, PerkStyleDto, PerkSelectionDto and StatPerksDto are read,
 * using the fixture's convention that outcome returns "= " plus the written record or "! " plus
 * the error. Each row carries the reader to use, so one table covers all four types. The rows show
 * that perks and styles are accepted as objects or positional arrays. Absent lists default to
 * empty but null lists are refused, absent stat fields default to 0, and a selection keeps only
 * perk.
 */
#include <gtest/gtest.h>

#include <string>

#include "riot/records/runes.hpp"
#include "unit/riot/fixture.hpp"

namespace pelorin::riot {
namespace {

using testing::outcome;

// Worked examples. "[[[8000,\"d\"]]]" is a PerksDto array holding only styles; its single style is
// the array [8000,"d"], and that style's selections default to []. "[5008]" as StatPerksDto fills
// offense and leaves flex and defense at 0. The full perks object drops var1..var3 and writes
// statPerks as offense, flex, defense whatever the input order. Arrays may be shorter than the
// field count, down to the required fields, but never longer.
TEST(RuneRecords, ReadByTheirPresenceRules) {
  const struct {
    const char* what;
    // A plain function pointer to the matching outcome<T>. The std::string input converts
    // implicitly to the string_view parameter.
    std::string (*read)(std::string_view);
    std::string text;
    std::string expected;
  } cases[] = {
      // PerksDto
      {"perks empty object", outcome<PerksDto>, "{}", R"(= {"styles":[],"statPerks":null})"},
      {"perks empty array", outcome<PerksDto>, "[]", R"(= {"styles":[],"statPerks":null})"},
      {"styles null", outcome<PerksDto>, R"({"styles":null})",
       "! invalid type: null, expected a sequence"},
      {"statPerks null", outcome<PerksDto>, R"({"statPerks":null,"styles":[]})",
       R"(= {"styles":[],"statPerks":null})"},
      {"statPerks empty", outcome<PerksDto>, R"({"statPerks":{}})",
       R"(= {"styles":[],"statPerks":{"offense":0,"flex":0,"defense":0}})"},
      {"a full perks object", outcome<PerksDto>,
       R"({"statPerks":{"defense":5001,"flex":5008,"offense":5005},"styles":[{"description":"primaryStyle",)"
       R"("selections":[{"perk":8010,"var1":412,"var2":0,"var3":0},{"perk":9111}],"style":8000},)"
       R"({"description":"subStyle","selections":[],"style":8400}]})",
       R"(= {"styles":[{"style":8000,"description":"primaryStyle","selections":[{"perk":8010},{"perk":9111}]},)"
       R"({"style":8400,"description":"subStyle","selections":[]}],"statPerks":{"offense":5005,"flex":5008,"defense":5001}})"},
      {"perks array of one", outcome<PerksDto>, "[[[8000,\"d\"]]]",
       R"(= {"styles":[{"style":8000,"description":"d","selections":[]}],"statPerks":null})"},
      {"perks array of three", outcome<PerksDto>, "[[],null,1]",
       "! trailing element, expected struct PerksDto with 2 elements"},
      {"perks with a bad style", outcome<PerksDto>,
       R"({"styles":[{"style":1,"description":"d"},{"style":2}]})",
       "! missing field `description`"},

      // PerkStyleDto and PerkSelectionDto
      {"style without description", outcome<PerkStyleDto>, R"({"style":8000,"selections":[]})",
       "! missing field `description`"},
      {"style without style and description", outcome<PerkStyleDto>, R"({"selections":[]})",
       "! missing field `style`"},
      {"style without selections", outcome<PerkStyleDto>, R"({"style":8000,"description":"d"})",
       R"(= {"style":8000,"description":"d","selections":[]})"},
      {"style selections null", outcome<PerkStyleDto>,
       R"({"style":8000,"description":"d","selections":null})",
       "! invalid type: null, expected a sequence"},
      {"style array of two", outcome<PerkStyleDto>, R"([8000,"d"])",
       R"(= {"style":8000,"description":"d","selections":[]})"},
      {"style array of one", outcome<PerkStyleDto>, "[8000]",
       "! invalid length 1, expected struct PerkStyleDto with 3 elements"},
      {"selection empty object", outcome<PerkSelectionDto>, "{}", "! missing field `perk`"},
      {"selection with a further key", outcome<PerkSelectionDto>, R"({"var1":3,"perk":8010})",
       R"(= {"perk":8010})"},
      {"selection empty array", outcome<PerkSelectionDto>, "[]",
       "! invalid length 0, expected struct PerkSelectionDto with 1 element"},
      {"selection array of two", outcome<PerkSelectionDto>, "[1,2]",
       "! trailing element, expected struct PerkSelectionDto with 1 element"},
      {"selection perk 8010.5", outcome<PerkSelectionDto>, R"({"perk":8010.5})",
       "! invalid type: floating point `8010.5`, expected i64"},

      // StatPerksDto
      {"offense twice", outcome<StatPerksDto>, R"({"offense":5005,"offense":5005})",
       "! duplicate field `offense`"},
      {"stat array of one", outcome<StatPerksDto>, "[5008]",
       R"(= {"offense":5008,"flex":0,"defense":0})"},
      {"stat array of four", outcome<StatPerksDto>, "[1,2,3,4]",
       "! trailing element, expected struct StatPerksDto with 3 elements"},
      {"stat flex null", outcome<StatPerksDto>, R"({"flex":null})",
       "! invalid type: null, expected i64"},
  };
  // Only the label is streamed on failure, because the input text is often long.
  for (const auto& c : cases) EXPECT_EQ(c.read(c.text), c.expected) << c.what;
}

}  // namespace
}  // namespace pelorin::riot
