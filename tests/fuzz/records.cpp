// The strict record reader on a few real record types: a Riot match, account, summoner and live
// game, a League client champion select, the back-end's replies and a free-form document. Whatever
// it accepts must hold no NUL byte (JSON text has none) and must read back, once written, to the
// same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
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
#include "riot/records/timeline.hpp"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check<riot::MatchDto>(text);
  check<riot::AccountDto>(text);
  check<riot::SummonerDto>(text);
  check<riot::ActiveGameDto>(text);
  check<riot::MatchTimeline>(text);
  check<lcu::ChampSelectSession>(text);
  check<api::PlayerProfile>(text);
  check<std::vector<api::MatchHistoryEntry>>(text);
  check<api::PerformanceStats>(text);
  check<api::ActivityTimeline>(text);
  check<api::MatchDetail>(text);
  check<nlohmann::json>(text);
  return 0;
}
