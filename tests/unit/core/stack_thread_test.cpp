/*
 * Tests core::run_with_stack, which runs a body on a new thread with a requested stack size. It
 * returns a ThreadOutcome whose status is Finished, Failed with the thrown message, or NotCreated
 * with a non-empty error.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <limits>
#include <stdexcept>

#include "core/stack_thread.hpp"

namespace pelorin {
namespace {

// The stack start-up asks for its configuration thread.
constexpr std::size_t kStackBytes = 8 * 1024 * 1024;

TEST(RunWithStack, RunsTheBodyOnAThreadWithTheAskedStack) {
  std::size_t stack = 0;
  bool other_thread = false;
  const auto caller = pthread_self();
  const auto outcome = core::run_with_stack(kStackBytes, [&] {
    pthread_attr_t attributes;
    // pthread_getattr_np reads the running thread's attributes; it is a glibc extension.
    ASSERT_EQ(pthread_getattr_np(pthread_self(), &attributes), 0);
    pthread_attr_getstacksize(&attributes, &stack);
    pthread_attr_destroy(&attributes);
    other_thread = !pthread_equal(pthread_self(), caller);
  });
  EXPECT_EQ(outcome.status, core::ThreadOutcome::Status::Finished);
  EXPECT_TRUE(other_thread);
  // GE because the system may round the stack size up.
  EXPECT_GE(stack, kStackBytes);
}

TEST(RunWithStack, ReportsAFailedBodyAndAThreadThatCannotBeMade) {
  const auto failed = core::run_with_stack(kStackBytes, [] { throw std::runtime_error("context broke"); });
  EXPECT_EQ(failed.status, core::ThreadOutcome::Status::Failed);
  EXPECT_EQ(failed.error, "context broke");

  // Half of the largest size_t cannot be reserved as a stack, so creating the thread fails and the
  // body never runs.
  const auto not_created = core::run_with_stack(std::numeric_limits<std::size_t>::max() / 2, [] {});
  EXPECT_EQ(not_created.status, core::ThreadOutcome::Status::NotCreated);
  EXPECT_FALSE(not_created.error.empty());
}

}  // namespace
}  // namespace pelorin
