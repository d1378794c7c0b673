// The strict record reader on the real record types: Riot's match id list, match, account,
// summoner and live game, the League client's champion select, the back-end's replies and a
// free-form document. Whatever it accepts must hold no NUL byte (JSON text has none) and must read
// back, once written, to the same text.
//
// The first byte picks the type ('A' the first of kReaders, 'B' the second, and so on, wrapping),
// so that each input is read once; scripts/fuzz.sh names its seeds' types by these letters.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "api/records/activity.hpp"
#include "api/records/history.hpp"
#include "api/records/match_detail.hpp"
#include "api/records/performance.hpp"
#include "api/records/profile.hpp"
#include "json/json.hpp"
#include "lcu/champ_select.hpp"
#include "riot/records/account.hpp"
#include "riot/records/match.hpp"

namespace {

using namespace pelorin;

[[noreturn]] void broken(const char* what, std::string_view detail) {
  std::fprintf(stderr, "records: %s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

template <class T>
void check(std::string_view text) {
  auto first = json::read<T>(text);
  if (!first) return;
  if (text.find('\0') != std::string_view::npos) broken("accepted a document holding a NUL byte", text);
  const std::string written = json::write(*first);
  auto again = json::read<T>(written);
  if (!again) broken("its own output does not read back", again.error().message);
  if (json::write(*again) != written) broken("reading back changed the record", written);
}

constexpr std::array kReaders = {
    &check<riot::MatchDto>,                      // A
    &check<riot::AccountDto>,                    // B
    &check<riot::SummonerDto>,                   // C
    &check<riot::ActiveGameDto>,                 // D
    &check<lcu::ChampSelectSession>,             // E
    &check<api::PlayerProfile>,                  // F
    &check<std::vector<api::Season>>,            // G
    &check<std::vector<api::RecentTarget>>,      // H
    &check<std::vector<api::MatchHistoryEntry>>, // I
    &check<std::vector<api::CoPlayer>>,          // J
    &check<std::vector<api::CoplayerMatch>>,     // K
    &check<std::vector<api::SynergyEntry>>,      // L
    &check<std::vector<api::ChampionStat>>,      // M
    &check<std::vector<api::RoleStat>>,          // N
    &check<api::PerformanceStats>,               // O
    &check<api::ActivityTimeline>,               // P
    &check<api::MatchDetail>,                    // Q
    &check<nlohmann::json>,                      // R
    &check<std::vector<std::string>>,            // S
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto type = static_cast<std::uint8_t>(data[0] - 'A') % kReaders.size();
  kReaders[type](std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  return 0;
}
