#pragma once

#include <cstddef>
#include <string_view>

namespace pelorin::shell {

// The application's own origin: the only one whose pages may invoke anything.
inline constexpr std::string_view kAppOrigin = "pelorin://localhost";

// "scheme://host[:port]" of an absolute address, lower-cased scheme and host; empty when the
// address has no authority.
std::string origin_of(std::string_view uri);

// Whether a page of `origin` in the window `window` may invoke `command`. Shell-module commands are
// named "plugin:<module>|<command>"; any other name is one of the program's commands, admitted
// without the table. `url` is the address that `plugin:opener|open_url` is asked to open.
bool admit(std::string_view command, std::string_view origin, std::string_view window, std::string_view url = {});

// Whether the link opener may hand `url` to the system: mailto:, tel:, http:// and https:// only.
bool in_opener_scope(std::string_view url);

// Whether `text` matches the glob `pattern` as a whole; "*" matches any run of characters.
bool glob_match(std::string_view pattern, std::string_view text);

// How many shell-module commands the page may invoke.
std::size_t permitted_shell_command_count();

}  // namespace pelorin::shell

namespace pelorin::shell {

enum class Navigation {
  Allow,           // stays inside the application's origin
  OpenExternally,  // a link the user followed: hand it to the system's handler, stay put
  Block,
};

// The origin gate for every navigation of every frame, new windows included: the view only ever
// shows the application's own pages.
Navigation judge_navigation(std::string_view uri, bool user_gesture);

}  // namespace pelorin::shell
