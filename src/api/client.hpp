#pragma once

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>

#include "core/result.hpp"
#include "http/client.hpp"
#include "http/error.hpp"
#include "json/json.hpp"
#include "riot/error.hpp"

namespace pelorin::api {

// The back-end this installation talks to when SOLVANE_API_URL does not name another.
inline constexpr std::string_view kDefaultBaseUrl = "https://api.solvane.app";
inline constexpr std::chrono::seconds kRequestTimeout{30};

// The base URL from the raw value of SOLVANE_API_URL (nothing when unset): a value that is valid
// UTF-8 and not blank is kept as it is, spaces included; otherwise the default. Every trailing "/"
// is then removed.
std::string base_url_from(std::optional<std::string_view> configured);

// base_url followed by path, with a "/" between them unless path already starts with one.
std::string join_url(std::string_view base_url, std::string_view path);

// The season as the first query parameter ("?season=") of a path without a query of its own.
std::string with_season(std::string path, const std::optional<std::string>& season);
// The season after the last parameter ("&season=") of a path that already has a query.
std::string and_season(std::string path, const std::optional<std::string>& season);

AppError map_request_error(const http::Error& error);

// Passes a 2xx reply unchanged; 404 is NotFound; any other status is
// "API returned {status line}: {first 500 characters of the body}".
AppResult<http::Response> check_api_status(http::Response response);

// The three kinds of back-end request.
enum class RequestKind {
  Get,     // no body, no key
  Write,   // POST with a JSON body and the application key
  Exists,  // POST with a JSON body, no key, and the HTTP client's own status check
};

// One back-end request, before the base URL is joined.
struct Call {
  RequestKind kind = RequestKind::Get;
  std::string path;
  std::string body;  // compact JSON, for the two POST kinds
};

// The program's client of its own back-end. Immutable once built: copies share one HTTP client and
// its connection pool, and any number of calls may run at once.
class ApiClient {
 public:
  ApiClient(std::string base_url, std::string app_key, std::chrono::milliseconds timeout = kRequestTimeout);

  // The installation's client: SOLVANE_API_URL (else the default) and the application key file.
  static ApiClient from_installation();

  const std::string& base_url() const { return base_url_; }
  std::string url(std::string_view path) const { return join_url(base_url_, path); }

  // Sends one request of its kind and hands back the reply once its status has passed. A stop
  // request aborts it in flight: AppError::Other "cancelled".
  AppResult<http::Response> send(const Call& call, std::stop_token stop = {}) const;

  // Sends the call and decodes the whole reply body with `read`, a callable from the body text to a
  // Result of T. Whatever the reader says, a refused body reads "error decoding response body".
  template <class T, class Reader>
  AppResult<T> fetch(const Call& call, Reader&& read, std::stop_token stop = {}) const {
    auto reply = send(call, std::move(stop));
    if (!reply) return fail(std::move(reply).error());
    auto record = std::forward<Reader>(read)(std::string_view(reply->body));
    if (!record) return fail(decode_failure());
    return T(std::move(record).value());
  }

  // Sends the call and reads the whole reply body as one T by its record table.
  template <class T>
  AppResult<T> fetch(const Call& call, std::stop_token stop = {}) const {
    return fetch<T>(call, [](std::string_view body) { return json::read<T>(body); }, std::move(stop));
  }

  // Sends the call; a passing reply's body is dropped unread.
  AppResult<void> upload(const Call& call, std::stop_token stop = {}) const;

  // Why a write cannot be sent (no key, a key file refused, an address the key may not go to), as
  // the error every write then fails with; nothing when writes can be sent.
  std::optional<AppError> write_refusal() const;

  static AppError decode_failure();

 private:
  std::string base_url_;
  std::string app_key_;
  std::optional<std::string> key_file_refusal_;  // why the installation's key file was refused
  http::Client http_;
};

}  // namespace pelorin::api
