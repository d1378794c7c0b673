/*
 * Builds the Riot API client and its URLs. The base comes from PELORIN_RIOT_API_BASE or the
 * default, the key lives in a shared slot behind a reader–writer lock, and url() puts the routing
 * host in place.
 */
#include "riot/client.hpp"

#include <cstdlib>
#include <mutex>

namespace pelorin::riot {

std::string api_base_from_environment() {
  const char* value = std::getenv("PELORIN_RIOT_API_BASE");
  // A value made only of spaces, tabs, CR or LF counts as unset; any other value is kept
  // untrimmed.
  if (value == nullptr || std::string_view(value).find_first_not_of(" \t\r\n") == std::string_view::npos) {
    return std::string(kDefaultApiBase);
  }
  return value;
}

// The key slot and the limiter are allocated once here and shared by every copy; the clock is held
// by pointer, not owned.
RiotClient::RiotClient(std::string api_base, runtime::Clock& clock, std::chrono::milliseconds timeout)
    // A redirect is handed back as a reply: the key must never travel to another host.
    : http_(http::ClientOptions{timeout, http::Redirects::None, true}),
      key_slot_(std::make_shared<KeySlot>()),
      limiter_(std::make_shared<RateLimiter>(clock)),
      api_base_(std::move(api_base)),
      clock_(&clock) {}

// The writer lock keeps has_api_key and api_key out while the text is swapped.
void RiotClient::set_api_key_slot(std::string key) const {
  std::unique_lock lock(key_slot_->mutex);
  key_slot_->key = std::move(key);
}

bool RiotClient::has_api_key() const {
  std::shared_lock lock(key_slot_->mutex);
  return key_slot_->key.has_value();
}

std::optional<std::string> RiotClient::api_key() const {
  std::shared_lock lock(key_slot_->mutex);
  return key_slot_->key;
}

std::string RiotClient::url(Routing routing, std::string_view path) const {
  constexpr std::string_view placeholder = "{routing}";
  std::string url = api_base_;
  if (const auto at = url.find(placeholder); at != std::string::npos) {
    url.replace(at, placeholder.size(), routing == Routing::Regional ? "europe" : "euw1");
  }
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url + std::string(path);
}

void set_api_key_slot(const RiotClient& client, std::string key) { client.set_api_key_slot(std::move(key)); }

}  // namespace pelorin::riot
