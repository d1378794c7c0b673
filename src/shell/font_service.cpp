/*
 * Turns an environment setting into a web-font service address and rewrites the page document to
 * use it. font_service_from_environment checks the setting through font_service_address, and the
 * address it returns, when there is one, is what with_font_service puts in place of both public
 * hosts.
 */
#include "shell/font_service.hpp"

#include <algorithm>
#include <cstdlib>

#include "core/logging.hpp"
#include "http/url.hpp"

namespace pelorin::shell {
namespace {

constexpr std::string_view kSetting = "PELORIN_FONTS_URL";

// The address goes into an attribute of the page document: no quote, angle bracket, space, query
// or fragment can reach it.
bool url_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("-._~:/[]@%").find(c) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> font_service_address(std::string_view setting) {
  std::string_view rest;
  // The scheme prefix that the setting starts with is cut off; with neither prefix, rest stays
  // empty and the setting is refused.
  for (std::string_view scheme : {"http://", "https://"}) {
    if (setting.starts_with(scheme)) rest = setting.substr(scheme.size());
  }
  if (rest.empty() || rest.front() == '/' || !std::all_of(setting.begin(), setting.end(), url_character)) {
    return std::nullopt;
  }
  // What the service sends becomes part of the page: no one on the way may change it.
  if (!http::is_https_or_loopback(setting)) return std::nullopt;
  while (setting.ends_with('/')) setting.remove_suffix(1);
  return std::string(setting);
}

std::optional<std::string> font_service_from_environment() {
  const char* value = std::getenv(kSetting.data());
  // An unset or whitespace-only setting counts as not given: nothing is returned and no warning is
  // logged.
  if (value == nullptr || std::string_view(value).find_first_not_of(" \t\r\n") == std::string_view::npos) {
    return std::nullopt;
  }
  auto address = font_service_address(value);
  if (!address) {
    log::warn("pelorin_lib::shell",
              "the web-font service setting is not an https address or an http one to a loopback host; the public "
              "service is used",
              {{"setting", kSetting}, {"value", value}});
  }
  return address;
}

std::string with_font_service(std::string_view document, std::string_view address) {
  std::string out;
  out.reserve(document.size());
  while (!document.empty()) {
    const auto style = document.find(kFontStyleHost);
    const auto file = document.find(kFontFileHost);
    // The earlier of the two hosts is replaced first; when neither is found, both are npos and the
    // loop ends.
    const auto at = std::min(style, file);
    if (at == std::string_view::npos) break;
    out.append(document.substr(0, at));
    out.append(address);
    document.remove_prefix(at + (at == style ? kFontStyleHost : kFontFileHost).size());
  }
  out.append(document);
  return out;
}

}  // namespace pelorin::shell
