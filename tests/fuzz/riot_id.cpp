// The Riot ID parser: whatever it accepts has the checked shape, and the parts it returns, joined
// again, parse to themselves.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/unicode.hpp"
#include "riot/riot_id.hpp"

namespace {

[[noreturn]] void broken(const char* what, std::string_view detail) {
  std::fprintf(stderr, "riot_id: %s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// Counts code points, not bytes, and aborts when a returned part is not valid UTF-8.
std::size_t code_points(std::string_view text) {
  const auto decoded = pelorin::unicode::decode_utf8(text);
  if (!decoded) broken("a part is not UTF-8", text);
  return decoded->size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto id = pelorin::parse_riot_id(text);
  if (!id.ok()) {
    // Every refusal must be InvalidRiotId; any other error kind aborts.
    if (!id.error().is<pelorin::AppError::InvalidRiotId>()) broken("failed with another error", text);
    return 0;
  }
  const std::size_t name = code_points(id->game_name);
  // The game name is measured in code points, the tag line in bytes, which equal characters
  // because only ASCII letters and digits pass below.
  if (name < 3 || name > 16) broken("game name length out of 3..16", id->game_name);
  if (id->tag_line.size() < 3 || id->tag_line.size() > 5) broken("tag line length out of 3..5", id->tag_line);
  for (const char c : id->tag_line) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!alnum) broken("tag line not ASCII letters and digits", id->tag_line);
  }
  // Joining the parts with '#' must parse again and give an equal id, so parsing is stable on its
  // own output.
  const auto again = pelorin::parse_riot_id(id->game_name + "#" + id->tag_line);
  if (!again.ok() || !(*again == *id)) broken("its own parts do not parse to themselves", text);
  return 0;
}
