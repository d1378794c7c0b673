#include "riot/rate_limiter.hpp"

#include <algorithm>
#include <charconv>

#include "app/logging.hpp"

namespace pelorin::riot {
namespace {

constexpr std::string_view kTarget = "pelorin_lib::riot::client";

Duration elapsed_since(Instant then, Instant now) { return now > then ? now - then : Duration::zero(); }

}  // namespace

RateWindow::RateWindow(std::size_t max, Duration window, Duration margin)
    : instants_(max), max_(max), window_(window), margin_(margin) {}

void RateWindow::prune(Instant now) {
  while (count_ > 0 && elapsed_since(instants_[front_], now) >= window_ + margin_) {
    front_ = (front_ + 1) % max_;
    --count_;
  }
}

void RateWindow::record(Instant now) {
  instants_[(front_ + count_) % max_] = now;
  ++count_;
}

std::optional<Duration> RateWindow::check(Instant now) {
  prune(now);
  if (count_ < max_) return std::nullopt;
  return window_ + margin_ - elapsed_since(instants_[front_], now) + kWakeMargin;
}

std::optional<Duration> RateWindow::try_acquire(Instant now) {
  auto wait = check(now);
  if (!wait) record(now);
  return wait;
}

std::size_t RateWindow::used(Instant now) {
  prune(now);
  return count_;
}

RateLimiter::RateLimiter(runtime::Clock& clock, Duration margin)
    : clock_(clock), short_window_(20, std::chrono::seconds(1), margin),
      long_window_(100, std::chrono::seconds(120), margin) {}

bool RateLimiter::acquire(std::stop_token stop) {
  for (;;) {
    Duration wait{};
    {
      // Both locks for the few comparisons of one pass, always short before long (as status()),
      // so that an instant is recorded in both windows or in neither.
      std::unique_lock short_lock(short_mutex_);
      std::unique_lock long_lock(long_mutex_);
      const auto now = clock_.now();
      const auto s = short_window_.check(now);
      const auto l = long_window_.check(now);
      if (!s && !l) {
        short_window_.record(now);
        long_window_.record(now);
        return true;
      }
      wait = std::max(s.value_or(Duration::zero()), l.value_or(Duration::zero()));
    }
    log::debug(kTarget, "rate-limit: sleeping", {{"max_wait", format_duration(wait)}});
    if (!clock_.sleep_for(wait, stop)) return false;
  }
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
  status.waiting = status.short_used >= status.short_max || status.long_used >= status.long_max;
  return status;
}

std::string format_duration(Duration duration) {
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(duration).count();
  char buffer[32];
  auto* end = std::to_chars(buffer, buffer + sizeof buffer, ms < 1000 ? ms : ms / 1000).ptr;
  std::string out(buffer, end);
  if (ms < 1000) return out + "ms";
  if (auto fraction = ms % 1000; fraction != 0) {
    char digits[4] = {static_cast<char>('0' + fraction / 100), static_cast<char>('0' + fraction / 10 % 10),
                      static_cast<char>('0' + fraction % 10), 0};
    std::string tail(digits);
    tail.erase(tail.find_last_not_of('0') + 1);
    out += '.' + tail;
  }
  return out + "s";
}

}  // namespace pelorin::riot
