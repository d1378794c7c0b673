/*
 * Turns the JSON text of a match timeline into a MatchTimeline: per-participant item and skill
 * histories, kill events and per-frame participant stats, keyed by puuid. Parser checks the whole
 * text and flattens it into a vector of Node in document order, where each container records where
 * its subtree ends. Document reads that vector by index through lenient typed lookups. Summariser
 * maps participant ids to puuids first, then walks every frame's events and stats once. Node
 * strings are views into the input or into the decoded deque, so both must outlive the Summariser;
 * the strings placed in the result are copied.
 */
#include "riot/timeline_summary.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pelorin::riot {
namespace {

// The document is parsed once into a flat tree that the summary walks. A general DOM costs about
// three times Node's JSON.parse on a real timeline; this one keeps strings as views into the input
// (unless they held escapes) and numbers only as far as an integer read needs them.
enum class Kind : std::uint8_t { Null, Bool, Integer, OtherNumber, String, Array, Object };

struct Node {
  Kind kind;
  // For a leaf this is its own index plus one. A container gets that same value from push and
  // receives its real end once its last child is parsed, so skipping a whole subtree is one jump.
  std::uint32_t end;  // index one past this node's subtree
  // Holds the value of an Integer node, and 1 or 0 for a Bool. It is zero for every other kind.
  std::int64_t integer = 0;
  // Used only by String nodes. It points into the input, or into a decoded copy when the string
  // held escapes.
  std::string_view text;
};

// An index meaning "absent". Document matches it against no kind, so lookups chained on a missing
// member yield nothing.
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
// Nesting deeper than this fails the parse instead of deepening the recursion between parse_value
// and parse_container.
constexpr int kMaxDepth = 128;

// Bytes that end the fast scan of a string: quote, backslash, control characters, non-ASCII.
constexpr auto kStringStops = [] {
  std::array<bool, 256> stops{};
  for (int c = 0; c < 0x20; ++c) stops[c] = true;
  for (int c = 0x80; c < 0x100; ++c) stops[c] = true;
  stops['"'] = true;
  stops['\\'] = true;
  return stops;
}();

// Length of the well-formed UTF-8 sequence at `s`, or 0 (overlong forms and surrogates refused).
std::size_t utf8_sequence_length(const unsigned char* s, const unsigned char* end) {
  const unsigned lead = s[0];
  std::size_t length;
  unsigned low = 0x80;
  unsigned high = 0xBF;
  // Lead bytes below 0xC2 are either continuation bytes or would start overlong two-byte forms.
  if (lead < 0xC2) {
    return 0;
  } else if (lead < 0xE0) {
    length = 2;
  } else if (lead < 0xF0) {
    length = 3;
    // After 0xE0 the second byte must be at least 0xA0, which refuses overlong three-byte forms.
    // After 0xED it must be at most 0x9F, which refuses the surrogates U+D800 to U+DFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead < 0xF5) {
    length = 4;
    // After 0xF0 the second byte must be at least 0x90, which refuses overlong four-byte forms.
    // After 0xF4 it must be at most 0x8F, which caps code points at U+10FFFF. Lead bytes from 0xF5
    // up are refused.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // This check comes before s[1] is read, so a sequence cut off by the end of the input returns 0
  // instead of reading past it.
  if (static_cast<std::size_t>(end - s) < length) return 0;
  if (s[1] < low || s[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (s[i] < 0x80 || s[i] > 0xBF) return 0;
  }
  return length;
}

// Encodes a code point in 1 to 4 bytes; for example U+00E9 becomes 0xC3 0xA9. parse_escape only
// passes values up to 0x10FFFF that are not lone surrogates.
void append_utf8(std::string& out, std::uint32_t code_point) {
  if (code_point < 0x80) {
    out.push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

class Parser {
 public:
  // nodes and decoded belong to the caller and are filled in place. They must outlive both the
  // Parser and every reader of the nodes.
  Parser(std::string_view text, std::vector<Node>& nodes, std::deque<std::string>& decoded)
      : begin_(text.data()),
        end_(text.data() + text.size()),
        p_(begin_),
        nodes_(nodes),
        decoded_(decoded) {}

  // One value followed by whitespace only.
  bool parse_document() {
    // A leading UTF-8 byte order mark is refused explicitly, so the error names it rather than
    // reporting "expected value".
    if (std::string_view(begin_, static_cast<std::size_t>(end_ - begin_))
            .starts_with("\xEF\xBB\xBF")) {
      return fail("byte order mark before the document");
    }
    skip_whitespace();
    if (p_ == end_) return fail("EOF while parsing a value");
    if (!parse_value()) return false;
    skip_whitespace();
    if (p_ != end_) return fail("trailing characters");
    return true;
  }

  std::string error() const {
    std::size_t line = 1;
    const char* line_start = begin_;
    for (const char* c = begin_; c < error_at_; ++c) {
      if (*c == '\n') {
        ++line;
        line_start = c + 1;
      }
    }
    return std::string(error_what_) + " at line " + std::to_string(line) + " column " +
           std::to_string(error_at_ - line_start + 1);
  }

 private:
  // Records the message and the current position for error(), and returns false so that callers
  // can write return fail(...).
  bool fail(const char* what) {
    error_what_ = what;
    error_at_ = p_;
    return false;
  }

  void skip_whitespace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  // Called with p_ on the first byte of the value.
  bool parse_value() {
    // Every caller has already checked p_ != end_, so *p_ is readable here.
    switch (*p_) {
      case '{':
        return parse_container<Kind::Object>();
      case '[':
        return parse_container<Kind::Array>();
      case '"':
        return parse_string();
      case 't':
        return parse_literal("true", Kind::Bool, 1);
      case 'f':
        return parse_literal("false", Kind::Bool, 0);
      case 'n':
        return parse_literal("null", Kind::Null, 0);
      default:
        if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return parse_number();
        return fail("expected value");
    }
  }

  bool parse_literal(std::string_view word, Kind kind, std::int64_t value) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() ||
        std::memcmp(p_, word.data(), word.size()) != 0) {
      return fail("expected value");
    }
    p_ += word.size();
    // true is stored with integer 1, and false and null with 0.
    push(kind).integer = value;
    return true;
  }

  Node& push(Kind kind) {
    // end starts one past the node itself, which is already the final value for a leaf.
    nodes_.push_back(Node{kind, static_cast<std::uint32_t>(nodes_.size() + 1), 0, {}});
    return nodes_.back();
  }

  template <Kind kind>
  bool parse_container() {
    constexpr char close = kind == Kind::Object ? '}' : ']';
    constexpr const char* eof =
        kind == Kind::Object ? "EOF while parsing an object" : "EOF while parsing a list";
    // depth_ is restored only on success. After a failure the whole parse is abandoned, so the
    // count no longer matters.
    if (++depth_ > kMaxDepth) return fail("recursion limit exceeded");
    // self is kept as an index, not a reference, because the children's pushes may reallocate
    // nodes_.
    const std::size_t self = nodes_.size();
    push(kind);
    ++p_;
    skip_whitespace();
    if (p_ == end_) return fail(eof);
    if (*p_ == close) {
      ++p_;
    } else {
      for (;;) {
        if constexpr (kind == Kind::Object) {
          // Each member is stored as a key String node followed directly by the value's subtree.
          // for_each_member relies on this layout.
          if (*p_ != '"') return fail("key must be a string");
          if (!parse_string()) return false;
          skip_whitespace();
          if (p_ == end_) return fail(eof);
          if (*p_ != ':') return fail("expected `:`");
          ++p_;
          skip_whitespace();
          if (p_ == end_) return fail("EOF while parsing a value");
        }
        if (!parse_value()) return false;
        skip_whitespace();
        if (p_ == end_) return fail(eof);
        if (*p_ == ',') {
          ++p_;
          skip_whitespace();
          if (p_ == end_) return fail(eof);
          // A comma must be followed by another element, so [1,] and {"a":1,} fail here.
          if (*p_ == close) return fail("trailing comma");
          continue;
        }
        if (*p_ == close) {
          ++p_;
          break;
        }
        return fail(kind == Kind::Object ? "expected `,` or `}`" : "expected `,` or `]`");
      }
    }
    --depth_;
    // Every node pushed since self belongs to this container, so its end is the current size.
    nodes_[self].end = static_cast<std::uint32_t>(nodes_.size());
    return true;
  }

  bool parse_string() {
    ++p_;
    const char* start = p_;
    std::string* out = nullptr;  // set once an escape forces a decoded copy
    // Each pass first skips a run of plain ASCII bytes through the table, without copying them.
    for (;;) {
      while (p_ != end_ && !kStringStops[static_cast<unsigned char>(*p_)]) ++p_;
      if (p_ == end_) return fail("EOF while parsing a string");
      const auto byte = static_cast<unsigned char>(*p_);
      if (byte == '"') {
        if (out != nullptr) {
          // The bytes between the last escape and the closing quote are appended before the view
          // is taken, and the copy is never changed afterwards.
          out->append(start, p_);
          push(Kind::String).text = *out;
        } else {
          // With no escapes the view points straight into the input, so the input must stay alive
          // for as long as the nodes are read.
          push(Kind::String).text = std::string_view(start, static_cast<std::size_t>(p_ - start));
        }
        ++p_;
        return true;
      }
      // A multi-byte sequence is validated and then kept as it is, so the view or the copy holds
      // the original bytes.
      if (byte >= 0x80) {
        const std::size_t length =
            utf8_sequence_length(reinterpret_cast<const unsigned char*>(p_),
                                 reinterpret_cast<const unsigned char*>(end_));
        if (length == 0) return fail("invalid UTF-8 in string");
        p_ += length;
        continue;
      }
      if (byte < 0x20)
        return fail("control character (\\u0000-\\u001F) found while parsing a string");
      // The decoded copy is created only on the first escape, so a string without escapes
      // allocates nothing.
      if (out == nullptr) out = &decoded_.emplace_back();
      // The raw bytes before the backslash are copied first, and start moves past the escape once
      // it has been decoded.
      out->append(start, p_);
      ++p_;
      if (!parse_escape(*out)) return false;
      start = p_;
    }
  }

  // Called with p_ just after the backslash.
  bool parse_escape(std::string& out) {
    if (p_ == end_) return fail("EOF while parsing a string");
    const char c = *p_++;
    switch (c) {
      case '"':
        out.push_back('"');
        return true;
      case '\\':
        out.push_back('\\');
        return true;
      case '/':
        out.push_back('/');
        return true;
      case 'b':
        out.push_back('\b');
        return true;
      case 'f':
        out.push_back('\f');
        return true;
      case 'n':
        out.push_back('\n');
        return true;
      case 'r':
        out.push_back('\r');
        return true;
      case 't':
        out.push_back('\t');
        return true;
      case 'u':
        break;
      default:
        // Stepping back puts the reported error position on the bad character after the backslash.
        --p_;
        return fail("invalid escape");
    }
    std::uint32_t unit;
    if (!parse_hex4(unit)) return false;
    if (unit >= 0xDC00 && unit <= 0xDFFF) return fail("lone trailing surrogate in hex escape");
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
        return fail("lone leading surrogate in hex escape");
      p_ += 2;
      std::uint32_t low;
      if (!parse_hex4(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return fail("lone leading surrogate in hex escape");
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    append_utf8(out, unit);
    return true;
  }

  bool parse_hex4(std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      if (p_ == end_) return fail("EOF while parsing a string");
      const char c = *p_;
      std::uint32_t digit;
      if (c >= '0' && c <= '9') {
        digit = static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return fail("invalid escape");
      }
      // Four hex digits of either case give a value up to 0xFFFF; for example "00e9" reads as
      // 0xE9.
      value = value * 16 + digit;
      ++p_;
    }
    return true;
  }

  bool parse_number() {
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    // A minus sign must be followed by a digit, so "-" and "-x" both fail.
    if (p_ == end_ || *p_ < '0' || *p_ > '9') return fail("invalid number");
    std::uint64_t magnitude = 0;
    bool overflow = false;
    // A leading zero may not be followed by more digits, so "0" and "0.5" are accepted and "01" is
    // refused.
    if (*p_ == '0') {
      ++p_;
      if (p_ != end_ && *p_ >= '0' && *p_ <= '9') return fail("invalid number");
    } else {
      while (p_ != end_ && *p_ >= '0' && *p_ <= '9') {
        const auto digit = static_cast<std::uint64_t>(*p_ - '0');
        // Overflow is only flagged. The remaining digits are still consumed, so the whole number
        // is skipped and it becomes OtherNumber.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) overflow = true;
        magnitude = magnitude * 10 + digit;
        ++p_;
      }
    }
    bool integral = true;
    if (p_ != end_ && *p_ == '.') {
      integral = false;
      ++p_;
      // A fraction or exponent makes the value non-integral even when it is a whole number. "1.0"
      // and "1e2" become OtherNumber, and Document::integer then returns nothing for them.
      if (!skip_digits()) return false;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      integral = false;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!skip_digits()) return false;
    }
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // A positive value may reach 2^63 - 1, while a negative one may reach a magnitude of 2^63. So
    // "9223372036854775808" is OtherNumber and "-9223372036854775808" is an Integer.
    if (!integral || overflow || magnitude > kMax + (negative ? 1 : 0)) {
      push(Kind::OtherNumber);
    } else if (negative) {
      // -(2^63) has no positive counterpart: negate in unsigned arithmetic.
      push(Kind::Integer).integer = static_cast<std::int64_t>(~magnitude + 1);
    } else {
      push(Kind::Integer).integer = static_cast<std::int64_t>(magnitude);
    }
    return true;
  }

  bool skip_digits() {
    // A fraction and an exponent each need at least one digit, so "1." and "1e" fail.
    if (p_ == end_ || *p_ < '0' || *p_ > '9') return fail("invalid number");
    while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    return true;
  }

  const char* const begin_;
  const char* const end_;
  const char* p_;
  std::vector<Node>& nodes_;
  std::deque<std::string>& decoded_;
  int depth_ = 0;
  // These are placeholders until the first failure; error() is meaningful only after fail has set
  // them.
  const char* error_what_ = "";
  const char* error_at_ = nullptr;
};

// The tolerant reads of the summary: a missing or ill-typed value gives nothing.
class Document {
 public:
  explicit Document(const std::vector<Node>& nodes) : nodes_(nodes) {}

  const Node& node(std::size_t index) const { return nodes_[index]; }

  bool is(std::size_t index, Kind kind) const {
    // Every typed read goes through this check, so a kNone index from a failed lookup yields
    // nothing instead of indexing out of range.
    return index != kNone && nodes_[index].kind == kind;
  }

  std::optional<std::int64_t> integer(std::size_t index) const {
    if (!is(index, Kind::Integer)) return std::nullopt;
    return nodes_[index].integer;
  }

  std::optional<std::string_view> string(std::size_t index) const {
    if (!is(index, Kind::String)) return std::nullopt;
    return nodes_[index].text;
  }

  // Calls f(key, value index) for each member of an object, in document order.
  template <class F>
  void for_each_member(std::size_t object, F&& f) const {
    if (!is(object, Kind::Object)) return;
    // The value of a key at index k starts at k + 1, and the next key starts at that value's end.
    // For {"a":[1,2],"b":3} at index 0: key "a" is 1, its array is 2 and ends at 5, key "b" is 5
    // and its value is 6.
    for (std::size_t key = object + 1; key < nodes_[object].end; key = nodes_[key + 1].end) {
      f(nodes_[key].text, key + 1);
    }
  }

  // Calls f(element index) for each element of an array.
  template <class F>
  void for_each_element(std::size_t array, F&& f) const {
    if (!is(array, Kind::Array)) return;
    // Each element is passed over in one jump to its end, so nested content is never visited here.
    for (std::size_t element = array + 1; element < nodes_[array].end;
         element = nodes_[element].end) {
      f(element);
    }
  }

  // A repeated key reads as its last occurrence, as a map built from the document would hold it.
  std::size_t member(std::size_t object, std::string_view key) const {
    // This is a linear scan over all members, so each call costs the size of the object. gather
    // reads all the keys an event needs in one pass instead.
    std::size_t found = kNone;
    for_each_member(object, [&](std::string_view name, std::size_t value) {
      if (name == key) found = value;
    });
    return found;
  }

 private:
  const std::vector<Node>& nodes_;
};

using ParticipantMap = std::unordered_map<std::int64_t, std::string_view>;

// Built per participant id while events are read: item and skill histories, plus the last level
// seen in a LEVEL_UP, which sets the level of later skill-ups.
struct Accumulator {
  std::vector<ItemEvent> item_events;
  std::vector<SkillEvent> skill_levels;
  // Stays 0 until a LEVEL_UP with an integer level is seen.
  std::int64_t level = 0;
};

// The keys of one event that the summary reads, gathered in a single pass over its members.
struct EventKeys {
  // Each field holds the node index of that key's value in the event, or kNone when the key is
  // absent.
  std::size_t type = kNone;
  std::size_t timestamp = kNone;
  std::size_t participant_id = kNone;
  std::size_t level = kNone;
  std::size_t item_id = kNone;
  std::size_t after_id = kNone;
  std::size_t before_id = kNone;
  std::size_t skill_slot = kNone;
  std::size_t killer_id = kNone;
  std::size_t victim_id = kNone;
  std::size_t assisting_participant_ids = kNone;
  std::size_t position = kNone;
  std::size_t bounty = kNone;
  std::size_t building_type = kNone;
  std::size_t tower_type = kNone;
  std::size_t lane_type = kNone;
  std::size_t team_id = kNone;
  std::size_t monster_type = kNone;
  std::size_t monster_sub_type = kNone;
  std::size_t killer_team_id = kNone;
  std::size_t kill_type = kNone;
  std::size_t multi_kill_length = kNone;
};

// Maps each JSON key to its EventKeys field through a member pointer. gather scans this table for
// every member, so a newly read key needs both an entry here and a field above.
constexpr std::pair<std::string_view, std::size_t EventKeys::*> kEventKeys[] = {
    {"type", &EventKeys::type},
    {"timestamp", &EventKeys::timestamp},
    {"participantId", &EventKeys::participant_id},
    {"level", &EventKeys::level},
    {"itemId", &EventKeys::item_id},
    {"afterId", &EventKeys::after_id},
    {"beforeId", &EventKeys::before_id},
    {"skillSlot", &EventKeys::skill_slot},
    {"killerId", &EventKeys::killer_id},
    {"victimId", &EventKeys::victim_id},
    {"assistingParticipantIds", &EventKeys::assisting_participant_ids},
    {"position", &EventKeys::position},
    {"bounty", &EventKeys::bounty},
    {"buildingType", &EventKeys::building_type},
    {"towerType", &EventKeys::tower_type},
    {"laneType", &EventKeys::lane_type},
    {"teamId", &EventKeys::team_id},
    {"monsterType", &EventKeys::monster_type},
    {"monsterSubType", &EventKeys::monster_sub_type},
    {"killerTeamId", &EventKeys::killer_team_id},
    {"killType", &EventKeys::kill_type},
    {"multiKillLength", &EventKeys::multi_kill_length},
};

// A participantFrames key as a decimal id with an optional sign; anything else, or an overflow,
// reads as 0, which no participant has.
std::int64_t frame_key_id(std::string_view key) {
  bool negative = false;
  if (!key.empty() && (key.front() == '+' || key.front() == '-')) {
    negative = key.front() == '-';
    key.remove_prefix(1);
  }
  if (key.empty()) return 0;
  std::int64_t value = 0;
  for (const char c : key) {
    // Only digits may follow the sign, and leading zeros are allowed: "+7" and "007" read as 7,
    // "-3" reads as -3, and "7a" or "" read as 0.
    if (c < '0' || c > '9') return 0;
    const int digit = c - '0';
    // Accumulate towards the sign so that the most negative value reads too.
    if (negative) {
      // Division truncates towards zero, so the bound is exact. With digit 8 the limit is
      // -922337203685477580, and ten times that minus 8 is exactly the minimum.
      if (value < (std::numeric_limits<std::int64_t>::min() + digit) / 10) return 0;
      value = value * 10 - digit;
    } else {
      // Here truncation rounds down, so value * 10 + digit can never pass the maximum.
      if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return 0;
      value = value * 10 + digit;
    }
  }
  return value;
}

// The sort is stable, so entries with equal puuids keep their earlier relative order.
template <class T>
void sort_by_puuid(std::vector<T>& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const T& a, const T& b) { return a.puuid < b.puuid; });
}

class Summariser {
 public:
  explicit Summariser(const Document& doc) : doc_(doc) {}

