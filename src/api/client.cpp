/*
 * Implements the client of the program's own back-end: URL helpers, status checks and ApiClient.
 * from_installation reads SOLVANE_API_URL and the key file. send turns a Call into an HTTP
 * request, adds the bearer key to writes only after write_refusal passes, and maps transport and
 * status failures to AppError. The header's fetch and upload both build on send. A key-file
 * refusal is kept in the client, so every later write fails with it.
 */
#include "api/client.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "api/app_key.hpp"
#include "core/logging.hpp"
#include "core/unicode.hpp"
#include "http/status.hpp"
#include "http/text.hpp"
#include "http/url.hpp"

namespace pelorin::api {
namespace {

constexpr std::size_t kStatusBodyCharacters = 500;

// Whether `text` holds only white space (or nothing); malformed UTF-8 is not blank.
bool is_blank(std::string_view text) {
  const auto decoded = unicode::decode_utf8(text);
  return decoded && std::all_of(decoded->begin(), decoded->end(), unicode::is_white_space);
}

AppError other(std::string text) { return AppError::Other{std::move(text)}; }

}  // namespace

std::string base_url_from(std::optional<std::string_view> configured) {
  std::string url(kDefaultBaseUrl);
  if (configured && http::decode_utf8_lossy(*configured) == *configured && !is_blank(*configured)) {
    url = std::string(*configured);
  }
  while (url.ends_with('/')) url.pop_back();
  return url;
}

std::string join_url(std::string_view base_url, std::string_view path) {
  std::string url(base_url);
  // Only a missing slash is added; a base ending in "/" joined with a path starting with one would
  // give "//", which base_url_from prevents by stripping.
  if (!path.starts_with('/')) url += '/';
  url += path;
  return url;
}

std::string with_season(std::string path, const std::optional<std::string>& season) {
  if (season) path += "?season=" + http::percent_encode(*season);
  return path;
}

std::string and_season(std::string path, const std::optional<std::string>& season) {
  if (season) path += "&season=" + http::percent_encode(*season);
  return path;
}

AppError map_request_error(const http::Error& error) { return other("API request failed: " + error.text()); }

AppError ApiClient::decode_failure() {
  // Built from a Decode error with no status, so every decode failure reads the same whatever the
  // reader reported.
  return other("API response decode failed: " + http::Error{http::Error::Kind::Decode, {}, 0}.text());
}

AppResult<http::Response> check_api_status(http::Response response) {
  if (response.status >= 200 && response.status <= 299) return response;
  const auto body = response.text();
  if (response.status == 404) return fail(AppError::NotFound{});
  // The body is quoted only up to its first 500 characters, so a large error page does not flood
  // the message.
  return fail(other("API returned " + http::status_line(response.status) + ": " +
                    std::string(http::utf8_prefix(body, kStatusBodyCharacters))));
}

ApiClient::ApiClient(std::string base_url, std::string app_key, std::chrono::milliseconds timeout)
    : base_url_(std::move(base_url)),
      app_key_(std::move(app_key)),
      // A request with the key follows redirects only within the back-end's own origin, so the key
      // never leaves it; reads carry nothing and follow like any client (an http address moved to https).
      http_(http::ClientOptions{.timeout = timeout, .redirects = http::Redirects::Follow}) {}

ApiClient ApiClient::from_installation() {
  const char* configured = std::getenv("SOLVANE_API_URL");
  auto base_url = base_url_from(configured ? std::optional<std::string_view>(configured) : std::nullopt);
  const auto path = app_key_path();
  std::string app_key;
  std::optional<std::string> refusal;
  // The reason names the file, never its content.
  if (auto key = read_app_key(path); !key) {
    // The reason is kept as well as logged, so write_refusal later reports the file's own reason
    // rather than the general missing-key text.
    refusal = key.error().message();
    log::warn("pelorin_lib::api", "back-end writes are disabled", {{"reason", *refusal}});
  } else if (!key.value()) {
    log::warn("pelorin_lib::api", "back-end writes are disabled", {{"reason", "no application key file at " + path.string()}});
  } else {
    app_key = std::move(*key.value());
  }
  // Built with the default timeout; the key stays empty when the file was absent or refused.
  ApiClient client(std::move(base_url), std::move(app_key));
  client.key_file_refusal_ = std::move(refusal);
  return client;
}

std::optional<AppError> ApiClient::write_refusal() const {
  if (key_file_refusal_) return other("API request failed: " + *key_file_refusal_);
  if (app_key_.empty()) {
    return other("API request failed: no application key is set (expected in " + app_key_path().string() + ")");
  }
  // url("") is the base URL plus "/", so the check is on the back-end's own address; an https
  // address or a loopback host passes, any other http address is refused.
  if (!http::is_https_or_loopback(url(""))) {
    return other("API request failed: the application key is only sent over https or to a loopback host, not to " +
                 base_url_);
  }
  return std::nullopt;
}

AppResult<http::Response> ApiClient::send(const Call& call, std::stop_token stop) const {
  http::Request request;
  request.url = url(call.path);
  request.stop = std::move(stop);
  // Both Write and Exists become POST with the call's body.
  if (call.kind == RequestKind::Get) {
    request.method = "GET";
  } else {
    request.method = "POST";
    request.body = call.body;
  }
  if (call.kind == RequestKind::Write) {
    // The refusal is checked before anything is sent, so a refused write never reaches the network
    // and never carries an empty key.
    if (auto refusal = write_refusal()) return fail(std::move(*refusal));
    request.headers.add("Authorization", "Bearer " + app_key_);
  }

  auto reply = http_.send(request);
  if (!reply) {
    // A stop request is reported as "cancelled" rather than as a request failure.
    if (reply.error().kind == http::Error::Kind::Cancelled) return fail(other("cancelled"));
    if (reply.error().kind != http::Error::Kind::Body) return fail(map_request_error(reply.error()));
    // The head arrived but the body broke off: an unreadable body counts as empty, so the status
    // decides (a fetch then fails to decode, a failure status quotes nothing).
    http::Response head;
    head.status = reply.error().status;
    head.url = request.url;
    reply = std::move(head);
  }
  // Exists replies use the HTTP client's status check, so any failing status, 404 included,
  // becomes "API request failed: ..." rather than NotFound.
  if (call.kind == RequestKind::Exists) {
    if (auto passed = http::check_status(*reply); !passed) return fail(map_request_error(passed.error()));
    return std::move(reply).value();
  }
  return check_api_status(std::move(reply).value());
}

AppResult<void> ApiClient::upload(const Call& call, std::stop_token stop) const {
  auto reply = send(call, std::move(stop));
  // Only a failure is passed on; the reply and its body are discarded.
  if (!reply) return fail(std::move(reply).error());
  return {};
}

}  // namespace pelorin::api
