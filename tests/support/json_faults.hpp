#pragma once

#include <string>
#include <string_view>

namespace pelorin::test {

// `body` (a JSON document) written again with its first object key, in the document or in its first
// element, given twice; key order is kept. A body with no object gets `{"a":1,"a":1}`.
std::string with_duplicate_key(std::string_view body);

}  // namespace pelorin::test
