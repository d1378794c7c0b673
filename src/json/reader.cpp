/*
 * Parses JSON text straight into C++ objects. read_into runs nlohmann's SAX parser with a Reader,
 * and each event goes to the slot that the innermost open frame names next, or to the root slot
 * while no frame is open. A slot pairs a target with ValueOps callbacks, and the functions after
 * the class give those callbacks scalar readers, error builders and the calls that push a frame
 * for a bracket. Record objects mark seen fields in one shared bit vector that is checked at the
 * closing brace. Values with no slot are skipped by counting brackets.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "json/json.hpp"

namespace pelorin::json::detail {

using nlohmann::json;

// Fills C++ values straight from nlohmann's SAX events: one frame per open array or object that
// a slot asked for; the value of a key that names no field is skipped by counting brackets.
class Reader {
 public:
  Reader(void* root, const ValueOps* ops) : root_{root, ops} {}

  const std::string& error() const { return error_; }

  // Only the first message is kept. Returning false makes nlohmann's sax_parse stop, so each
  // handler returns this result as it is.
  bool fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  // array_form reads the record by position, filling fields in declaration order; the object form
  // matches keys and needs one seen bit per field.
  bool enter_record(void* record, const RecordInfo& info, bool array_form) {
    Frame frame{array_form ? FrameKind::record_array : FrameKind::record_object, record};
    frame.record = &info;
    frame.seen = seen_.size();
    if (!enter(frame)) return false;
    // Resized only after enter succeeds. Nested records append their words after this one, and
    // close() truncates back to frame.seen, so seen_ grows and shrinks with the frame stack. A
    // record with 7 fields takes one word; one with 65 takes two.
    if (!array_form) seen_.resize(frame.seen + (info.count + 63) / 64, 0);
    return true;
  }

  // next_slot calls append once per element to get storage for it, and element supplies the ops
  // that read into that storage.
  bool enter_list(void* list, void* (*append)(void*), const ValueOps* element) {
    Frame frame{FrameKind::list, list};
    frame.append = append;
    frame.element = element;
    return enter(frame);
  }

  // The target is reset to an empty object or array first, so {} or [] still replaces whatever the
  // json held before.
  bool enter_value(json* value, bool object) {
    *value = object ? json::object() : json::array();
    return enter(Frame{object ? FrameKind::value_object : FrameKind::value_array, value});
  }

  // nlohmann's SAX interface.
  bool null() { return scalar(Scalar{}); }

  bool boolean(bool value) {
    Scalar s;
    s.kind = Scalar::Kind::boolean;
    s.boolean = value;
    return scalar(s);
  }

  bool number_integer(json::number_integer_t value) {
    Scalar s;
    s.kind = Scalar::Kind::integer;
    s.integer = value;
    return scalar(s);
  }

  bool number_unsigned(json::number_unsigned_t value) {
    Scalar s;
    s.kind = Scalar::Kind::unsigned_integer;
    s.unsigned_integer = value;
    return scalar(s);
  }

  // The token is kept so that describe can show, by its own digits, a number that nlohmann
  // delivered as floating but that was written without a point or exponent.
  bool number_float(json::number_float_t value, const json::string_t& token) {
    Scalar s;
    s.kind = Scalar::Kind::floating;
    s.floating = value;
    s.token = token;
    return scalar(s);
  }

  // Only a pointer to the parser's string is passed, so read_string and read_value_scalar move the
  // text out instead of copying it.
  bool string(json::string_t& value) {
    Scalar s;
    s.kind = Scalar::Kind::string;
    s.text = &value;
    return scalar(s);
  }

  bool binary(json::binary_t&) { return fail("binary values are not JSON"); }

  bool start_object(std::size_t) { return open(true); }
  bool start_array(std::size_t) { return open(false); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(json::string_t& key) {
    if (skip_depth_ != 0) return true;
    Frame& frame = frames_.back();
    // operator[] creates the member as null if the key is new, and the value's ops then fill it.
    if (frame.kind == FrameKind::value_object) {
      // Last one wins for a repeated key, as in any free-form document.
      pending_ = {&(*static_cast<json*>(frame.target))[std::move(key)], &value_ops<json>};
      return true;
    }
    const RecordInfo& info = *frame.record;
    const std::size_t i = find_field(info, key, frame.index);
    // No field has this key. A slot without ops makes scalar drop the value and makes open skip it
    // whole.
    if (i == info.count) {
      pending_ = {};
      return true;
    }
    // Field i's bit is bit i % 64 of word i / 64 in this frame's range of seen_, so field 70 is
    // bit 6 of the second word.
    std::uint64_t& word = seen_[frame.seen + i / 64];
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    if ((word & bit) != 0) return fail("duplicate field `" + key + "`");
    word |= bit;
    // The next key is tried against the following declared field first, so keys that arrive in
    // declaration order are found without a search.
    frame.index = i + 1;
    pending_ = {info.fields[i].address(frame.target), info.fields[i].ops};
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    // what() starts with nlohmann's "[json.exception.parse_error.101] " tag.
    std::string_view message = e.what();
    if (auto end = message.find("] ");
        message.starts_with("[json.exception.") && end != message.npos)
      message.remove_prefix(end + 2);
    return fail(std::string(message));
  }

 private:
  enum class FrameKind : unsigned char {
    record_object,
    record_array,
    list,
    value_object,
    value_array
  };

  struct Frame {
    FrameKind kind;
    void* target;
    const RecordInfo* record = nullptr;
    const ValueOps* element = nullptr;
    void* (*append)(void*) = nullptr;
    // record_array: elements read; record_object: the field whose key is tried first, since
    // documents mostly follow the declaration order.
    std::size_t index = 0;
    std::size_t seen = 0;  // record_object: offset of its bits in seen_
  };

  // ops == nullptr: a value to skip.
  struct Slot {
    void* target = nullptr;
    const ValueOps* ops = nullptr;
  };

  // Tries the hint first, then binary-searches by_key, which must hold field indices sorted by
  // key_less of their keys. Returns info.count when no field has the key.
  static std::size_t find_field(const RecordInfo& info, std::string_view key, std::size_t hint) {
    if (hint < info.count && info.fields[hint].key == key) return hint;
    const std::uint16_t* end = info.by_key + info.count;
    const std::uint16_t* it =
        std::lower_bound(info.by_key, end, key, [&](std::uint16_t field, std::string_view k) {
          return key_less(info.fields[field].key, k);
        });
    return it != end && info.fields[*it].key == key ? *it : info.count;
  }

  static std::string length_text(const RecordInfo& info) {
    return "struct " + std::string(info.name) + " with " + std::to_string(info.count) +
           (info.count == 1 ? " element" : " elements");
  }

  bool enter(const Frame& frame) {
    if (frames_.size() == max_depth) return fail("recursion limit exceeded");
    frames_.push_back(frame);
    return true;
  }

  // Object frames hand out pending_, which key() set just before this value. An array-form record
  // with count 3 fails on a fourth element.
  bool next_slot(Slot& slot) {
    if (frames_.empty()) {
      slot = root_;
      return true;
    }
    Frame& frame = frames_.back();
    switch (frame.kind) {
      case FrameKind::record_object:
      case FrameKind::value_object:
        slot = pending_;
        return true;
      case FrameKind::record_array: {
        if (frame.index == frame.record->count)
          return fail("trailing element, expected " + length_text(*frame.record));
        const FieldEntry& field = frame.record->fields[frame.index++];
        slot = {field.address(frame.target), field.ops};
        return true;
      }
      case FrameKind::list:
        slot = {frame.append(frame.target), frame.element};
        return true;
      case FrameKind::value_array:
        slot = {&static_cast<json*>(frame.target)->emplace_back(), &value_ops<json>};
        return true;
    }
    return false;
  }

  bool scalar(const Scalar& s) {
    if (skip_depth_ != 0) return true;
    Slot slot;
    if (!next_slot(slot)) return false;
    return slot.ops == nullptr || slot.ops->scalar(*this, slot.target, s);
  }

  // close() pops one frame for each bracket that is not skipped, so each start_object or
  // start_array callback that succeeds must push exactly one frame.
  bool open(bool object) {
    if (skip_depth_ != 0) {
      ++skip_depth_;
      return true;
    }
    Slot slot;
    if (!next_slot(slot)) return false;
    if (slot.ops == nullptr) {
      // Depth 1 is the skipped container itself. Nested brackets raise the depth and close lowers
      // it, so for an unknown key holding [{}] it goes 1, 2, 1, 0.
      skip_depth_ = 1;
      return true;
    }
    return object ? slot.ops->start_object(*this, slot.target)
                  : slot.ops->start_array(*this, slot.target);
  }

  bool close() {
    if (skip_depth_ != 0) {
      --skip_depth_;
      return true;
    }
    const Frame& frame = frames_.back();
    // Only required fields are checked here; an absent optional or defaulted field leaves the
    // record's member untouched.
    if (frame.kind == FrameKind::record_object) {
      const RecordInfo& info = *frame.record;
      for (std::size_t i = 0; i < info.count; ++i) {
        const bool seen = (seen_[frame.seen + i / 64] >> (i % 64) & 1) != 0;
        if (!seen && info.fields[i].presence == Presence::required)
          return fail("missing field `" + std::string(info.fields[i].key) + "`");
      }
      seen_.resize(frame.seen);
    } else if (frame.kind == FrameKind::record_array && frame.index < frame.record->tail_start) {
      return fail("invalid length " + std::to_string(frame.index) + ", expected " +
                  length_text(*frame.record));
    }
    frames_.pop_back();
    return true;
  }

  Slot root_;
  Slot pending_;
  std::vector<Frame> frames_;
  std::vector<std::uint64_t> seen_;
  // Counts the brackets open inside the value being skipped; it is 0 when nothing is being
  // skipped.
  std::size_t skip_depth_ = 0;
  std::string error_;
};

namespace {

std::string describe(const Scalar& s) {
  std::string out;
  switch (s.kind) {
    case Scalar::Kind::null:
      return "null";
    case Scalar::Kind::boolean:
      return s.boolean ? "boolean `true`" : "boolean `false`";
    case Scalar::Kind::integer:
      out = "integer `";
      write_signed(out, s.integer);
      break;
    case Scalar::Kind::unsigned_integer:
      out = "integer `";
      write_unsigned(out, s.unsigned_integer);
      break;
    case Scalar::Kind::floating:
      // A number too large for the integer kinds arrives here as floating, and its digits are
      // shown as written, so 99999999999999999999 reads as integer `99999999999999999999`.
      if (is_integer_token(s)) {
        out = "integer `";
        out += s.token;
      } else {
        out = "floating point `";
        write_double(out, s.floating);
      }
      break;
    case Scalar::Kind::string:
      return "string \"" + *s.text + "\"";
  }
  return out + "`";
}

}  // namespace

bool is_integer_token(const Scalar& s) {
  return s.kind == Scalar::Kind::floating && !s.token.empty() &&
         s.token.find_first_not_of("-0123456789") == std::string_view::npos;
}

// type_error reports the wrong kind of value and range_error the right kind out of range. For
// example: invalid type: string "x", expected a boolean.
bool type_error(Reader& reader, const Scalar& s, std::string_view expected) {
  return reader.fail("invalid type: " + describe(s) + ", expected " + std::string(expected));
}

bool container_error(Reader& reader, bool object, std::string_view expected) {
  return reader.fail(std::string("invalid type: ") + (object ? "map" : "sequence") + ", expected " +
                     std::string(expected));
}

bool range_error(Reader& reader, const Scalar& s, std::string_view expected) {
  return reader.fail("invalid value: " + describe(s) + ", expected " + std::string(expected));
}

bool struct_type_error(Reader& reader, const Scalar& s, const RecordInfo& info) {
  return type_error(reader, s, "struct " + std::string(info.name));
}

bool push_record(Reader& reader, void* record, const RecordInfo& info, bool array_form) {
  return reader.enter_record(record, info, array_form);
}

bool push_list(Reader& reader, void* list, void* (*append)(void*), const ValueOps* element) {
  return reader.enter_list(list, append, element);
}

// Accepts any number; integers above 2^53 may round to the nearest double.
bool read_double(Reader& reader, void* slot, const Scalar& s) {
  auto& out = *static_cast<double*>(slot);
  switch (s.kind) {
    case Scalar::Kind::integer:
      out = static_cast<double>(s.integer);
      return true;
    case Scalar::Kind::unsigned_integer:
      out = static_cast<double>(s.unsigned_integer);
      return true;
    case Scalar::Kind::floating:
      out = s.floating;
      return true;
    default:
      return type_error(reader, s, "f64");
  }
}

bool read_bool(Reader& reader, void* slot, const Scalar& s) {
  if (s.kind != Scalar::Kind::boolean) return type_error(reader, s, "a boolean");
  *static_cast<bool*>(slot) = s.boolean;
  return true;
}

bool read_string(Reader& reader, void* slot, const Scalar& s) {
  if (s.kind != Scalar::Kind::string) return type_error(reader, s, "a string");
  *static_cast<std::string*>(slot) = std::move(*s.text);
  return true;
}

bool read_value_scalar(Reader&, void* slot, const Scalar& s) {
  auto& out = *static_cast<json*>(slot);
  switch (s.kind) {
    case Scalar::Kind::null:
      out = nullptr;
      break;
    case Scalar::Kind::boolean:
      out = s.boolean;
      break;
    case Scalar::Kind::integer:
      out = s.integer;
      break;
    case Scalar::Kind::unsigned_integer:
      out = s.unsigned_integer;
      break;
    case Scalar::Kind::floating:
      out = s.floating;
      break;
    case Scalar::Kind::string:
      out = std::move(*s.text);
      break;
  }
  return true;
}

bool read_value_object(Reader& reader, void* slot) {
  return reader.enter_value(static_cast<json*>(slot), true);
}

bool read_value_array(Reader& reader, void* slot) {
  return reader.enter_value(static_cast<json*>(slot), false);
}

std::optional<Error> read_into(std::string_view text, void* root, const ValueOps* ops) {
  // nlohmann would skip a byte order mark silently.
  if (text.starts_with("\xEF\xBB\xBF")) return Error{"byte order mark before the document"};
  Reader reader(root, ops);
  // On failure, the message stored through fail becomes the error.
  if (!json::sax_parse(text.data(), text.data() + text.size(), &reader)) return Error{reader.error()};
  // nlohmann takes a NUL byte where a token may start for the end of the input, and a NUL
  // anywhere else fails the parse: one in a parsed document can only follow it.
  if (text.find('\0') != std::string_view::npos) return Error{"NUL byte after the document"};
  return std::nullopt;
}

}  // namespace pelorin::json::detail
