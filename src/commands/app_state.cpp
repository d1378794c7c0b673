#include "commands/app_state.hpp"

#include "core/logging.hpp"
#include "riot/settings_store.hpp"

namespace pelorin {

void load_stored_api_key(AppState& state) {
  std::lock_guard lock(state.api_key_mutex);
  auto stored = state.data_dir.ok() ? load_api_key(state.data_dir.value())
                                    : AppResult<std::optional<std::string>>(fail(map_store_error(state.data_dir.error())));
  if (!stored.ok()) {
    // The program runs on without a key; the settings page asks for one, and saving it reports the
    // same store error.
    log::warn("pelorin_lib", "failed to load API key from store", {{"error", stored.error().message()}});
    return;
  }
  if (*stored) state.riot_client.set_api_key_slot(std::move(**stored));
}

}  // namespace pelorin
