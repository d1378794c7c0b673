/*
 * Maps C++ types to and from JSON. For reading, make_ops builds one constexpr ValueOps table per
 * type. Its three function pointers receive the scalar, object-start and array-start events that
 * the Reader dispatches to a type-erased slot; optional slots forward to the inner type's table,
 * while vector and record slots hand over to push_list and push_record. RecordTable turns each
 * Record<T> description into FieldEntry rows with a key-sorted index, checking at compile time
 * that keys are unique and plain. Writing recurses over the same Record<T>::fields through
 * write_to, and read() drives a whole document through read_into.
 */
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/result.hpp"
#include "json/error.hpp"
#include "json/record.hpp"

namespace pelorin::json {

// Arrays and objects open at once in one document: entering the 128th level fails. Skipped values
// of unknown keys don't count.
inline constexpr std::size_t max_depth = 127;

namespace detail {

// is_optional and is_vector let make_ops and write_to choose their branch for any element type.
template <class T>
inline constexpr bool is_optional = false;
template <class T>
inline constexpr bool is_optional<std::optional<T>> = true;

template <class T>
inline constexpr bool is_vector = false;
template <class T, class A>
inline constexpr bool is_vector<std::vector<T, A>> = true;

// Excludes bool and the character types that std::integral admits, so they reach no number reader
// or writer and hit the static_assert instead.
template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                  !std::same_as<T, char8_t> && !std::same_as<T, char16_t> &&
                  !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>;

// This false depends on T, so each static_assert using it fires only when its branch is
// instantiated.
template <class T>
inline constexpr bool always_false = false;

// ---- reading --------------------------------------------------------------------------------

class Reader;  // the SAX handler; reader.cpp

// One scalar event as handed to a slot; kind says which of the value members a reader consults.
struct Scalar {
  enum class Kind : unsigned char { null, boolean, integer, unsigned_integer, floating, string };
  Kind kind = Kind::null;
  bool boolean = false;
  std::int64_t integer = 0;
  std::uint64_t unsigned_integer = 0;
  double floating = 0;
  std::string* text = nullptr;  // a string's decoded text, which a slot may take over
  std::string_view token;       // a floating number as written
};

// What a slot of one C++ type does with each kind of JSON event.
struct ValueOps {
  // Each pointer receives the address of an object of the slot's own type and casts it back, so a
  // table built for one type must only ever be given slots of that type.
  bool (*scalar)(Reader&, void* slot, const Scalar&);
  bool (*start_object)(Reader&, void* slot);
  bool (*start_array)(Reader&, void* slot);
};

// One record field: its JSON key, whether it may be absent, an accessor that turns a record
// pointer into the field's address, and the field type's ops.
struct FieldEntry {
  std::string_view key;
  Presence presence;
  void* (*address)(void* record);
  const ValueOps* ops;
};

// The fields are kept in declaration order, which the array form follows position by position,
// while by_key serves lookup by key.
struct RecordInfo {
  std::string_view name;
  const FieldEntry* fields;
  std::size_t count;
  const std::uint16_t* by_key;  // field indices ordered by key length, then bytes
  std::size_t tail_start;       // the array form may end at any position from here on
};

// Each reporter returns a bool, which the reading functions hand straight back as their own
// result.
bool type_error(Reader&, const Scalar&, std::string_view expected);
bool container_error(Reader&, bool object, std::string_view expected);
bool range_error(Reader&, const Scalar&, std::string_view expected);
bool struct_type_error(Reader&, const Scalar&, const RecordInfo&);
// A number nlohmann could only hold as a float although it has no fraction or exponent.
bool is_integer_token(const Scalar&);

// array_form selects reading the record from a JSON array by position instead of from an object by
// key.
bool push_record(Reader&, void* record, const RecordInfo&, bool array_form);
// append creates a new element at the end of list and returns its address, and element is that
// element type's ops.
bool push_list(Reader&, void* list, void* (*append)(void*), const ValueOps* element);

bool read_double(Reader&, void* slot, const Scalar&);
bool read_bool(Reader&, void* slot, const Scalar&);
bool read_string(Reader&, void* slot, const Scalar&);
bool read_value_scalar(Reader&, void* slot, const Scalar&);
bool read_value_object(Reader&, void* slot);
bool read_value_array(Reader&, void* slot);

// Parses text and feeds its events into root through ops. It returns no value on success and the
// reader's error otherwise.
std::optional<Error> read_into(std::string_view text, void* root, const ValueOps* ops);

// Names the expected type in error messages. Integer widths other than the ones listed trip the
// static_assert, so read_integer compiles only for i64, i32, u64, u32 and u16.
template <class T>
constexpr std::string_view expected_name() {
  if constexpr (std::same_as<T, bool>) {
    return "a boolean";
  } else if constexpr (std::same_as<T, std::string>) {
    return "a string";
  } else if constexpr (std::same_as<T, double>) {
    return "f64";
  } else if constexpr (std::same_as<T, std::int64_t>) {
    return "i64";
  } else if constexpr (std::same_as<T, std::int32_t>) {
    return "i32";
  } else if constexpr (std::same_as<T, std::uint64_t>) {
    return "u64";
  } else if constexpr (std::same_as<T, std::uint32_t>) {
    return "u32";
  } else if constexpr (std::same_as<T, std::uint16_t>) {
    return "u16";
  } else if constexpr (is_vector<T>) {
    return "a sequence";
  } else {
    static_assert(always_false<T>, "no JSON reader for this type");
  }
}

// Ops for a JSON kind the slot type cannot take; they report which type was expected and fail.
template <class T>
bool reject_scalar(Reader& reader, void*, const Scalar& s) {
  return type_error(reader, s, expected_name<T>());
}

template <class T>
bool reject_object(Reader& reader, void*) {
  return container_error(reader, true, expected_name<T>());
}

template <class T>
bool reject_array(Reader& reader, void*) {
  return container_error(reader, false, expected_name<T>());
}

template <Integer I>
bool read_integer(Reader& reader, void* slot, const Scalar& s) {
  auto& out = *static_cast<I*>(slot);
  switch (s.kind) {
    case Scalar::Kind::integer:
      if (!std::in_range<I>(s.integer)) return range_error(reader, s, expected_name<I>());
      out = static_cast<I>(s.integer);
      return true;
    case Scalar::Kind::unsigned_integer:
      if (!std::in_range<I>(s.unsigned_integer)) return range_error(reader, s, expected_name<I>());
      out = static_cast<I>(s.unsigned_integer);
      return true;
    // A float token with no fraction or exponent, such as 18446744073709551616 (one past the u64
    // maximum), is a range error. Tokens like 1.5 or 1e3 are type errors.
    case Scalar::Kind::floating:
      if (is_integer_token(s)) return range_error(reader, s, expected_name<I>());
      return type_error(reader, s, expected_name<I>());
    default:
      return type_error(reader, s, expected_name<I>());
  }
}

// Declared before value_ops and the slot templates that use it, and defined after them, because
// make_ops takes their addresses.
template <class T>
constexpr ValueOps make_ops();

// One table per type, shared by every slot of that type; a nested type such as optional<vector<R>>
// reaches its element's table through these same variables.
template <class T>
inline constexpr ValueOps value_ops = make_ops<T>();

template <class T>
bool read_optional_scalar(Reader& reader, void* slot, const Scalar& s) {
  auto& out = *static_cast<std::optional<T>*>(slot);
  // Null clears the optional. Any other scalar constructs a fresh T and reads into it, so a value
  // already present is replaced.
  if (s.kind == Scalar::Kind::null) {
    out.reset();
    return true;
  }
  return value_ops<T>.scalar(reader, &out.emplace(), s);
}

template <class T>
bool read_optional_object(Reader& reader, void* slot) {
  // Emplaces a default T before the container's contents arrive, so an object read into an engaged
  // optional starts from scratch instead of merging.
  return value_ops<T>.start_object(reader, &static_cast<std::optional<T>*>(slot)->emplace());
}

template <class T>
bool read_optional_array(Reader& reader, void* slot) {
  return value_ops<T>.start_array(reader, &static_cast<std::optional<T>*>(slot)->emplace());
}

template <class V>
void* append_element(void* list) {
  return &static_cast<V*>(list)->emplace_back();
}

template <class V>
bool read_list_array(Reader& reader, void* slot) {
  return push_list(reader, slot, &append_element<V>, &value_ops<typename V::value_type>);
}

template <class T>
struct RecordTable;

template <class T>
bool read_record_scalar(Reader& reader, void*, const Scalar& s) {
  return struct_type_error(reader, s, RecordTable<T>::info);
}

template <class T>
bool read_record_object(Reader& reader, void* slot) {
  return push_record(reader, slot, RecordTable<T>::info, false);
}

template <class T>
bool read_record_array(Reader& reader, void* slot) {
  return push_record(reader, slot, RecordTable<T>::info, true);
}

template <class T>
constexpr ValueOps make_ops() {
  if constexpr (std::same_as<T, nlohmann::json>) {
    return {&read_value_scalar, &read_value_object, &read_value_array};
  } else if constexpr (is_optional<T>) {
    using Inner = typename T::value_type;
    return {&read_optional_scalar<Inner>, &read_optional_object<Inner>,
            &read_optional_array<Inner>};
  } else if constexpr (is_vector<T>) {
    // emplace_back on std::vector<bool> returns a proxy, not a bool&, so append_element could not
    // take the address of a new element.
    static_assert(!std::same_as<typename T::value_type, bool>, "std::vector<bool> has no slots");
    return {&reject_scalar<T>, &reject_object<T>, &read_list_array<T>};
  } else if constexpr (IsRecord<T>) {
    return {&read_record_scalar<T>, &read_record_object<T>, &read_record_array<T>};
  } else if constexpr (std::same_as<T, double>) {
    return {&read_double, &reject_object<T>, &reject_array<T>};
  } else if constexpr (std::same_as<T, bool>) {
    return {&read_bool, &reject_object<T>, &reject_array<T>};
  } else if constexpr (std::same_as<T, std::string>) {
    return {&read_string, &reject_object<T>, &reject_array<T>};
  } else if constexpr (Integer<T>) {
    return {&read_integer<T>, &reject_object<T>, &reject_array<T>};
  } else {
    static_assert(always_false<T>, "no JSON reader for this type");
  }
}

// Reaches the member through the pointer-to-member stored in Record<T>::fields. One instantiation
// per index gives FieldEntry a plain function pointer.
template <class T, std::size_t I>
void* field_address(void* record) {
  return &(static_cast<T*>(record)->*(std::get<I>(Record<T>::fields).member));
}

// Expands over every field index, pairing each key and presence with its accessor and the ops of
// the member's type.
template <class T, std::size_t... I>
constexpr auto field_entries(std::index_sequence<I...>) {
  using Fields = std::remove_cvref_t<decltype(Record<T>::fields)>;
  return std::array<FieldEntry, sizeof...(I)>{FieldEntry{
      std::get<I>(Record<T>::fields).key, std::get<I>(Record<T>::fields).presence,
      &field_address<T, I>, &value_ops<typename std::tuple_element_t<I, Fields>::member_type>}...};
}

// Shorter keys come first, then keys of equal length compare bytewise: "id" < "name" < "tier".
constexpr bool key_less(std::string_view a, std::string_view b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// An insertion sort of indices run at compile time. Keys "name", "id", "tier" give the order {1,
// 0, 2}.
template <std::size_t N>
constexpr std::array<std::uint16_t, N> keys_in_order(const std::array<FieldEntry, N>& fields) {
  std::array<std::uint16_t, N> order{};
  for (std::size_t i = 0; i < N; ++i) {
    std::size_t j = i;
    for (; j > 0 && key_less(fields[i].key, fields[order[j - 1]].key); --j) order[j] = order[j - 1];
    order[j] = static_cast<std::uint16_t>(i);
  }
  return order;
}

template <std::size_t N>
constexpr bool keys_unique(const std::array<FieldEntry, N>& fields) {
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = i + 1; j < N; ++j)
      if (fields[i].key == fields[j].key) return false;
  return true;
}

// Keys are written verbatim, so they must need no escaping.
template <std::size_t N>
constexpr bool keys_plain(const std::array<FieldEntry, N>& fields) {
  for (const auto& field : fields)
    for (char c : field.key)
      if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
  return true;
}

// Walks back over the trailing run of defaulted or optional_tail fields. With any other presence
// followed by defaulted and optional_tail, it returns 1. If the last field has another presence,
// it returns N, so the array must be complete.
template <std::size_t N>
constexpr std::size_t tail_start(const std::array<FieldEntry, N>& fields) {
  std::size_t start = N;
  while (start > 0 && (fields[start - 1].presence == Presence::defaulted ||
                       fields[start - 1].presence == Presence::optional_tail))
    --start;
  return start;
}

template <class T>
struct RecordTable {
  using Fields = std::remove_cvref_t<decltype(Record<T>::fields)>;
  static constexpr std::size_t count = std::tuple_size_v<Fields>;
  static constexpr std::array<FieldEntry, count> fields =
      field_entries<T>(std::make_index_sequence<count>{});
  static_assert(keys_unique(fields), "two fields of a record share a key");
  static_assert(keys_plain(fields),
                "record keys must be printable ASCII without quote or backslash");
  static constexpr std::array<std::uint16_t, count> by_key = keys_in_order(fields);
  // info points into this type's own static fields and by_key arrays, so it stays valid for the
  // whole program.
  static constexpr RecordInfo info{Record<T>::name, fields.data(), count, by_key.data(),
                                   tail_start(fields)};
};

// ---- writing --------------------------------------------------------------------------------

void write_string(std::string& out, std::string_view text);
void write_double(std::string& out, double value);
void write_signed(std::string& out, std::int64_t value);
void write_unsigned(std::string& out, std::uint64_t value);
void write_value(std::string& out, const nlohmann::json& value);

}  // namespace detail

// Appends the compact JSON text of `value` to `out`.
template <class T>
void write_to(std::string& out, const T& value) {
  if constexpr (std::same_as<T, nlohmann::json>) {
    detail::write_value(out, value);
  } else if constexpr (detail::is_optional<T>) {
    if (value) {
      write_to(out, *value);
    } else {
      // An empty optional writes null, which read_optional_scalar turns back into an empty
      // optional.
      out += "null";
    }
  } else if constexpr (detail::is_vector<T>) {
    out += '[';
    bool first = true;
    for (const auto& element : value) {
      if (!first) out += ',';
      first = false;
      write_to(out, element);
    }
    out += ']';
  } else if constexpr (IsRecord<T>) {
    out += '{';
    bool first = true;
    // The comma fold writes every field in declaration order as "key":value, with the key copied
    // verbatim and empty optionals written as null. A record with id 3 and name "a" gives
    // {"id":3,"name":"a"}.
    std::apply(
        [&](const auto&... field) {
          ((out += first ? "\"" : ",\"", first = false, out += field.key,
            out += "\":", write_to(out, value.*(field.member))),
           ...);
        },
        Record<T>::fields);
    out += '}';
  } else if constexpr (std::same_as<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::same_as<T, double>) {
    detail::write_double(out, value);
  } else if constexpr (std::same_as<T, std::string>) {
    detail::write_string(out, value);
  } else if constexpr (detail::Integer<T> && std::is_signed_v<T>) {
    // Signed types are widened to int64 and unsigned types to uint64 for writing.
    detail::write_signed(out, value);
  } else if constexpr (detail::Integer<T>) {
    detail::write_unsigned(out, value);
  } else {
    static_assert(detail::always_false<T>, "no JSON writer for this type");
  }
}

template <class T>
std::string write(const T& value) {
  std::string out;
  write_to(out, value);
  return out;
}

// Reads one whole document as T: a record, a list, a scalar or a free-form value. Only
// whitespace may surround it; a byte order mark fails.
template <class T>
Result<T, Error> read(std::string_view text) {
  // T must be default-constructible. It is filled in place through the type-erased pointer, and on
  // failure the partly filled value is discarded.
  T value{};
  if (auto error = detail::read_into(text, &value, &detail::value_ops<T>)) {
    return fail(std::move(*error));
  }
  return value;
}

// A free-form document (match timeline, settings file) under the same rules as records.
inline Result<nlohmann::json, Error> parse_value(std::string_view text) {
  return read<nlohmann::json>(text);
}

}  // namespace pelorin::json