  MatchTimeline run(std::size_t info) {
    MatchTimeline timeline;
    // A missing or non-integer frameInterval defaults to 60000.
    timeline.frame_interval_ms = doc_.integer(doc_.member(info, "frameInterval")).value_or(60000);
    // Participants are read before any event, because events and frames are turned into puuids
    // through participants_.
    read_participants(doc_.member(info, "participants"));
    // Both passes of the summary walk frames and events in document order and touch disjoint
    // state (accumulators versus match events and frames), so one walk does both.
    doc_.for_each_element(doc_.member(info, "frames"), [&](std::size_t frame) {
      const std::int64_t timestamp = doc_.integer(doc_.member(frame, "timestamp")).value_or(0);
      // The duration is the largest frame timestamp, not necessarily the last one. A frame without
      // an integer timestamp counts as 0.
      timeline.game_duration_ms = std::max(timeline.game_duration_ms, timestamp);
      doc_.for_each_element(doc_.member(frame, "events"), [&](std::size_t event) {
        EventKeys keys;
        gather(event, keys);
        add_participant_event(keys);
        add_match_event(keys, timeline.events);
      });
      const std::size_t participant_frames = doc_.member(frame, "participantFrames");
      // A frame whose participantFrames is not an object adds no TimelineFrame, but its events
      // above have still been counted.
      if (doc_.is(participant_frames, Kind::Object)) {
        timeline.frames.push_back(read_frame(timestamp, participant_frames));
      }
    });
    // The list comes out in hash-map iteration order, and the sort by puuid sets the order of the
    // result.
    timeline.participants = collect_participant_timelines();
    sort_by_puuid(timeline.participants);
    return timeline;
  }

