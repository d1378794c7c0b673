#include "riot/riot_get.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include "core/logging.hpp"
#include "http/status.hpp"

namespace pelorin::riot {
namespace {

constexpr std::string_view kTarget = "pelorin_lib::riot::client";
constexpr std::uint32_t kLastRateLimitedRetry = 3;
constexpr std::uint32_t kLastServerErrorRetry = 2;
constexpr std::uint64_t kDefaultRetryAfter = 2;
constexpr auto kFirstBackoff = std::chrono::milliseconds(500);
// A day: no longer wait makes sense, and repeated waits stay far from the clock's range.
constexpr std::uint64_t kLongestRetryAfter = 24 * 3600;

AppError cancelled() { return AppError::Other{"cancelled"}; }

// Sends `request` once, on a place in the limiter. A request that libcurl sends again on a fresh
// connection (the reused one died under it) reached Riot twice: the second send takes a place of
// its own when one is free at once. When none is, it is not sent there, where the exchange's
// time-out runs: it waits for a place as any send does and goes again. Such a round is neither an
// attempt nor a failure of the call.
Result<http::Response, http::Error> send_paced(const RiotClient& client, http::Request& request,
                                               std::uint32_t attempt) {
  for (;;) {
    auto place = client.limiter().acquire(request.stop);
    if (!place) return fail(http::Error{http::Error::Kind::Cancelled, {}, 0});
    log::debug(kTarget, "GET", {{"url", request.url}, {"attempt", attempt}});
    std::vector<RateLimiter::Place> resends;
    request.before_resend = [&] {
      // The sends before this one are over: Riot has counted them by now, if ever.
      place->settle();
      for (auto& resend : resends) resend.settle();
      auto extra = client.limiter().try_acquire();
      if (!extra) return false;
      log::debug(kTarget, "GET re-sent on a fresh connection", {{"url", request.url}, {"attempt", attempt}});
      resends.push_back(std::move(*extra));
      return true;
    };
    // Riot counted the request before its reply's head came back: from then on the place's instant
    // is known, however long the connection took.
    request.on_head = [&] {
      place->settle();
      for (auto& resend : resends) resend.settle();
    };
    auto sent = client.http().send(request);
    place->settle();
    resends.clear();
    if (sent || sent.error().kind != http::Error::Kind::NotResent) return sent;
    log::debug(kTarget, "no place for a re-send: waiting for one", {{"url", request.url}, {"attempt", attempt}});
  }
}

}  // namespace

std::uint64_t parse_retry_after(std::optional<std::string_view> value) {
  if (!value) return kDefaultRetryAfter;
  std::string_view text = *value;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c == '\t' || (c > 0x20 && c < 0x7F); })) {
    return kDefaultRetryAfter;
  }
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return kDefaultRetryAfter;
  std::uint64_t seconds = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return kDefaultRetryAfter;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (seconds > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return kDefaultRetryAfter;
    seconds = seconds * 10 + digit;
  }
  return seconds;
}

Duration retry_wait(std::uint64_t retry_after) {
  const auto seconds = std::min(retry_after, kLongestRetryAfter) + 1;
  return std::chrono::seconds(static_cast<std::int64_t>(seconds));
}

bool may_carry_key(std::string_view url) {
  constexpr std::string_view https = "https://";
  constexpr std::string_view http = "http://";
  if (url.starts_with(https)) return true;
  if (!url.starts_with(http)) return false;
  auto authority = url.substr(http.size());
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority;
  if (host.starts_with('[')) {
    host = host.substr(0, host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

AppResult<std::string> riot_fetch(const RiotClient& client, Routing routing, std::string_view path,
                                  std::stop_token stop) {
  const auto url = client.url(routing, path);
  if (!may_carry_key(url)) return fail(AppError::Http{http::Error{http::Error::Kind::Builder, {}, 0}});

  for (std::uint32_t attempt = 1;; ++attempt) {
    auto key = client.api_key();
    if (!key) return fail(AppError::MissingApiKey{});
    http::Request request;
    request.url = url;
    request.headers.add("X-Riot-Token", std::move(*key));
    request.stop = stop;
    request.wants_body = [](std::uint16_t status) { return status >= 200 && status <= 299; };
    auto sent = send_paced(client, request, attempt);
    if (!sent) {
      if (sent.error().kind == http::Error::Kind::Cancelled) return fail(cancelled());
      return fail(AppError::Http{std::move(sent).error()});
    }
    auto& reply = sent.value();
    const auto status = reply.status;
    log::debug(kTarget, "GET answered", {{"url", url}, {"status", http::status_line(status)}});

    if (status >= 200 && status <= 299) return std::move(reply.body);
    if (status == 401) return fail(AppError::Unauthorized{});
    if (status == 403) return fail(AppError::Forbidden{});
    if (status == 404) return fail(AppError::NotFound{});
    if (status == 429) {
      const auto retry_after = parse_retry_after(reply.headers.get("Retry-After"));
      if (attempt > kLastRateLimitedRetry) return fail(AppError::RateLimited{retry_after});
      log::warn(kTarget, "429 \u2014 sleeping then retrying", {{"retry_after", retry_after}});
      const RateLimiter::RetryAfterSleep asleep(client.limiter());
      if (!client.clock().sleep_for(retry_wait(retry_after), stop)) return fail(cancelled());
      continue;
    }
    if (status >= 500 && status <= 599) {
      if (attempt > kLastServerErrorRetry) return fail(AppError::ServerError{status});
      const Duration backoff = kFirstBackoff * (1 << (attempt - 1));
      log::warn(kTarget, "5xx \u2014 backing off",
                {{"status", http::status_line(status)}, {"backoff", format_duration(backoff)}});
      if (!client.clock().sleep_for(backoff, stop)) return fail(cancelled());
      continue;
    }
    return fail(AppError::Other{"unexpected status " + http::status_line(status) + " for " + url});
  }
}

}  // namespace pelorin::riot
