#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>

#include "http/client.hpp"
#include "riot/rate_limit_status.hpp"
#include "riot/rate_limiter.hpp"
#include "runtime/clock.hpp"

namespace pelorin::riot {

// Regional requests go to the "europe" host, platform requests to the "euw1" host.
enum class Routing : unsigned char { Regional, Platform };

inline constexpr std::string_view kDefaultApiBase = "https://{routing}.api.riotgames.com";
inline constexpr std::chrono::milliseconds kRiotTimeout = std::chrono::seconds(15);

// PELORIN_RIOT_API_BASE when set and not blank, else kDefaultApiBase.
std::string api_base_from_environment();

// The one client of the Riot web API. Copies share the HTTP connection pool, the key slot and the
// rate limiter, so every command and crawl draws on one key and one rate budget.
class RiotClient {
 public:
  // `api_base` is a URL holding "{routing}"; `clock` drives the limiter and the retry waits and
  // must outlive every copy.
  explicit RiotClient(std::string api_base = api_base_from_environment(),
                      runtime::Clock& clock = runtime::system_clock(),
                      std::chrono::milliseconds timeout = kRiotTimeout);

  // Replaces the key; the slot keeps the text exactly as given.
  void set_api_key_slot(std::string key) const;
  // True when the slot holds a key, the empty text included.
  bool has_api_key() const;
  // A copy of the key, taken under the read lock and released at once.
  std::optional<std::string> api_key() const;
  RateLimitStatus rate_limit_status() const { return limiter_->status(); }

  RateLimiter& limiter() const { return *limiter_; }
  const http::Client& http() const { return http_; }
  runtime::Clock& clock() const { return *clock_; }
  // The base with the routing value in place, followed by `path`.
  std::string url(Routing routing, std::string_view path) const;

 private:
  struct KeySlot {
    mutable std::shared_mutex mutex;
    std::optional<std::string> key;
  };

  http::Client http_;
  std::shared_ptr<KeySlot> key_slot_;
  std::shared_ptr<RateLimiter> limiter_;
  std::string api_base_;
  runtime::Clock* clock_;
};

void set_api_key_slot(const RiotClient& client, std::string key);

}  // namespace pelorin::riot
