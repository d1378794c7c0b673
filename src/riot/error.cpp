/*
 * Turns each AppError kind into the single line of text the page shows, and writes that text as a
 * JSON string for failed commands. app_error_message and write_app_error both go through
 * message(), and store failures are wrapped as the Store kind.
 */
#include "riot/error.hpp"

#include <type_traits>

#include "json/json.hpp"

namespace pelorin {

std::string AppError::message() const {
  // The last else holds a static_assert, so adding a kind to the variant without adding a branch
  // here stops the build instead of being read as Other.
  return std::visit(
      [](const auto& kind) -> std::string {
        using K = std::decay_t<decltype(kind)>;
        if constexpr (std::is_same_v<K, MissingApiKey>) {
          return "missing or invalid Riot API key";
        } else if constexpr (std::is_same_v<K, Unauthorized>) {
          return "unauthorized \u2014 check your Riot API key (it may have expired)";
        } else if constexpr (std::is_same_v<K, Forbidden>) {
          return "forbidden";
        } else if constexpr (std::is_same_v<K, NotFound>) {
          return "not found";
        } else if constexpr (std::is_same_v<K, RateLimited>) {
          // RateLimited{30} reads "rate limited — retry after 30s".
          return "rate limited \u2014 retry after " + std::to_string(kind.seconds) + "s";
        } else if constexpr (std::is_same_v<K, ServerError>) {
          // Only the numeric status is shown, e.g. "Riot API server error: 503".
          return "Riot API server error: " + std::to_string(kind.status);
        } else if constexpr (std::is_same_v<K, Http>) {
          return "HTTP error: " + kind.error.text();
        } else if constexpr (std::is_same_v<K, Json>) {
          return "JSON error: " + kind.error.message;
        } else if constexpr (std::is_same_v<K, Store>) {
          return "Store error: " + kind.text;
        } else if constexpr (std::is_same_v<K, InvalidRiotId>) {
          return "Invalid Riot ID format \u2014 expected `gameName#tagLine`";
        } else {
          static_assert(std::is_same_v<K, Other>);
          return kind.text;
        }
      },
      kind_);
}

std::string app_error_message(const AppError& error) { return error.message(); }

// Only the message goes out: NotFound becomes the JSON string "not found", and the kind itself is
// not written.
std::string write_app_error(const AppError& error) {
  return json::write(error.message());
}

AppError map_store_error(std::string description) { return AppError::Store{std::move(description)}; }

}  // namespace pelorin