 private:
  void read_participants(std::size_t participants) {
    doc_.for_each_element(participants, [&](std::size_t participant) {
      const std::int64_t id = doc_.integer(doc_.member(participant, "participantId")).value_or(0);
      const auto puuid = doc_.string(doc_.member(participant, "puuid"));
      // An entry needs an integer id of at least 1 and a non-empty puuid, and a repeated id keeps
      // the last puuid. Since 0 is never mapped, the 0 that frame_key_id returns for bad keys
      // matches nothing.
      if (id >= 1 && puuid && !puuid->empty()) participants_[id] = *puuid;
    });
  }

  void gather(std::size_t event, EventKeys& keys) const {
    doc_.for_each_member(event, [&](std::string_view name, std::size_t value) {
      // Unknown keys are ignored. A repeated key leaves the index of its last occurrence, as
      // Document::member does.
      for (const auto& [key, slot] : kEventKeys) {
        if (name == key) {
          keys.*slot = value;
          return;
        }
      }
    });
  }

  void add_participant_event(const EventKeys& keys) {
    const auto pid = doc_.integer(keys.participant_id);
    // An event without an integer participantId, or with id 0, adds nothing to any participant.
    if (!pid || *pid == 0) return;
    // A missing or non-string type reads as the empty string and matches no branch below.
    const auto type = doc_.string(keys.type).value_or("");
    const std::int64_t timestamp = doc_.integer(keys.timestamp).value_or(0);
    const auto item = [&](const char* kind) {
      // Purchase, sale and destruction are recorded only when itemId is an integer, and the fourth
      // field stays empty.
      if (const auto item_id = doc_.integer(keys.item_id)) {
        accumulators_[*pid].item_events.push_back(
            ItemEvent{kind, timestamp, *item_id, std::nullopt});
      }
    };
    if (type == "LEVEL_UP") {
      if (const auto level = doc_.integer(keys.level)) accumulators_[*pid].level = *level;
    } else if (type == "ITEM_PURCHASED") {
      item("PURCHASE");
    } else if (type == "ITEM_SOLD") {
      item("SOLD");
    } else if (type == "ITEM_DESTROYED") {
      item("DESTROYED");
    } else if (type == "ITEM_UNDO") {
      // An undo is recorded even without ids: afterId and beforeId default to 0 when absent.
      accumulators_[*pid].item_events.push_back(
          ItemEvent{"UNDO", timestamp, doc_.integer(keys.after_id).value_or(0),
                    doc_.integer(keys.before_id).value_or(0)});
    } else if (type == "SKILL_LEVEL_UP") {
      const auto slot = doc_.integer(keys.skill_slot);
      // Only skill slots 1 to 4 are kept.
      if (!slot || *slot < 1 || *slot > 4) return;
      Accumulator& acc = accumulators_[*pid];
      // Before any LEVEL_UP the level is the skill-up's position: the first gets 1 and the second
      // gets 2. Once a LEVEL_UP to 6 has been seen, later skill-ups get 6.
      const std::int64_t level =
          acc.level > 0 ? acc.level : static_cast<std::int64_t>(acc.skill_levels.size()) + 1;
      acc.skill_levels.push_back(SkillEvent{timestamp, *slot, level});
    }
  }

