#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.hpp"
#include "http/error.hpp"

namespace pelorin::http {

// Initialises libcurl for the whole process. The program's start-up calls it before starting any
// thread; later calls (every Client constructor makes one) do nothing.
void global_init();

// Header fields in order, looked up by name without regard to case.
class Headers {
 public:
  Headers() = default;
  Headers(std::initializer_list<std::pair<std::string, std::string>> fields);

  void add(std::string name, std::string value);
  // The value of the first field named `name`.
  std::optional<std::string_view> get(std::string_view name) const;
  bool contains(std::string_view name) const { return get(name).has_value(); }

  const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

struct BasicAuth {
  std::string user{};
  std::string password{};
};

// Members carry initialisers so designated initialisers may leave any of them out.
struct Request {
  std::string method = "GET";
  std::string url{};
  Headers headers{};
  // Sent with Content-Type application/json unless the headers name another type.
  std::optional<std::string> body{};
  std::optional<BasicAuth> basic_auth{};
  // A stop request aborts the exchange at once, whatever stage it is in (Kind::Cancelled).
  std::stop_token stop{};
  // Called on the sending thread as soon as a final reply head has arrived.
  std::function<void()> on_head{};
  // Called on the sending thread before libcurl sends the request a second time, on a fresh
  // connection, because the reused one closed before any reply: the server may have counted both.
  // The exchange's time-out runs meanwhile, so it should not wait. False ends the exchange with
  // Kind::NotResent, the request having gone out once and never been answered.
  std::function<bool()> before_resend{};
  // Whether the body of a reply with this status is wanted (none: every body). An unwanted body is
  // neither awaited nor read: the reply ends at its head, with an empty body.
  bool (*wants_body)(std::uint16_t status) = nullptr;
};

struct Response {
  std::uint16_t status = 0;
  Headers headers{};
  std::string body{};  // the raw bytes, already decompressed
  std::string url{};   // the URL that gave this reply (after any redirect followed)

  // The body as UTF-8, each invalid sequence replaced with U+FFFD.
  std::string text() const;
};

enum class Redirects : std::uint8_t {
  None,    // a 3xx reply is handed back as the response
  // Followed. A request that carries credentials (Authorization, X-Riot-Token, Cookie, basic auth)
  // follows only while scheme, host and port stay the same; another origin is Kind::Redirect.
  Follow,
};

struct ClientOptions {
  std::chrono::milliseconds timeout = std::chrono::seconds(30);  // the whole exchange, body included
  Redirects redirects = Redirects::None;
  bool use_proxy = true;  // honour the environment's proxy settings
};

// One HTTP client with its own connection pool; copies share the pool, and send() may be called
// from any thread.
class Client {
 public:
  explicit Client(ClientOptions options = {});

  // A client for the League client's local interface: https to 127.0.0.1 only, its self-signed
  // certificate accepted, no proxy, no redirects. A request to any other URL is a builder error.
  static Client loopback_peer(std::chrono::milliseconds timeout);

  Result<Response, Error> send(const Request& request) const;

 private:
  struct Shared;
  Client(ClientOptions options, bool loopback_peer);

  std::shared_ptr<const Shared> shared_;
};

// Passes a reply whose status is below 400 or above 599; otherwise the client's status error
// ("HTTP status client error (404 Not Found) for url (...)").
Result<void, Error> check_status(const Response& response);

}  // namespace pelorin::http
