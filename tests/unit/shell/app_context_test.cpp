/*
 * Checks that build_app_context keeps a pointer to the given asset table, sets the main window URL
 * and embeds a 32 × 32 RGBA PNG icon.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "shell/app_context.hpp"

namespace pelorin {
namespace {

TEST(AppContext, RefersToTheGivenTableAndCarriesA32PixelIcon) {
  const shell::AssetTable table{};
  const auto context = shell::build_app_context(table);
  EXPECT_EQ(context.assets, &table);
  EXPECT_EQ(context.main_window.url, "pelorin://localhost/");
  // The icon is a PNG whose header says 32 × 32, 8-bit RGBA.
  const auto png = context.window_icon_png;
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
  // PNG integers are big-endian; after the 8-byte signature, a 4-byte chunk length and the IHDR
  // tag, width sits at byte 16 and height at 20.
  const auto be32 = [&](std::size_t at) { return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3]; };
  EXPECT_EQ(be32(16), 32);
  EXPECT_EQ(be32(20), 32);
  EXPECT_EQ(png[24], 8);
  EXPECT_EQ(png[25], 6);
}

}  // namespace
}  // namespace pelorin
