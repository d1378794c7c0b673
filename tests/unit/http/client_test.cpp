#include "http/client.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/fake_server.hpp"
#include "support/gzip.hpp"

namespace pelorin::http {
namespace {

using namespace std::chrono_literals;
using test::FakeReply;
using test::FakeServer;
using test::gzip;

Request get(std::string url, Headers headers = {}) {
  return Request{.method = "GET", .url = std::move(url), .headers = std::move(headers)};
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(HttpClient, GetHandsBackStatusHeadersAndBody) {
  FakeServer server;
  server.on("GET", "/lol/status", FakeReply{.status = 429, .body = R"({"n":1})", .headers = {{"Retry-After", "7"}}});
  const Client client;

  const auto response = client.send(get(server.url("/lol/status?count=5"), {{"X-Riot-Token", "RGAPI-key"}}));

  ASSERT_TRUE(response) << response.error().text();
  EXPECT_EQ(response->status, 429);
  EXPECT_EQ(response->headers.get("retry-after"), "7");
  EXPECT_EQ(response->headers.get("RETRY-AFTER"), "7");
  EXPECT_FALSE(response->headers.contains("x-missing"));
  EXPECT_EQ(response->body, R"({"n":1})");
  EXPECT_EQ(response->url, server.url("/lol/status?count=5"));

  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].path, "/lol/status");
  EXPECT_EQ(seen[0].query, "count=5");
  EXPECT_EQ(seen[0].header("x-riot-token"), "RGAPI-key");
  EXPECT_NE(seen[0].header("accept-encoding").value_or("").find("gzip"), std::string::npos);
  EXPECT_FALSE(seen[0].header("content-type"));
  EXPECT_EQ(seen[0].body, "");
}

TEST(HttpClient, SendsBodiesWithJsonTypeUnlessToldOtherwise) {
  FakeServer server;
  server.on("POST", "/sync", FakeReply{.status = 201});
  server.on("PUT", "/put", FakeReply{.status = 200});
  const Client client;

  ASSERT_TRUE(client.send(Request{
      .method = "POST", .url = server.url("/sync"), .headers = {{"Authorization", "Bearer k"}}, .body = R"({"a":1})"}));
  ASSERT_TRUE(client.send(
      Request{.method = "PUT", .url = server.url("/put"), .headers = {{"Content-Type", "text/plain"}}, .body = "raw"}));
  ASSERT_TRUE(client.send(Request{.method = "POST", .url = server.url("/sync"), .body = std::string(70000, 'x')}));

  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].body, R"({"a":1})");
  EXPECT_EQ(seen[0].header("content-type"), "application/json");
  EXPECT_EQ(seen[0].header("authorization"), "Bearer k");
  EXPECT_EQ(seen[1].method, "PUT");
  EXPECT_EQ(seen[1].body, "raw");
  EXPECT_EQ(seen[1].header("content-type"), "text/plain");
  EXPECT_EQ(seen[2].body.size(), 70000u);
  EXPECT_FALSE(seen[2].header("expect"));
}

TEST(HttpClient, KeepsDotSegmentsAndEncodingInThePath) {
  FakeServer server;
  const Client client;
  ASSERT_TRUE(client.send(get(server.url("/a/../b/./c%2Fd%20e"))));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].target, "/a/../b/./c%2Fd%20e");
}

TEST(HttpClient, DecompressesGzipBodies) {
  const std::string plain = R"({"matches":[)" + std::string(5000, ' ') + "]}";
  FakeServer server;
  server.on(
      "GET", "/gz",
      FakeReply{
          .body = gzip(plain), .content_type = "application/octet-stream", .headers = {{"Content-Encoding", "gzip"}}});

  const auto response = Client().send(get(server.url("/gz")));

  ASSERT_TRUE(response) << response.error().text();
  EXPECT_EQ(response->body, plain);
}

TEST(HttpClient, DecodesNonUtf8BodiesLossily) {
  FakeServer server;
  server.on(
      "GET", "/latin1",
      FakeReply{.status = 500, .body = "caf\xE9 \xC3\xA9t\xC3", .content_type = "text/plain; charset=iso-8859-1"});

  const auto response = Client().send(get(server.url("/latin1")));

  ASSERT_TRUE(response) << response.error().text();
  EXPECT_EQ(response->body, "caf\xE9 \xC3\xA9t\xC3");
  EXPECT_EQ(response->text(), "caf\xEF\xBF\xBD \xC3\xA9t\xEF\xBF\xBD");
}

