#include "lcu/client.hpp"

#include <chrono>

#include "http/client.hpp"
#include "http/status.hpp"

namespace pelorin::lcu {

AppResult<std::optional<std::string>> lcu_get_body(const LockfileInfo& lockfile, std::string_view path,
                                                   std::stop_token stop) {
  // A client per call: nothing of the League client survives between requests.
  const auto client = http::Client::loopback_peer(std::chrono::seconds(5));
  const std::string url = "https://127.0.0.1:" + std::to_string(lockfile.port) + std::string(path);

  auto reply = client.send({.url = url,
                            .basic_auth = http::BasicAuth{"riot", lockfile.password},
                            .stop = std::move(stop),
                            .wants_body = [](std::uint16_t status) { return status != 404; }});
  if (!reply) {
    const auto& error = reply.error();
    if (error.kind == http::Error::Kind::Cancelled) return fail(AppError::Other{"cancelled"});
    if (error.kind != http::Error::Kind::Body) return fail(AppError::Other{"LCU request: " + error.text()});
    // The head arrived but the body could not be read: a success has no document, a failure an empty text.
    if (error.status >= 200 && error.status <= 299) {
      return fail(AppError::Other{"LCU JSON: error decoding response body"});
    }
    return fail(AppError::Other{"LCU " + http::status_line(error.status) + ": "});
  }
  if (reply->status == 404) return std::optional<std::string>{};
  if (reply->status < 200 || reply->status > 299) {
    return fail(AppError::Other{"LCU " + http::status_line(reply->status) + ": " + reply->text()});
  }
  return std::optional<std::string>{std::move(reply->body)};
}

}  // namespace pelorin::lcu
