#pragma once

#include <string>
#include <string_view>

namespace pelorin::test {

// `plain` as a gzip stream, for replies sent with "Content-Encoding: gzip".
std::string gzip(std::string_view plain);

}  // namespace pelorin::test