TEST(HttpClient, StatusCheckNamesTheStatusAndItsPhrase) {
  FakeServer server;
  const Client client;
  const struct {
    std::uint16_t status;
    std::string text;  // empty: passes
  } cases[] = {
      {200, ""},
      {204, ""},
      {302, ""},
      {399, ""},
      {400, "HTTP status client error (400 Bad Request) for url (URL)"},
      {404, "HTTP status client error (404 Not Found) for url (URL)"},
      {418, "HTTP status client error (418 I'm a teapot) for url (URL)"},
      {499, "HTTP status client error (499 <unknown status code>) for url (URL)"},
      {500, "HTTP status server error (500 Internal Server Error) for url (URL)"},
      {503, "HTTP status server error (503 Service Unavailable) for url (URL)"},
      {599, "HTTP status server error (599 <unknown status code>) for url (URL)"},
  };
  for (const auto& c : cases) {
    const auto path = "/status/" + std::to_string(c.status);
    server.on("GET", path, FakeReply{.status = c.status});
    const auto url = server.url(path);

    const auto response = client.send(get(url));
    ASSERT_TRUE(response) << response.error().text();
    ASSERT_EQ(response->status, c.status);

    const auto checked = check_status(*response);
    if (c.text.empty()) {
      EXPECT_TRUE(checked) << c.status;
      continue;
    }
    ASSERT_FALSE(checked) << c.status;
    EXPECT_EQ(checked.error().kind, Error::Kind::Status);
    auto expected = c.text;
    expected.replace(expected.find("URL"), 3, url);
    EXPECT_EQ(checked.error().text(), expected);
  }
}

TEST(HttpClient, RefusesMalformedRequestsBeforeSending) {
  FakeServer server;
  const Client client;
  const auto ok = server.url("/x");
  const Request cases[] = {
      get(ok, {{"X-Riot-Token", "key\r\nX-Injected: 1"}}),
      get(ok, {{"X-Riot-Token", "key\n"}}),
      get(ok, {{"X-Riot-Token", "key\r"}}),
      get(ok, {{"Bad Name", "v"}}),
      get(ok, {{"", "v"}}),
      Request{.method = "GE T", .url = ok},
      get("not a url"),
      get("127.0.0.1/no-scheme"),
      get("ftp://127.0.0.1/file"),
      get(ok + " with space"),
  };
  for (const auto& request : cases) {
    const auto response = client.send(request);
    ASSERT_FALSE(response) << request.url;
    EXPECT_EQ(response.error().kind, Error::Kind::Builder) << request.url;
    EXPECT_EQ(response.error().text(), "builder error");
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST(HttpClient, RefusedConnectionIsASendError) {
  const test::RefusingPort closed;
  const auto url = "http://127.0.0.1:" + std::to_string(closed.port()) + "/riot/account";

  const auto response = Client().send(get(url));

  ASSERT_FALSE(response);
  EXPECT_EQ(response.error().kind, Error::Kind::Send);
  EXPECT_EQ(response.error().text(), "error sending request for url (" + url + ")");
}

TEST(HttpClient, TimeOutBeforeTheHeadIsASendError) {
  FakeServer server;
  server.stall("GET", "/never");
  const Client client(ClientOptions{1s});
  const auto started = std::chrono::steady_clock::now();

  const auto response = client.send(get(server.url("/never")));

  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error().kind, Error::Kind::Send);
  EXPECT_EQ(response.error().text(), "error sending request for url (" + server.url("/never") + ")");
}

TEST(HttpClient, TimeOutDuringTheBodyIsABodyError) {
  FakeServer server;
  server.stall_body("GET", "/half", FakeReply{.body = R"({"metadata":)", .content_type = "application/octet-stream"},
                    4096);
  const Client client(ClientOptions{1s});
  const auto started = std::chrono::steady_clock::now();

  const auto response = client.send(get(server.url("/half")));

  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error().kind, Error::Kind::Body);
  EXPECT_EQ(response.error().status, 200);
  EXPECT_EQ(response.error().text(), "request or response body error");
}

