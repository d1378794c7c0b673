/*
 * Parses a Riot ID of the form name#tag into a game name and a tag line, and fails on text that is
 * not valid UTF-8 or that breaks a rule. It decodes the text to code points, trims it, splits it
 * at the first '#' and trims each side. All length and character checks run on code points, and
 * only the accepted spans are encoded back to UTF-8.
 */
#include "riot/riot_id.hpp"

#include <vector>

#include "core/unicode.hpp"

namespace pelorin {
namespace {

bool is_control(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

bool is_ascii_alphanumeric(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

using Span = std::pair<std::size_t, std::size_t>;  // [begin, end) in code points

Span trim(const std::vector<char32_t>& cps, Span span) {
  while (span.first < span.second && unicode::is_white_space(cps[span.first])) ++span.first;
  while (span.second > span.first && unicode::is_white_space(cps[span.second - 1])) --span.second;
  return span;
}

std::string encode(const std::vector<char32_t>& cps, Span span) {
  std::string out;
  for (std::size_t i = span.first; i < span.second; ++i) unicode::append_utf8(out, cps[i]);
  return out;
}

}  // namespace

AppResult<RiotId> parse_riot_id(std::string_view text) {
  const auto invalid = fail(AppError::InvalidRiotId{});
  const auto decoded = unicode::decode_utf8(text);
  if (!decoded) return invalid;
  const auto& cps = *decoded;

  const Span whole = trim(cps, {0, cps.size()});
  // The split is at the first '#'. In "abc#de#f" the name is "abc" and the tag is "de#f", which
  // the alphanumeric check on tags then refuses.
  std::size_t hash = whole.first;
  while (hash < whole.second && cps[hash] != U'#') ++hash;
  if (hash == whole.second) return invalid;

  const Span name = trim(cps, {whole.first, hash});
  // Any '#' left at the front of the trimmed tag is dropped, so "Name##EUW" and "Name# #EUW" both
  // give the tag "EUW". The lengths below are counted after this step.
  Span tag = trim(cps, {hash + 1, whole.second});
  while (tag.first < tag.second && cps[tag.first] == U'#') ++tag.first;

  const std::size_t name_length = name.second - name.first;
  const std::size_t tag_length = tag.second - tag.first;
  // Lengths count code points, not bytes, so a name of 16 accented letters passes although it
  // takes 32 bytes.
  if (name_length < 3 || name_length > 16 || tag_length < 3 || tag_length > 5) return invalid;

  for (std::size_t i = tag.first; i < tag.second; ++i) {
    if (!is_ascii_alphanumeric(cps[i])) return invalid;
  }
  for (std::size_t i = name.first; i < name.second; ++i) {
    if (is_control(cps[i])) return invalid;
    // Single spaces inside the name pass and two in a row fail. Trimming has already removed
    // spaces at either end.
    if (cps[i] == U' ' && i + 1 < name.second && cps[i + 1] == U' ') return invalid;
  }
  return RiotId{encode(cps, name), encode(cps, tag)};
}

}  // namespace pelorin