  // An id that is absent, not an integer or not in participants_ gives nothing, so an unmapped
  // killer or victim stays empty.
  std::optional<std::string> puuid_of(std::optional<std::int64_t> id) const {
    if (!id) return std::nullopt;
    const auto found = participants_.find(*id);
    if (found == participants_.end()) return std::nullopt;
    return std::string(found->second);
  }

  std::optional<std::string> text(std::size_t value) const {
    const auto s = doc_.string(value);
    if (!s) return std::nullopt;
    return std::string(*s);
  }

  std::vector<std::string> map_assist_puuids(std::size_t assists) const {
    std::vector<std::string> puuids;
    doc_.for_each_element(assists, [&](std::size_t element) {
      // Assist ids that are not integers or not mapped are dropped, so the list can be shorter
      // than the array.
      if (auto puuid = puuid_of(doc_.integer(element))) puuids.push_back(std::move(*puuid));
    });
    return puuids;
  }

  void add_match_event(const EventKeys& keys, std::vector<TimelineEvent>& events) const {
    const auto type = doc_.string(keys.type);
    // Only these four types become match events. Every other type is handled by
    // add_participant_event alone.
    if (!type || (*type != "CHAMPION_KILL" && *type != "CHAMPION_SPECIAL_KILL" &&
                  *type != "BUILDING_KILL" && *type != "ELITE_MONSTER_KILL")) {
      return;
    }
    TimelineEvent& e = events.emplace_back();
    e.kind = std::string(*type);
    e.timestamp_ms = doc_.integer(keys.timestamp).value_or(0);
    e.killer_puuid = puuid_of(doc_.integer(keys.killer_id));
    e.victim_puuid = puuid_of(doc_.integer(keys.victim_id));
    e.assist_puuids = map_assist_puuids(keys.assisting_participant_ids);
    // A missing position yields kNone, which member passes through, so x and y then both stay
    // empty.
    e.position_x = doc_.integer(doc_.member(keys.position, "x"));
    e.position_y = doc_.integer(doc_.member(keys.position, "y"));
    e.bounty = doc_.integer(keys.bounty);
    e.building_type = text(keys.building_type);
    e.tower_type = text(keys.tower_type);
    e.lane_type = text(keys.lane_type);
    e.team_id = doc_.integer(keys.team_id);
    e.monster_type = text(keys.monster_type);
    e.monster_sub_type = text(keys.monster_sub_type);
    e.killer_team_id = doc_.integer(keys.killer_team_id);
    e.kill_type = text(keys.kill_type);
    e.multi_kill_length = doc_.integer(keys.multi_kill_length);
  }