TEST(HttpClient, WithoutRedirectPolicyA3xxIsTheResponse) {
  FakeServer server;
  server.on("GET", "/old", FakeReply{.status = 302, .headers = {{"Location", "/new"}}});
  server.on("GET", "/new", FakeReply{.body = "new"});

  const auto response = Client().send(get(server.url("/old")));

  ASSERT_TRUE(response) << response.error().text();
  EXPECT_EQ(response->status, 302);
  EXPECT_EQ(response->headers.get("location"), "/new");
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST(HttpClient, FollowsSameOriginRedirectsWithCredentials) {
  FakeServer server;
  server.on("POST", "/upload", FakeReply{.status = 303, .headers = {{"Location", "/moved/../done?x=1"}}});
  server.on("GET", "/moved/../done", FakeReply{.status = 307, .headers = {{"Location", server.url("/final")}}});
  server.on("GET", "/final", FakeReply{.body = "final"});
  const Client client(ClientOptions{5s, Redirects::Follow});

  const auto response = client.send(Request{
      .method = "POST", .url = server.url("/upload"), .headers = {{"Authorization", "Bearer k"}}, .body = "{}"});

  ASSERT_TRUE(response) << response.error().text();
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(response->body, "final");
  EXPECT_EQ(response->url, server.url("/final"));
  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].method, "GET");  // 303 turns the POST into a GET without the body
  EXPECT_EQ(seen[1].body, "");
  EXPECT_FALSE(seen[1].header("content-type"));
  EXPECT_EQ(seen[1].query, "x=1");
  EXPECT_EQ(seen[2].header("authorization"), "Bearer k");
}

TEST(HttpClient, NeverCarriesCredentialsToAnotherOrigin) {
  FakeServer other;
  other.on("GET", "/steal", FakeReply{.body = "gotcha"});
  FakeServer server;
  const auto elsewhere = "http://localhost:" + std::to_string(other.port()) + "/steal";
  const std::vector<std::string> targets = {other.url("/steal"), elsewhere};
  for (std::size_t i = 0; i < targets.size(); ++i) {
    server.on("GET", "/r" + std::to_string(i), FakeReply{.status = 302, .headers = {{"Location", targets[i]}}});
  }
  const Client client(ClientOptions{5s, Redirects::Follow});

  for (std::size_t i = 0; i < targets.size(); ++i) {
    auto request =
        get(server.url("/r" + std::to_string(i)), {{"X-Riot-Token", "secret"}, {"Authorization", "Bearer k"}});
    request.basic_auth = BasicAuth{"riot", "password"};
    const auto response = client.send(request);
    ASSERT_FALSE(response) << targets[i];
    EXPECT_EQ(response.error().kind, Error::Kind::Redirect);
    EXPECT_EQ(response.error().text(), "error following redirect for url (" + request.url + ")");
  }
  EXPECT_TRUE(other.requests().empty());
}

TEST(HttpClient, ARequestWithoutCredentialsFollowsARedirectToAnotherOrigin) {
  FakeServer other;
  other.on("GET", "/new", FakeReply{.body = "moved"});
  FakeServer server;
  server.on("GET", "/old", FakeReply{.status = 301, .headers = {{"Location", other.url("/new")}}});
  const Client client(ClientOptions{5s, Redirects::Follow});

  const auto followed = client.send(get(server.url("/old"), {{"Accept", "application/json"}}));
  ASSERT_TRUE(followed) << followed.error().text();
  EXPECT_EQ(followed->body, "moved");
  EXPECT_EQ(followed->url, other.url("/new"));

  // Any one credential alone keeps the request at its origin.
  const Headers credentials[] = {{{"Authorization", "Bearer k"}}, {{"x-riot-token", "secret"}}, {{"Cookie", "s=1"}}, {}};
  for (std::size_t i = 0; i < std::size(credentials); ++i) {
    SCOPED_TRACE(i);
    auto request = get(server.url("/old"), credentials[i]);
    if (credentials[i].fields().empty()) request.basic_auth = BasicAuth{"riot", "password"};
    const auto refused = client.send(request);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, Error::Kind::Redirect);
  }
  EXPECT_EQ(other.requests().size(), 1u);
}

