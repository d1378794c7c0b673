#include "shell/font_service.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/logging.hpp"
#include "shell/assets.hpp"
#include "support/env_var.hpp"

namespace pelorin::shell {
namespace {

TEST(FontService, TakesHttpsAddressesAndPlainHttpOnlyToALoopbackHost) {
  const struct {
    std::string_view setting;
    std::optional<std::string> address;
  } cases[] = {
      {"http://127.0.0.1:4100", "http://127.0.0.1:4100"},
      {"https://fonts.example.org/", "https://fonts.example.org"},
      {"http://[::1]:8080/fonts//", "http://[::1]:8080/fonts"},
      {"http://localhost/fonts", "http://localhost/fonts"},
      // What it serves goes into the page: over plain http, anyone on the way could change it.
      {"http://fonts.example.org", std::nullopt},
      {"http://127.0.0.1.example.org", std::nullopt},
      {"http://127.0.0.1@fonts.example.org", std::nullopt},
      {"ftp://127.0.0.1", std::nullopt},
      {"127.0.0.1:4100", std::nullopt},
      {"http://", std::nullopt},
      {"http:///path", std::nullopt},
      // Would leave the attribute or change the request's query.
      {"http://a\"><script>", std::nullopt},
      {"http://a b", std::nullopt},
      {"http://a/?x=1#", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    EXPECT_EQ(font_service_address(c.setting), c.address);
  }
}

// A refused setting leaves the page on the public service and says so in the log.
TEST(FontService, ARefusedSettingGivesThePublicServiceWithAWarning) {
  for (const std::string value : {"http://fonts.example.org", "fonts.example.org"}) {
    SCOPED_TRACE(value);
    test::EnvVar setting("PELORIN_FONTS_URL", value);
    log::Capture capture;
    EXPECT_EQ(font_service_from_environment(), std::nullopt);
    const auto events = capture.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].level, log::Level::Warn);
    EXPECT_EQ(events[0].message,
              "the web-font service setting is not an https address or an http one to a loopback host; the public "
              "service is used");
    EXPECT_EQ(events[0].fields, (decltype(events[0].fields){{"setting", "PELORIN_FONTS_URL"}, {"value", value}}));
  }
  test::EnvVar setting("PELORIN_FONTS_URL", "https://fonts.example.org/");
  EXPECT_EQ(font_service_from_environment(), "https://fonts.example.org");
}

// The built page document: both hosts of the public service, in its hints and its style sheet,
// name the setting's address; the request itself stays as the page builds it.
TEST(FontService, PageDocumentNamesTheAddressForBothHosts) {
  const auto page = embedded_assets().lookup("/index.html");
  ASSERT_TRUE(page.has_value());
  ASSERT_NE(page->find(kFontStyleHost), std::string::npos);
  ASSERT_NE(page->find(kFontFileHost), std::string::npos);

  const std::string address = "http://127.0.0.1:4100";
  const auto changed = with_font_service(*page, address);
  EXPECT_EQ(changed.find("fonts.googleapis.com"), std::string::npos);
  EXPECT_EQ(changed.find("fonts.gstatic.com"), std::string::npos);
  EXPECT_NE(changed.find("<link rel=\"preconnect\" href=\"" + address + "\" />"), std::string::npos);
  EXPECT_NE(changed.find("<link rel=\"preconnect\" href=\"" + address + "\" crossorigin />"), std::string::npos);
  const auto css = page->find(std::string(kFontStyleHost) + "/css2?");
  ASSERT_NE(css, std::string::npos);
  const auto query = page->substr(css + kFontStyleHost.size(), page->find('"', css) - css - kFontStyleHost.size());
  EXPECT_NE(changed.find("href=\"" + address + query + "\""), std::string::npos) << changed;
  // Everything else is untouched.
  EXPECT_EQ(changed.size(), page->size() - 2 * kFontStyleHost.size() - kFontFileHost.size() + 3 * address.size());
}

}  // namespace
}  // namespace pelorin::shell
