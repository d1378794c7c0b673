#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <source_location>
#include <string_view>

namespace pelorin::test {

// The value of a future that a fault could leave unready for good (a stop request not obeyed, a
// joined crawl never told its result). Past `limit` the test fails there and its process ends at
// once: the thread that should have made it ready cannot be made to end, and waiting for it, as
// joining it or destroying a std::async future does, would turn the failure into a time-out.
// The failure names the caller's line.
template <class T>
T ready_or_fail(std::future<T>& future, std::string_view what, std::chrono::seconds limit = std::chrono::seconds(30),
                std::source_location caller = std::source_location::current()) {
  if (future.wait_for(limit) != std::future_status::ready) {
    ADD_FAILURE_AT(caller.file_name(), static_cast<int>(caller.line()))
        << what << " has not ended within " << limit.count() << " s";
    // The process ends before gtest's summary or report: stderr keeps the reason.
    std::fprintf(stderr, "%s:%u: %.*s has not ended within %lld s\n", caller.file_name(), caller.line(),
                 static_cast<int>(what.size()), what.data(), static_cast<long long>(limit.count()));
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
  }
  return future.get();
}

}  // namespace pelorin::test
