#pragma once

#include <concepts>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace pelorin::json {

// How a field behaves when its key is absent, and whether the array form may end before it.
enum class Presence : unsigned char {
  required,  // the key must be present; the array element too
  optional,  // std::optional: null or an absent key gives none; the array element must be there
  optional_tail,  // like optional, and the array form may end at or before it
  defaulted,      // an absent key (or a missing array tail) keeps the record's default; null fails
};

template <class C, class M>
struct Field {
  using record_type = C;
  using member_type = M;
  std::string_view key;
  M C::*member;
  Presence presence;
};

template <class C, class M>
constexpr Field<C, M> required(std::string_view key, M C::*member) {
  return {key, member, Presence::required};
}

template <class C, class M>
constexpr Field<C, std::optional<M>> optional(std::string_view key, std::optional<M> C::*member) {
  return {key, member, Presence::optional};
}

template <class C, class M>
constexpr Field<C, std::optional<M>> optional_tail(std::string_view key,
                                                   std::optional<M> C::*member) {
  return {key, member, Presence::optional_tail};
}

// The default is the member's value in a value-initialised record: zero, false, empty, or
// whatever default member initialiser the record declares.
template <class C, class M>
constexpr Field<C, M> defaulted(std::string_view key, M C::*member) {
  return {key, member, Presence::defaulted};
}

// Specialised once per record type:
//   template <> struct json::Record<AccountDto> {
//     static constexpr std::string_view name = "AccountDto";
//     static constexpr auto fields = std::make_tuple(json::required("puuid", &AccountDto::puuid));
//   };
// The order of `fields` is the declaration order: key order when written, element order of
// the array form.
template <class T>
struct Record;

template <class T>
concept IsRecord = requires {
  { Record<T>::name } -> std::convertible_to<std::string_view>;
  Record<T>::fields;
};

}  // namespace pelorin::json