  TimelineFrame read_frame(std::int64_t timestamp, std::size_t participant_frames) const {
    // Members in ascending byte order of their keys, a repeated key keeping its last value.
    std::vector<std::pair<std::string_view, std::size_t>> members;
    doc_.for_each_member(participant_frames, [&](std::string_view key, std::size_t value) {
      members.emplace_back(key, value);
    });
    std::stable_sort(members.begin(), members.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    TimelineFrame frame{timestamp, {}};
    for (std::size_t i = 0; i < members.size(); ++i) {
      // After the stable sort, equal keys sit next to each other in document order. Skipping all
      // but the last one keeps the final value: with keys "2", "1", "2" only the second "2" is
      // read.
      if (i + 1 < members.size() && members[i + 1].first == members[i].first) continue;
      // Keys that do not name a mapped participant are skipped.
      const auto found = participants_.find(frame_key_id(members[i].first));
      if (found == participants_.end()) continue;
      const std::size_t value = members[i].second;
      const auto read = [&](std::size_t object, std::string_view key) {
        // A missing or non-integer stat reads as 0, and a missing damageStats or position object
        // makes all of its fields 0.
        return doc_.integer(doc_.member(object, key)).value_or(0);
      };
      const std::size_t damage = doc_.member(value, "damageStats");
      const std::size_t position = doc_.member(value, "position");
      frame.participants.push_back(ParticipantFrame{
          std::string(found->second),
          read(value, "totalGold"),
          read(value, "xp"),
          read(value, "level"),
          read(value, "minionsKilled"),
          read(value, "jungleMinionsKilled"),
          read(damage, "totalDamageDoneToChampions"),
          read(damage, "totalDamageTaken"),
          read(position, "x"),
          read(position, "y"),
      });
    }
    // Each frame lists its participants by puuid, whatever order their keys had in the document.
    sort_by_puuid(frame.participants);
    return frame;
  }

  // One entry per mapped participant; accumulators of ids outside the map are dropped.
  std::vector<ParticipantTimeline> collect_participant_timelines() {
    std::vector<ParticipantTimeline> list;
    list.reserve(participants_.size());
    for (const auto& [id, puuid] : participants_) {
      ParticipantTimeline& entry = list.emplace_back();
      entry.puuid = std::string(puuid);
      const auto found = accumulators_.find(id);
      // A mapped participant with no events still gets an entry, with empty histories.
      if (found == accumulators_.end()) continue;
      entry.item_events = std::move(found->second.item_events);
      entry.skill_levels = std::move(found->second.skill_levels);
      accumulators_.erase(found);
    }
    return list;
  }

  // This is a borrowed reference, so the Document and the nodes it reads must outlive the
  // Summariser.
  const Document& doc_;
  ParticipantMap participants_;
  // Keyed by every nonzero participantId seen in events, whether it is mapped or not.
  std::unordered_map<std::int64_t, Accumulator> accumulators_;
};

}  // namespace

AppResult<MatchTimeline> summarise_timeline(std::string_view text) {
  std::vector<Node> nodes;
  // This is only a capacity hint; the vector grows past it when needed.
  nodes.reserve(text.size() / 8);
  // A deque rather than a vector, so decoded strings never move when more are added and the views
  // that nodes hold into them stay valid.
  std::deque<std::string> decoded;
  Parser parser(text, nodes, decoded);
  // Any syntax error fails the whole timeline, with the parser's message and its line and column.
  if (!parser.parse_document()) return fail(AppError::Json{json::Error{parser.error()}});
  const Document doc(nodes);
  // The root is node 0. If the root is not an object, member returns kNone just as it does for a
  // missing key.
  const std::size_t info = doc.member(0, "info");
  if (info == kNone) return fail(AppError::Other{"timeline: missing info"});
  // doc, nodes and decoded all live until this returns, which covers the whole walk.
  return Summariser(doc).run(info);
}

}  // namespace pelorin::riot
