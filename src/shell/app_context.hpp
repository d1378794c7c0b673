#pragma once

#include <span>
#include <string>
#include <string_view>

#include "shell/assets.hpp"

namespace pelorin::shell {

struct SemanticVersion {
  unsigned major;
  unsigned minor;
  unsigned patch;
};

struct PackageMetadata {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string package_name;
};

// The one window. Settings not listed keep the toolkit's defaults: resizable, decorated, placed by
// the system, not always on top, with a taskbar entry.
struct WindowConfig {
  std::string label;
  std::string url;  // the page inside the application's origin
  std::string title;
  double width;
  double height;
  double min_width;
  double min_height;
  bool zoom_hotkeys;
};

struct AppContext {
  std::string product_name;
  std::string version;
  std::string identifier;  // names the application's data directory
  PackageMetadata package;
  WindowConfig main_window;
  std::span<const unsigned char> window_icon_png;  // 32 × 32, straight alpha
  const AssetTable* assets;
};

// The window icon's picture, embedded when the program is built.
std::span<const unsigned char> window_icon_png();

// Assembles the compiled-in context; the table is referred to, not copied.
AppContext build_app_context(const AssetTable& assets);

}  // namespace pelorin::shell
