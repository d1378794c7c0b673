#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pelorin::http {

// The standard reason phrase of a status code, or empty when the code has none.
std::string_view reason_phrase(std::uint16_t status);

// "503 Service Unavailable"; "599 <unknown status code>" for a code without a phrase.
std::string status_line(std::uint16_t status);

}  // namespace pelorin::http
