// The lockfile parser: a port it returns is the decimal number of the third field, and the
// password is the fourth field, which can hold no ':'.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "lcu/lockfile.hpp"

namespace {

[[noreturn]] void broken(const char* what, std::string_view detail) {
  std::fprintf(stderr, "lockfile: %s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// The same number read by the standard library, for comparison.
void check_port(std::string_view field) {
  const auto port = pelorin::lcu::parse_port(field);
  std::string_view digits = field.starts_with('+') ? field.substr(1) : field;
  std::uint16_t expected = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), expected);
  const bool whole = error == std::errc{} && end == digits.data() + digits.size();
  if (port.ok() != whole) broken("port accepted or refused unlike from_chars", field);
  if (port.ok() && *port != expected) broken("port read as another number", field);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_port(text);
  const auto info = pelorin::lcu::parse_lockfile(text);
  if (!info.ok()) return 0;
  if (info->password.find(':') != std::string_view::npos) broken("password holds a field separator", text);
  if (text.find(info->password) == std::string_view::npos) broken("password is not part of the text", text);
  return 0;
}
