#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>

#include "json/error.hpp"
#include "json/json.hpp"
#include "riot/client.hpp"
#include "riot/error.hpp"

namespace pelorin::riot {

// The seconds a 429 asks us to wait: an optional "+" and decimal digits fitting 64 unsigned bits,
// made of visible ASCII; anything else, or no header, gives 2.
std::uint64_t parse_retry_after(std::optional<std::string_view> value);
// retry_after + 1 s, saturating far below the clock's range instead of overflowing.
Duration retry_wait(std::uint64_t retry_after);
// Whether the bearer key may be sent to `url`: https anywhere, plain http only to a loopback host.
bool may_carry_key(std::string_view url);

// One Riot request with its key, pacing, retries and status mapping; the body of the 2xx reply.
// A stop request, while waiting or while a request is in flight, ends the call with AppError::Other
// "cancelled". The body of a reply outside 2xx is never read: its head decides.
AppResult<std::string> riot_fetch(const RiotClient& client, Routing routing, std::string_view path,
                                  std::stop_token stop = {});

// riot_fetch, then `decode` (text -> Result<T, json::Error>) on the body. A body that does not
// decode is the HTTP client's decoding error, as Riot sent something other than what was asked.
template <class T, class Decode>
  requires std::invocable<Decode&, std::string_view>
AppResult<T> riot_get(const RiotClient& client, Routing routing, std::string_view path, Decode&& decode,
                      std::stop_token stop = {}) {
  auto body = riot_fetch(client, routing, path, std::move(stop));
  if (!body) return fail(std::move(body).error());
  auto decoded = decode(std::string_view(body.value()));
  if (!decoded) return fail(AppError::Http{http::Error{http::Error::Kind::Decode, {}, 0}});
  return T(std::move(decoded).value());
}

// riot_get decoding the body with the strict record reader: a Riot record, a list, or a free-form
// nlohmann::json value.
template <class T>
AppResult<T> riot_get(const RiotClient& client, Routing routing, std::string_view path, std::stop_token stop = {}) {
  return riot_get<T>(client, routing, path, [](std::string_view text) { return json::read<T>(text); },
                     std::move(stop));
}

}  // namespace pelorin::riot
