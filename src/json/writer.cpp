/*
 * Writes values as compact JSON text with no whitespace. write_value walks an nlohmann::json
 * recursively and hands strings to write_string, integers to write_signed or write_unsigned, and
 * floating numbers to write_double. These writers format numbers with std::to_chars. Non-finite
 * doubles come out as null, as do null, binary and discarded values.
 */
#include <charconv>
#include <cmath>
#include <string>

#include "json/json.hpp"

namespace pelorin::json::detail {

void write_string(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  out += '"';
  std::size_t run = 0;  // start of the bytes not yet copied
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text, run, i - run);
    run = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 0xf];
    }
  }
  out.append(text, run, text.size() - run);
  out += '"';
}

// The shortest digits that read back as the same value, laid out as the usual JSON writers do:
// plain decimals while the point falls within 16 digits of them (3 is written 3.0, 0.0001 as
// 0.0001), scientific beyond (1e16, 1e-7, 1.5e300).
void write_double(std::string& out, double value) {
  // JSON has no NaN or infinity.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[32];
  // Scientific to_chars without a precision gives the shortest digits that read back as the same
  // value, so 1234.5 comes out as 1.2345e+03.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  const auto e = text.find('e');
  std::string_view mantissa = text.substr(0, e);
  if (mantissa.front() == '-') {
    out += '-';
    mantissa.remove_prefix(1);
  }
  // digits drops the point: 1.2345 gives 12345, and a one-digit mantissa such as 3 stays 3.
  std::string digits(mantissa.substr(0, 1));
  if (mantissa.size() > 2) digits.append(mantissa.substr(2));
  int exponent = 0;
  // The plus is skipped because from_chars takes no leading plus sign.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);

  const int length = static_cast<int>(digits.size());
  const int point = exponent + 1;  // digits before the decimal point
  // 1234.5 has point 4 with 5 digits and takes the second branch, giving 1234.5. 3.0 has point 1
  // with 1 digit and takes the first, giving 3.0. 1e-4 has point -3 and gives 0.0001. -0.0 prints
  // as -0.0.
  if (point >= length && point <= 16) {
    out += digits;
    out.append(static_cast<std::size_t>(point - length), '0');
    out += ".0";
  } else if (point > 0 && point <= 16) {
    out.append(digits, 0, static_cast<std::size_t>(point));
    out += '.';
    out.append(digits, static_cast<std::size_t>(point));
  } else if (point > -5 && point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += digits;
  } else {
    out += digits.front();
    if (length > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'e';
    char exponent_text[8];
    // point - 1 is the exponent again, written without a plus or zero padding, so 1e-07 becomes
    // 1e-7.
    out.append(exponent_text, std::to_chars(exponent_text, exponent_text + sizeof exponent_text, point - 1).ptr);
  }
}

void write_signed(std::string& out, std::int64_t value) {
  char buffer[24];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void write_unsigned(std::string& out, std::uint64_t value) {
  char buffer[24];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void write_value(std::string& out, const nlohmann::json& value) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case Type::number_integer:
      write_signed(out, value.get<std::int64_t>());
      return;
    case Type::number_unsigned:
      write_unsigned(out, value.get<std::uint64_t>());
      return;
    case Type::number_float:
      write_double(out, value.get<double>());
      return;
    case Type::string:
      write_string(out, value.get_ref<const std::string&>());
      return;
    case Type::array: {
      out += '[';
      bool first = true;
      for (const auto& element : value) {
        if (!first) out += ',';
        first = false;
        write_value(out, element);
      }
      out += ']';
      return;
    }
    case Type::object: {
      out += '{';
      bool first = true;
      // Keys come out in the json object's own order, which is sorted for nlohmann::json's default
      // std::map.
      for (const auto& [key, element] : value.items()) {
        if (!first) out += ',';
        first = false;
        write_string(out, key);
        out += ':';
        write_value(out, element);
      }
      out += '}';
      return;
    }
    case Type::null:
    case Type::binary:     // never read from JSON text
    case Type::discarded:  // only nlohmann's callback parser makes these
      out += "null";
      return;
  }
}

}  // namespace pelorin::json::detail
