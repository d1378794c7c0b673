#pragma once

#include <string_view>

namespace pelorin::http {

// Whether `url` may be trusted with what no one on the way may read or change (a key, or what the
// page loads): https to any host, plain http only to a loopback host (localhost, [::1] or
// 127.0.0.0/8 in dotted-quad form). Scheme and host are compared without case.
bool is_https_or_loopback(std::string_view url);

}  // namespace pelorin::http
