/*
 * Decides which page commands and navigations the shell lets through. admit first demands the
 * application origin and lets the program's own commands pass. It checks
 * "plugin:<module>|<command>" names against the module table and the window pattern, and open_url
 * is also limited by the opener scope. judge_navigation uses origin_of and the same opener scope,
 * and glob_match serves both the scope and the window checks.
 */
#include "shell/permissions.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace pelorin::shell {
namespace {

struct Module {
  std::string_view name;
  std::initializer_list<std::string_view> commands;
};

// The default permission sets of the shell's modules and of the link opener. The key-value store's
// set is left out on purpose: the settings (and the Riot key in them) are never reachable from the
// page, only through the program's own commands.
const std::array<Module, 10> kPermitted = {{
    {"app",
     {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "supports_multiple_windows",
      "app_version", "version"}},
    {"event", {"emit", "emit_to", "listen", "unlisten"}},
    {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
    {"menu",
     {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup", "prepend",
      "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
      "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon", "set_text",
      "text"}},
    {"opener", {"open_url", "reveal_item_in_dir"}},
    {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}},
    {"resources", {"close"}},
    {"tray",
     {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template", "set_menu",
      "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
    {"webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
    {"window",
     {"activity_name", "available_monitors", "current_monitor", "cursor_position", "get_all_windows",
      "inner_position", "inner_size", "internal_toggle_maximize", "is_always_on_top", "is_closable", "is_decorated",
      "is_enabled", "is_focused", "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable",
      "is_minimized", "is_resizable", "is_visible", "monitor_from_point", "outer_position", "outer_size",
      "primary_monitor", "scale_factor", "scene_identifier", "theme", "title"}},
}};

// A window whose label glob-matches this may use shell commands; with no "*" in it, only the exact
// label "main" matches.
constexpr std::string_view kWindowPattern = "main";
constexpr std::array<std::string_view, 4> kOpenerScope = {"mailto:*", "tel:*", "http://*", "https://*"};
constexpr std::string_view kShellPrefix = "plugin:";

// An unknown module and an unknown command both refuse: "window|title" passes, "window|set_title"
// does not.
bool table_permits(std::string_view module, std::string_view command) {
  const auto found = std::find_if(kPermitted.begin(), kPermitted.end(), [&](const Module& m) { return m.name == module; });
  if (found == kPermitted.end()) return false;
  return std::find(found->commands.begin(), found->commands.end(), command) != found->commands.end();
}

// ASCII-only lower-casing, independent of the locale.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

}  // namespace

// Backtracks to the last "*": "a*b" against "axb" first fails at 'x', then lets "*" take "x" and
// matches "b". Trailing stars match an empty rest.
bool glob_match(std::string_view pattern, std::string_view text) {
  // Iterative match with one backtrack point: the last "*" seen.
  std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool in_opener_scope(std::string_view url) {
  return std::any_of(kOpenerScope.begin(), kOpenerScope.end(), [&](std::string_view pattern) { return glob_match(pattern, url); });
}

std::string origin_of(std::string_view uri) {
  const auto colon = uri.find("://");
  if (colon == std::string_view::npos || colon == 0) return {};
  const auto authority_start = colon + 3;
  auto authority_end = uri.find_first_of("/?#", authority_start);
  if (authority_end == std::string_view::npos) authority_end = uri.size();
  auto authority = uri.substr(authority_start, authority_end - authority_start);
  // Credentials are no part of the origin.
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (authority.empty()) return {};
  std::string origin;
  for (char c : uri.substr(0, colon)) origin += lower(c);
  origin += "://";
  for (char c : authority) origin += lower(c);
  return origin;
}

// The origin is compared exactly with kAppOrigin. A "plugin:" name with no "|" is refused, and
// "plugin:opener|open_url" needs the table, the "main" window and a URL in scope.
bool admit(std::string_view command, std::string_view origin, std::string_view window, std::string_view url) {
  if (origin != kAppOrigin) return false;
  if (!command.starts_with(kShellPrefix)) return true;
  const auto rest = command.substr(kShellPrefix.size());
  const auto bar = rest.find('|');
  if (bar == std::string_view::npos) return false;
  const auto module = rest.substr(0, bar);
  const auto name = rest.substr(bar + 1);
  if (!table_permits(module, name) || !glob_match(kWindowPattern, window)) return false;
  if (module == "opener" && name == "open_url") return in_opener_scope(url);
  return true;
}

// Sums the sizes of the command lists of all ten modules.
std::size_t permitted_shell_command_count() {
  std::size_t count = 0;
  for (const auto& module : kPermitted) count += module.commands.size();
  return count;
}

}  // namespace pelorin::shell

namespace pelorin::shell {

Navigation judge_navigation(std::string_view uri, bool user_gesture) {
  if (origin_of(uri) == kAppOrigin || uri == "about:blank") return Navigation::Allow;
  if (user_gesture && in_opener_scope(uri)) return Navigation::OpenExternally;
  return Navigation::Block;
}

}  // namespace pelorin::shell
