/*
 * Reads the champion-select session from the local client through lcu_get at
 * kChampSelectSessionPath, parsed as ChampSelectSession.
 */
#include "lcu/champ_select.hpp"

#include "lcu/client.hpp"

namespace pelorin::lcu {

AppResult<std::optional<ChampSelectSession>> fetch_champ_select_session(const LockfileInfo& lockfile,
                                                                        std::stop_token stop) {
  return lcu_get<ChampSelectSession>(lockfile, kChampSelectSessionPath, std::move(stop));
}

}  // namespace pelorin::lcu
