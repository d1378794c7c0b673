/*
 * Loads a saved Riot API key into the client's slot, and logs a warning and leaves the slot
 * unchanged when there is no data folder or the stored key cannot be read.
 */
#include "app/app_state.hpp"

#include "app/logging.hpp"
#include "app/settings_store.hpp"

namespace pelorin {

void load_stored_api_key(AppState& state) {
  if (!state.data_dir.ok()) {
    log::warn("pelorin_lib::app", "no data folder; starting without a Riot API key",
              {{"error", state.data_dir.error()}});
    return;
  }
  std::lock_guard lock(state.api_key_mutex);
  auto stored = load_api_key(state.data_dir.value());
  if (!stored.ok()) {
    log::warn("pelorin_lib::app", "cannot read the stored Riot API key", {{"error", stored.error().message()}});
    return;
  }
  // A successful read that holds no key leaves the slot unset.
  if (*stored) state.riot_client.set_api_key_slot(std::move(**stored));
}

}  // namespace pelorin
