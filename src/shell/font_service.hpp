#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelorin::shell {

// The public web-font service as the page document names it: the host of its style sheets and the
// host of its font files.
inline constexpr std::string_view kFontStyleHost = "https://fonts.googleapis.com";
inline constexpr std::string_view kFontFileHost = "https://fonts.gstatic.com";

// The address a setting names ("https://host[:port][/path]", or "http://" and a loopback host,
// without a trailing "/"); nothing when the text is not such an address or holds characters that
// have no place in one.
std::optional<std::string> font_service_address(std::string_view setting);

// PELORIN_FONTS_URL when set and not blank and such an address; nothing (the public service)
// otherwise, with a warning when the setting was given but refused.
std::optional<std::string> font_service_from_environment();

// The page document naming `address` wherever it names either host of the public service.
std::string with_font_service(std::string_view document, std::string_view address);

}  // namespace pelorin::shell
