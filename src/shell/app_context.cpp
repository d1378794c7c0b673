/*
 * Fills the application's identity, package metadata and main-window settings from compiled-in
 * constants. Only the asset table comes from the caller, and it is kept by pointer, so it must
 * outlive the returned context.
 */
#include "shell/app_context.hpp"

namespace pelorin::shell {

AppContext build_app_context(const AssetTable& assets) {
  // The window url uses the pelorin scheme that the shell serves from this asset table, and the
  // window sizes become GTK's default and minimum sizes.
  return AppContext{
      .product_name = "Pelorin",
      .version = "0.2.0",
      .identifier = "com.pelorin",
      .package =
          PackageMetadata{
              .name = "Pelorin",
              .version = {0, 2, 0},
              .authors = "The Pelorin authors",
              .description = "Follows League of Legends players through the Riot API and keeps the history of "
                             "their co-players",
              .package_name = "pelorin",
          },
      .main_window =
          WindowConfig{
              .label = "main",
              .url = "pelorin://localhost/",
              .title = "Pelorin",
              .width = 1280,
              .height = 800,
              .min_width = 1024,
              .min_height = 720,
              .zoom_hotkeys = false,
          },
      .window_icon_png = window_icon_png(),
      .assets = &assets,
  };
}

}  // namespace pelorin::shell
