/*
 * Implements the fake clock with every member under one mutex; a sleep advances the time instead
 * of waiting, and advance() moves it without recording a sleep.
 */
#include "support/fake_clock.hpp"

namespace pelorin::test {

FakeClock::time_point FakeClock::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

bool FakeClock::sleep_for(duration length, std::stop_token stop) {
  if (stop.stop_requested()) return false;
  std::lock_guard lock(mutex_);
  sleeps_.push_back(length);
  now_ += length;
  return true;
}

void FakeClock::advance(duration length) {
  std::lock_guard lock(mutex_);
  now_ += length;
}

std::vector<FakeClock::duration> FakeClock::sleeps() const {
  std::lock_guard lock(mutex_);
  return sleeps_;
}

}  // namespace pelorin::test
