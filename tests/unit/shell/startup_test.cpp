/*
 * Tests run_with_stack, which runs a body on a new thread with the requested stack size and
 * reports Finished, Failed with the exception text, or NotCreated with an error. Also tests
 * build_app_context, which points at the given asset table, sets the main window URL and carries
 * the window icon.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstring>
#include <limits>
#include <stdexcept>

#include "app/stack_thread.hpp"
#include "app/startup.hpp"
#include "shell/app_context.hpp"

namespace pelorin {
namespace {

TEST(RunWithStack, RunsTheBodyOnAThreadWithTheAskedStack) {
  std::size_t stack = 0;
  bool other_thread = false;
  const auto caller = pthread_self();
  // Inside the body, pthread_getattr_np reads the running thread's stack size, and comparing the
  // thread with the caller's shows the body ran elsewhere.
  const auto outcome = app::run_with_stack(kConfigStackBytes, [&] {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_getattr_np(pthread_self(), &attributes), 0);
    pthread_attr_getstacksize(&attributes, &stack);
    pthread_attr_destroy(&attributes);
    other_thread = !pthread_equal(pthread_self(), caller);
  });
  EXPECT_EQ(outcome.status, app::ThreadOutcome::Status::Finished);
  EXPECT_TRUE(other_thread);
  // Checked with >= because the system may round the requested size up.
  EXPECT_GE(stack, std::size_t{8} * 1024 * 1024);
}

TEST(RunWithStack, ReportsAFailedBodyAndAThreadThatCannotBeMade) {
  const auto failed = app::run_with_stack(kConfigStackBytes, [] { throw std::runtime_error("context broke"); });
  EXPECT_EQ(failed.status, app::ThreadOutcome::Status::Failed);
  EXPECT_EQ(failed.error, "context broke");

  // A stack of half the address space cannot be created, so the run reports NotCreated and fills
  // in an error text.
  const auto not_created = app::run_with_stack(std::numeric_limits<std::size_t>::max() / 2, [] {});
  EXPECT_EQ(not_created.status, app::ThreadOutcome::Status::NotCreated);
  EXPECT_FALSE(not_created.error.empty());
}

TEST(AppContext, RefersToTheGivenTableAndCarriesA32PixelIcon) {
  const shell::AssetTable table{};
  const auto context = shell::build_app_context(table);
  EXPECT_EQ(context.assets, &table);
  EXPECT_EQ(context.main_window.url, "pelorin://localhost/");
  // The icon is a PNG whose header says 32 × 32, 8-bit RGBA.
  const auto png = context.window_icon_png;
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
  // Reads a big-endian 32-bit value. In the PNG format, the IHDR width is at byte 16, the height
  // at 20, the bit depth at 24 and the colour type at 25.
  const auto be32 = [&](std::size_t at) { return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3]; };
  EXPECT_EQ(be32(16), 32);
  EXPECT_EQ(be32(20), 32);
  EXPECT_EQ(png[24], 8);
  EXPECT_EQ(png[25], 6);
}

}  // namespace
}  // namespace pelorin
