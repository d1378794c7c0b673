#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "api/client.hpp"
#include "fakes/fake_riot.hpp"
#include "riot/riot_get.hpp"
#include "support/fake_clock.hpp"
#include "support/fake_server.hpp"
#include "support/loopback_proxy.hpp"

namespace pelorin {
namespace {

constexpr const char* kAppKey = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// Names `proxy` for every scheme in the environment, as a user's settings would, and restores the
// previous values when it goes.
class ProxyEnvironment {
 public:
  explicit ProxyEnvironment(const std::string& proxy) {
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) set(name, proxy);
    for (const char* name : {"no_proxy", "NO_PROXY"}) set(name, std::nullopt);
  }
  ~ProxyEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  ProxyEnvironment(const ProxyEnvironment&) = delete;
  ProxyEnvironment& operator=(const ProxyEnvironment&) = delete;

 private:
  void set(const char* name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A proxy may be another machine: a request carrying the Riot key or the bearer key never hands it
// to one in clear. Over plain http such a request goes direct; over https the proxy only tunnels.
TEST(Proxy, SecretsGoDirectOverHttpAndOnlyTunnelledOverHttps) {
  const auto proxy = test::LoopbackProxy::http_proxy();
  const ProxyEnvironment environment(proxy.url());
  test::FakeClock clock;

  // A back-end read carries nothing secret and goes through the proxy, which refuses it.
  test::FakeServer backend;
  backend.on("GET", "/v1/seasons", {200, "[]"});
  backend.on("POST", "/v1/sync/player", {200, "{}"});
  const api::ApiClient api(backend.base_url(), kAppKey);
  const auto read = api.send({api::RequestKind::Get, "/v1/seasons", {}});
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().message(), "API returned 502 Bad Gateway: ");
  EXPECT_NE(proxy.received().find("GET " + backend.url("/v1/seasons")), std::string::npos);

  // A back-end write carries the bearer key: straight to the back-end.
  const auto write = api.upload({api::RequestKind::Write, "/v1/sync/player", "{}"});
  ASSERT_TRUE(write.ok()) << write.error().message();
  ASSERT_EQ(backend.requests().size(), 1u);
  EXPECT_EQ(backend.requests()[0].header("Authorization"), std::string("Bearer ") + kAppKey);

  // A Riot request over plain http (a loopback base): straight to Riot.
  test::FakeRiot riot;
  riot::RiotClient plain(riot.base_url(), clock);
  plain.set_api_key_slot(riot.api_key());
  const auto account = riot::riot_fetch(plain, riot::Routing::Regional, "/riot/account/v1/accounts/by-riot-id/Ab%20Cd/EUW");
  ASSERT_TRUE(account.ok()) << account.error().message();
  EXPECT_EQ(riot.requests().size(), 1u);

  // Over https the proxy sees a CONNECT and then only ciphertext (the loopback certificate is not
  // trusted, so the exchange itself fails).
  test::FakeServer secure(test::FakeServer::Scheme::Https);
  riot::RiotClient tls(secure.base_url() + "/{routing}", clock);
  tls.set_api_key_slot(riot.api_key());
  EXPECT_FALSE(riot::riot_fetch(tls, riot::Routing::Regional, "/x").ok());
  EXPECT_NE(proxy.received().find("CONNECT 127.0.0.1:" + std::to_string(secure.port())), std::string::npos);

  const auto seen = proxy.received();
  EXPECT_EQ(seen.find(kAppKey), std::string::npos);
  EXPECT_EQ(seen.find(riot.api_key()), std::string::npos);
  EXPECT_EQ(seen.find("X-Riot-Token"), std::string::npos);
  EXPECT_EQ(seen.find("Authorization"), std::string::npos);
}

}  // namespace
}  // namespace pelorin
