/*
 * Admits Riot requests through two sliding windows, 20 per second and 100 per 120 seconds, each a
 * list of places with their instants. pass() checks both windows under both locks and records a
 * place in both only when both admit. acquire() repeats pass(), sleeping on the clock for the
 * longer wait. A place starts at kUnsettled and gets the current instant when its Place handle is
 * settled or destroyed. status() reads both windows and the Retry-After sleeper count for the
 * page.
 */
#include "riot/rate_limiter.hpp"

#include <algorithm>
#include <charconv>
#include <utility>

#include "core/logging.hpp"

namespace pelorin::riot {
namespace {

constexpr std::string_view kTarget = "pelorin_lib::riot::client";

// Clamps to zero when then lies after now, as for a kUnsettled place, which therefore looks brand
// new and is never pruned.
Duration elapsed_since(Instant then, Instant now) { return now > then ? now - then : Duration::zero(); }

}  // namespace

RateWindow::RateWindow(std::size_t max, Duration window, Duration margin)
    : max_(max), window_(window), margin_(margin) {
  places_.reserve(max);
}

void RateWindow::prune(Instant now) {
  // A place leaves after window plus margin: with a 1 s window and a 10 ms margin, a place settled
  // at t=0 is dropped from t=1.010 s on.
  std::erase_if(places_, [&](const Place& place) { return elapsed_since(place.at, now) >= window_ + margin_; });
}

void RateWindow::record(Instant at, std::uint64_t id) { places_.push_back({id, at}); }

void RateWindow::settle(std::uint64_t id, Instant at) {
  for (auto& place : places_) {
    if (place.id == id) place.at = at;
  }
}

std::optional<Duration> RateWindow::check(Instant now) {
  prune(now);
  if (places_.size() < max_) return std::nullopt;
  Duration oldest = Duration::zero();
  for (const auto& place : places_) oldest = std::max(oldest, elapsed_since(place.at, now));
  // The wait lasts until the oldest place leaves, plus kWakeMargin: 1000 + 10 − 400 + 5 = 615 ms
  // when the oldest is 400 ms old. If every place is unsettled, the oldest counts as age zero and
  // the wait is 1015 ms.
  return window_ + margin_ - oldest + kWakeMargin;
}

std::optional<Duration> RateWindow::try_acquire(Instant now) {
  auto wait = check(now);
  if (!wait) record(now);
  return wait;
}

std::size_t RateWindow::used(Instant now) {
  prune(now);
  return places_.size();
}

// The moved-from handle loses its limiter pointer, so only the new handle settles the place.
RateLimiter::Place::Place(Place&& other) noexcept : limiter_(std::exchange(other.limiter_, nullptr)), id_(other.id_) {}

RateLimiter::Place::~Place() { settle(); }

void RateLimiter::Place::settle() {
  // exchange clears the pointer before the call, so a second settle() or the destructor does
  // nothing.
  if (limiter_ != nullptr) std::exchange(limiter_, nullptr)->settle(id_);
}

RateLimiter::RateLimiter(runtime::Clock& clock, Duration margin)
    : clock_(clock), short_window_(20, std::chrono::seconds(1), margin),
      long_window_(100, std::chrono::seconds(120), margin) {}

std::variant<RateLimiter::Place, Duration> RateLimiter::pass() {
  // Both locks for the few comparisons of one pass, always short before long (as status()), so
  // that a place is taken in both windows or in neither.
  std::unique_lock short_lock(short_mutex_);
  std::unique_lock long_lock(long_mutex_);
  const auto now = clock_.now();
  const auto s = short_window_.check(now);
  const auto l = long_window_.check(now);
  // A refusal records nothing in either window, and the wait is the longer of the two: 20 ms short
  // and 3 s long gives 3 s.
  if (s || l) return std::max(s.value_or(Duration::zero()), l.value_or(Duration::zero()));
  // Ids start at 1 and grow only under both locks, so each id names exactly one place for settle()
  // to find in both windows.
  const auto id = next_id_++;
  short_window_.record(kUnsettled, id);
  long_window_.record(kUnsettled, id);
  return Place(*this, id);
}

std::optional<RateLimiter::Place> RateLimiter::acquire(std::stop_token stop) {
  for (;;) {
    auto outcome = pass();
    if (auto* place = std::get_if<Place>(&outcome)) return std::move(*place);
    const auto wait = std::get<Duration>(outcome);
    log::debug(kTarget, "rate-limit: sleeping", {{"max_wait", format_duration(wait)}});
    // A false from sleep_for ends the wait with nothing; a refused pass recorded no place, so
    // there is nothing to release.
    if (!clock_.sleep_for(wait, stop)) return std::nullopt;
  }
}

std::optional<RateLimiter::Place> RateLimiter::try_acquire() {
  auto outcome = pass();
  if (auto* place = std::get_if<Place>(&outcome)) return std::move(*place);
  return std::nullopt;
}

// Takes the locks in the same short-then-long order as pass() and status(), so these calls cannot
// deadlock against each other.
void RateLimiter::settle(std::uint64_t id) {
  std::unique_lock short_lock(short_mutex_);
  std::unique_lock long_lock(long_mutex_);
  const auto now = clock_.now();
  short_window_.settle(id, now);
  long_window_.settle(id, now);
}

RateLimitStatus RateLimiter::status() {
  const auto now = clock_.now();
  std::unique_lock short_lock(short_mutex_);
  std::unique_lock long_lock(long_mutex_);
  RateLimitStatus status;
  status.short_used = short_window_.used(now);
  status.short_max = short_window_.max();
  status.short_window_secs = std::chrono::duration_cast<std::chrono::seconds>(short_window_.window()).count();
  status.long_used = long_window_.used(now);
  status.long_max = long_window_.max();
  status.long_window_secs = std::chrono::duration_cast<std::chrono::seconds>(long_window_.window()).count();
  // Waiting is also true while any RetryAfterSleep lives; that count is atomic and changes outside
  // both locks.
  status.waiting = status.short_used >= status.short_max || status.long_used >= status.long_max ||
                   retry_after_sleeps_ > 0;
  return status;
}

std::string format_duration(Duration duration) {
  // Rounds up to whole milliseconds: 999.2 ms becomes 1000 and prints "1s", 1200 prints "1.2s",
  // and 120055 prints "120.055s".
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(duration).count();
  char buffer[32];
  auto* end = std::to_chars(buffer, buffer + sizeof buffer, ms < 1000 ? ms : ms / 1000).ptr;
  std::string out(buffer, end);
  if (ms < 1000) return out + "ms";
  if (auto fraction = ms % 1000; fraction != 0) {
    char digits[4] = {static_cast<char>('0' + fraction / 100), static_cast<char>('0' + fraction / 10 % 10),
                      static_cast<char>('0' + fraction % 10), 0};
    std::string tail(digits);
    // The fraction is non-zero here, so at least one digit survives the cut: a 50 ms part gives
    // "050", then "05", so the output is "1.05s".
    tail.erase(tail.find_last_not_of('0') + 1);
    out += '.' + tail;
  }
  return out + "s";
}

}  // namespace pelorin::riot
