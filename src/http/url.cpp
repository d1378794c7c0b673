/*
 * Decides whether a URL is https, or plain http to a loopback host. It does not parse the URL
 * fully: it slices the scheme, then the authority, then the host out of the text by hand, and
 * checks the host against a small set of loopback forms.
 */
#include "http/url.hpp"

#include <algorithm>
#include <string>

namespace pelorin::http {
namespace {

std::string to_lower_ascii(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  return out;
}

bool is_loopback_host(std::string_view host) {
  if (host == "localhost" || host == "[::1]") return true;
  // 127.0.0.0/8 in dotted-quad form only: four decimal parts, the first one 127.
  if (!host.starts_with("127.")) return false;
  int parts = 2;  // "127" and the part being read
  int digits = 0;
  int value = 0;
  for (const char c : host.substr(4)) {
    if (c == '.') {
      if (digits == 0) return false;
      ++parts;
      digits = 0;
      value = 0;
    } else if (c >= '0' && c <= '9' && digits < 3) {
      value = value * 10 + (c - '0');
      ++digits;
      if (value > 255) return false;
    } else {
      return false;
    }
  }
  return parts == 4 && digits > 0;
}

}  // namespace

bool is_https_or_loopback(std::string_view url) {
  const auto separator = url.find("://");
  if (separator == std::string_view::npos) return false;
  const auto scheme = to_lower_ascii(url.substr(0, separator));
  if (scheme == "https") return true;
  if (scheme != "http") return false;
  auto authority = url.substr(separator + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
  std::string_view host = authority;
  // A bracketed IPv6 host is cut at "]" with its brackets kept, because its inner colons would
  // otherwise be taken for the port separator; only "[::1]" then counts as loopback.
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return false;
    host = authority.substr(0, close + 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  return is_loopback_host(to_lower_ascii(host));
}

}  // namespace pelorin::http