TEST(HttpClient, StopsARedirectLoop) {
  FakeServer server;
  server.on("GET", "/loop", FakeReply{.status = 302, .headers = {{"Location", "/loop"}}});

  const auto response = Client(ClientOptions{5s, Redirects::Follow}).send(get(server.url("/loop")));

  ASSERT_FALSE(response);
  EXPECT_EQ(response.error().kind, Error::Kind::Redirect);
  EXPECT_EQ(server.requests().size(), 11u);
}

TEST(HttpClient, SharedAcrossThreadsReusesConnections) {
  FakeServer server;
  server.on("GET", "/n", FakeReply{.body = "n"});
  const Client client;

  ASSERT_TRUE(client.send(get(server.url("/n"))));
  ASSERT_TRUE(client.send(get(server.url("/n"))));
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].remote_port, seen[1].remote_port);

  std::vector<std::thread> threads;
  std::atomic<int> passed{0};
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 5; ++i) {
        const auto response = client.send(get(server.url("/n")));
        if (response && response->body == "n") ++passed;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(passed.load(), 30);
}

TEST(HttpClient, LoopbackPeerAcceptsItsSelfSignedCertificateOnly) {
  FakeServer server(FakeServer::Scheme::Https);
  server.on("GET", "/lol-champ-select/v1/session", FakeReply{.body = R"({"myTeam":[]})"});
  const auto url = server.url("/lol-champ-select/v1/session");

  auto request = get(url);
  request.basic_auth = BasicAuth{"riot", "p4ss:word"};
  const auto response = Client::loopback_peer(5s).send(request);
  ASSERT_TRUE(response) << response.error().text();
  EXPECT_EQ(response->body, R"({"myTeam":[]})");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].header("authorization"), "Basic cmlvdDpwNHNzOndvcmQ=");

  const auto verified = Client().send(get(url));
  ASSERT_FALSE(verified);
  EXPECT_EQ(verified.error().kind, Error::Kind::Send);
  EXPECT_EQ(verified.error().text(), "error sending request for url (" + url + ")");
}

TEST(HttpClient, ProxyFromTheEnvironmentOnlyWhereAllowed) {
  FakeServer plain;
  plain.on("GET", "/x", FakeReply{.body = "direct"});
  FakeServer secure(FakeServer::Scheme::Https);
  secure.on("GET", "/x", FakeReply{.body = "direct"});
  const test::RefusingPort dead_proxy;
  const auto proxy = "http://127.0.0.1:" + std::to_string(dead_proxy.port());
  const ScopedEnv http_proxy("http_proxy", proxy.c_str());
  const ScopedEnv https_proxy("https_proxy", proxy.c_str());
  const ScopedEnv no_proxy("no_proxy", nullptr);
  const ScopedEnv no_proxy_upper("NO_PROXY", nullptr);

  const auto proxied = Client().send(get(plain.url("/x")));
  ASSERT_FALSE(proxied);
  EXPECT_EQ(proxied.error().kind, Error::Kind::Send);

  const auto direct = Client(ClientOptions{.use_proxy = false}).send(get(plain.url("/x")));
  ASSERT_TRUE(direct) << direct.error().text();
  EXPECT_EQ(direct->body, "direct");

  const auto league = Client::loopback_peer(5s).send(get(secure.url("/x")));
  ASSERT_TRUE(league) << league.error().text();
  EXPECT_EQ(league->body, "direct");
}

TEST(HttpClient, LoopbackPeerRefusesOtherHostsAndPlainHttp) {
  FakeServer plain;
  const auto port = std::to_string(plain.port());
  const Client client = Client::loopback_peer(5s);
  for (const auto& url : {plain.url("/x"), "https://localhost:" + port + "/x", "https://127.0.0.2:" + port + "/x"}) {
    const auto response = client.send(get(url));
    ASSERT_FALSE(response) << url;
    EXPECT_EQ(response.error().kind, Error::Kind::Builder) << url;
  }
  EXPECT_TRUE(plain.requests().empty());
}

}  // namespace
}  // namespace pelorin::http
