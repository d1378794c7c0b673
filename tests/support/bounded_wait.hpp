#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string_view>

namespace pelorin::test {

// The value of a future that a fault could leave unready for good (a stop request not obeyed, a
// joined crawl never told its result). Past `limit` the test fails there and its process ends at
// once: the thread that should have made it ready cannot be made to end, and waiting for it, as
// joining it or destroying a std::async future does, would turn the failure into a time-out.
// The failure names the caller's line: `file` and `line` are left to their defaults, which the
// compiler fills in at the call (std::source_location would do the same, but Clang 14 cannot build
// libstdc++'s).
template <class T>
T ready_or_fail(std::future<T>& future, std::string_view what, std::chrono::seconds limit = std::chrono::seconds(30),
                const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  if (future.wait_for(limit) != std::future_status::ready) {
    ADD_FAILURE_AT(file, line) << what << " has not ended within " << limit.count() << " s";
    // The process ends before gtest's summary or report: stderr keeps the reason.
    std::fprintf(stderr, "%s:%d: %.*s has not ended within %lld s\n", file, line, static_cast<int>(what.size()),
                 what.data(), static_cast<long long>(limit.count()));
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
  }
  return future.get();
}

}  // namespace pelorin::test
