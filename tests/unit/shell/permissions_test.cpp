/*
 * Tests the rule functions of the shell's permission layer. admit decides whether a command may
 * run, given its origin, window and url argument. origin_of reduces a URI to a lowercase scheme,
 * host and port. judge_navigation picks Allow, OpenExternally or Block for a navigation.
 * glob_match matches a pattern containing * against the whole text. Each test runs a case table
 * with the inputs shown in the trace.
 */
#include "shell/permissions.hpp"

#include <gtest/gtest.h>

namespace pelorin::shell {
namespace {

constexpr std::string_view kApp = "pelorin://localhost";

// The url field matters only for the link opener, and every other command passes it empty. For the
// opener, an empty url is refused.
TEST(Admit, FollowsThePermissionTableWithoutTheStore) {
  struct Case {
    const char* command;
    std::string_view origin;
    const char* window;
    const char* url;
    bool admitted;
  };
  const Case cases[] = {
      // The program's commands need no entry, but still only from the application's own pages.
      {"has_api_key", kApp, "main", "", true},
      {"set_api_key", kApp, "main", "", true},
      {"has_api_key", "https://evil.example", "main", "", false},
      {"has_api_key", "pelorin://evil", "main", "", false},
      {"has_api_key", "", "main", "", false},
      // The page's subscription and its end.
      {"plugin:event|listen", kApp, "main", "", true},
      {"plugin:event|unlisten", kApp, "main", "", true},
      {"plugin:window|internal_toggle_maximize", kApp, "main", "", true},
      // No window creation, sizing or closing.
      {"plugin:window|create", kApp, "main", "", false},
      {"plugin:window|set_size", kApp, "main", "", false},
      {"plugin:window|close", kApp, "main", "", false},
      {"plugin:webview|create_webview_window", kApp, "main", "", false},
      // Only the window "main".
      {"plugin:event|listen", kApp, "other", "", false},
      {"plugin:event|listen", kApp, "mainx", "", false},
      // A remote page gets no shell command either.
      {"plugin:event|listen", "https://evil.example", "main", "", false},
      // The settings store is never reachable from the page.
      {"plugin:store|get", kApp, "main", "", false},
      {"plugin:store|set", kApp, "main", "", false},
      {"plugin:store|load", kApp, "main", "", false},
      // The link opener, inside its address scope only.
      {"plugin:opener|open_url", kApp, "main", "https://developer.example.com/", true},
      {"plugin:opener|open_url", kApp, "main", "http://example.com", true},
      {"plugin:opener|open_url", kApp, "main", "mailto:a@b.c", true},
      {"plugin:opener|open_url", kApp, "main", "tel:+33100000000", true},
      {"plugin:opener|open_url", kApp, "main", "file:///etc/passwd", false},
      {"plugin:opener|open_url", kApp, "main", "javascript:alert(1)", false},
      {"plugin:opener|open_url", kApp, "main", "", false},
      {"plugin:opener|open_url", "https://evil.example", "main", "https://example.com", false},
      // Malformed module names.
      {"plugin:event", kApp, "main", "", false},
      {"plugin:|listen", kApp, "main", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " from " + std::string(c.origin) + " in " + c.window + " " + c.url);
    EXPECT_EQ(admit(c.command, c.origin, c.window, c.url), c.admitted);
  }
  // 108 commands of the shell's default sets, less the 14 of the key-value store.
  EXPECT_EQ(permitted_shell_command_count(), 94u);
}

TEST(OriginOf, TakesSchemeHostAndPort) {
  // Userinfo, path, query and fragment are dropped, scheme and host are lowercased, and an
  // explicit port is kept. URIs without a host, such as about:blank or a file URL, give the empty
  // origin, which admit refuses.
  const std::pair<const char*, const char*> cases[] = {
      {"pelorin://localhost/p/Faker/KR1?season=s1#x", "pelorin://localhost"},
      {"pelorin://localhost", "pelorin://localhost"},
      {"PELORIN://LocalHost/", "pelorin://localhost"},
      {"https://user:pw@host.example:8443/a", "https://host.example:8443"},
      {"pelorin://localhost.evil.example/", "pelorin://localhost.evil.example"},
      {"about:blank", ""},
      {"file:///etc/passwd", ""},
      {"", ""},
  };
  for (const auto& [uri, origin] : cases) {
    SCOPED_TRACE(uri);
    EXPECT_EQ(origin_of(uri), origin);
  }
}

// OpenExternally needs both a user gesture and an address in the opener's scope. The application's
// pages and about:blank are allowed with or without a gesture. A host that only begins with
// localhost is blocked, because origins are compared whole.
TEST(JudgeNavigation, KeepsTheViewOnTheApplicationsPages) {
  struct Case {
    const char* uri;
    bool gesture;
    Navigation verdict;
  };
  const Case cases[] = {
      {"pelorin://localhost/", false, Navigation::Allow},
      {"pelorin://localhost/p/Faker/KR1", true, Navigation::Allow},
      {"about:blank", false, Navigation::Allow},
      {"https://developer.example.com/", true, Navigation::OpenExternally},
      {"mailto:a@b.c", true, Navigation::OpenExternally},
      // Not followed by the user (a script or a frame): neither shown nor handed on.
      {"https://developer.example.com/", false, Navigation::Block},
      {"file:///home/user/dropped.txt", true, Navigation::Block},
      {"file:///home/user/dropped.txt", false, Navigation::Block},
      {"pelorin://localhost.evil.example/", true, Navigation::Block},
      {"javascript:alert(1)", true, Navigation::Block},
      {"data:text/html,hi", true, Navigation::Block},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    EXPECT_EQ(judge_navigation(c.uri, c.gesture), c.verdict);
  }
}

// Matching is anchored at both ends, and * may match nothing. With several stars, a later b can be
// used, as in aXXbYYbZc.
TEST(GlobMatch, MatchesWholeText) {
  EXPECT_TRUE(glob_match("https://*", "https://a.b/c"));
  EXPECT_TRUE(glob_match("https://*", "https://"));
  EXPECT_FALSE(glob_match("https://*", "xhttps://a"));
  EXPECT_TRUE(glob_match("main", "main"));
  EXPECT_FALSE(glob_match("main", "main2"));
  EXPECT_TRUE(glob_match("a*b*c", "aXXbYYbZc"));
  EXPECT_FALSE(glob_match("a*b*c", "aXXbYYbZ"));
}

}  // namespace
}  // namespace pelorin::shell
