/*
 * The API-key and rate-limit commands, all working on the Riot client held in the shared state.
 */
#include "commands/key_commands.hpp"

#include <mutex>

#include "core/unicode.hpp"
#include "json/json.hpp"
#include "riot/rate_limit_status.hpp"
#include "riot/settings_store.hpp"

namespace pelorin::commands {

Outcome has_api_key(AppState& state, const Arguments&, std::stop_token) {
  return json::write(state.riot_client.has_api_key());
}

Outcome set_api_key(AppState& state, const Arguments& args, std::stop_token) {
  const auto key = args.text("key");
  // A blank or whitespace-only key fails as a missing key. Otherwise the slot gets the value
  // store_api_key returns, not the argument.
  if (unicode::trim_white_space(key).empty()) return fail(AppError::MissingApiKey{});
  // The folder error is checked before locking, so this failure never waits on another save.
  if (!state.data_dir.ok()) return fail(map_store_error(state.data_dir.error()));

  std::lock_guard lock(state.api_key_mutex);
  auto stored = store_api_key(state.data_dir.value(), key);
  if (!stored) return fail(std::move(stored).error());
  state.riot_client.set_api_key_slot(std::move(stored).value());
  return std::string("null");
}

Outcome get_rate_limit_status(AppState& state, const Arguments&, std::stop_token) {
  return riot::write_rate_limit_status(state.riot_client.rate_limit_status());
}

}  // namespace pelorin::commands
