/*
 * Rewrites a JSON document so that its first object repeats its first key, using ordered_json to
 * keep key order.
 */
#include "support/json_faults.hpp"

#include <nlohmann/json.hpp>

namespace pelorin::test {

std::string with_duplicate_key(std::string_view body) {
  using json = nlohmann::ordered_json;
  const auto value = json::parse(body);
  const json* object = &value;
  if (value.is_array() && !value.empty()) object = &value.front();
  if (!object->is_object() || object->empty()) return "{\"a\":1,\"a\":1}";
  const auto first_field = object->begin();
  auto text = object->dump();
  // E.g. {"x":1,"y":2} becomes {"x":1,"x":1,"y":2}.
  text.insert(1, json(first_field.key()).dump() + ":" + first_field.value().dump() + ",");
  if (object == &value) return text;
  auto rest = value;
  rest.erase(rest.begin());
  const auto tail = rest.dump();
  // The other elements are spliced back from their dump without its brackets.
  return "[" + text + (rest.empty() ? "" : "," + tail.substr(1, tail.size() - 2)) + "]";
}

}  // namespace pelorin::test
