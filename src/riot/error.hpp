#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "core/result.hpp"
#include "http/error.hpp"
#include "json/error.hpp"

namespace pelorin {

// The program's one error type. The page only ever sees message(): kinds are not told apart there.
class AppError {
 public:
  struct MissingApiKey {};
  struct Unauthorized {};
  struct Forbidden {};
  struct NotFound {};
  struct RateLimited {
    std::uint64_t seconds;
  };
  struct ServerError {
    std::uint16_t status;
  };
  struct Http {
    http::Error error;
  };
  struct Json {
    json::Error error;
  };
  struct Store {
    std::string text;
  };
  struct InvalidRiotId {};
  struct Other {
    std::string text;
  };

  using Kind = std::variant<MissingApiKey, Unauthorized, Forbidden, NotFound, RateLimited, ServerError,
                            Http, Json, Store, InvalidRiotId, Other>;

  template <class K>
    requires std::is_constructible_v<Kind, K&&>
  AppError(K&& kind) : kind_(std::forward<K>(kind)) {}

  const Kind& kind() const { return kind_; }
  template <class K>
  bool is() const { return std::holds_alternative<K>(kind_); }
  template <class K>
  const K* get_if() const { return std::get_if<K>(&kind_); }
  // Riot refused the key (401 or 403): every later request with it would be refused as well.
  bool refuses_key() const { return is<Unauthorized>() || is<Forbidden>(); }

  std::string message() const;

 private:
  Kind kind_;
};

template <class T>
using AppResult = Result<T, AppError>;

std::string app_error_message(const AppError& error);

// The JSON form in which a failed command reports the error: a JSON string holding the message.
std::string write_app_error(const AppError& error);

// A failure of the settings store, carried as its own description.
AppError map_store_error(std::string description);

}  // namespace pelorin
