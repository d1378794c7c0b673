#pragma once

#include <string>
#include <string_view>

namespace pelorin::json {

// Appends `text` as a JSON string: quote, backslash and control characters escaped, everything
// else (non-ASCII included) written as it is.
void write_string(std::string& out, std::string_view text);

}  // namespace pelorin::json
