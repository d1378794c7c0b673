#include "http/url.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace pelorin::http {
namespace {

TEST(HttpsOrLoopback, HttpsAnywherePlainHttpOnlyToALoopbackHost) {
  const std::pair<std::string, bool> cases[] = {
      {"https://api.example.com/v1/sync/player", true},
      {"HTTPS://API.EXAMPLE.COM", true},
      {"http://127.0.0.1:8080/v1/sync/player", true},
      {"http://127.1.2.3/x", true},
      {"http://localhost:9/x", true},
      {"http://LOCALHOST/x", true},
      {"http://[::1]:9/x", true},
      {"http://user@127.0.0.1:9/x", true},
      {"http://api.example.com/v1/sync/player", false},
      {"http://127.0.0.1.example.com/x", false},
      {"http://127.0.0.1@example.com/x", false},
      {"http://localhost.example.com/x", false},
      {"http://127.0.0.256/x", false},
      {"http://[::2]/x", false},
      {"ftp://127.0.0.1/x", false},
      {"127.0.0.1/x", false},
  };
  // Lookalikes must fail: loopback text in the userinfo or as a subdomain label, an octet above
  // 255, another scheme, or no scheme.
  for (const auto& [url, expected] : cases) EXPECT_EQ(is_https_or_loopback(url), expected) << url;
}

}  // namespace
}  // namespace pelorin::http
