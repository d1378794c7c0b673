/*
 * Tests the API client's URL building, status checking and request sending, using a local test
 * server. The free functions `base_url_from`, `join_url`, `with_season`/`and_season` and
 * `check_api_status` are checked with case tables. The `ClientAgainstServer` fixture gives each
 * test a new server and an `ApiClient` aimed at it, then reads back the requests the server
 * recorded. Reads go through `fetch`, which checks the status before it decodes a record, and
 * writes go through `upload`, which adds the bearer key and ignores a passing body. Later tests
 * cover redirects, refused connections, time-outs, bodies that break off, and when the key may
 * leave the process.
 */
#include "api/client.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/result.hpp"
#include "support/env_var.hpp"
#include "support/fake_server.hpp"

namespace pelorin::api {
namespace {

using test::FakeReply;
using test::FakeServer;

// A fixed key that the tests compare with the Authorization header, and check for absence in error
// text.
const std::string kKey = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// Joins `unit` to itself `times` times, and gives an empty string for zero or a negative count.
// For example, repeat("ab", 3) is "ababab". The tests use it to build bodies longer than the
// 500-character cut in status messages.
std::string repeat(std::string_view unit, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += unit;
  return out;
}

// Returns the error's text so that assertions and failure output stay short.
std::string message(const AppError& error) { return error.message(); }

TEST(BaseUrl, FollowsTheEnvironmentRules) {
  const std::string fallback(kDefaultBaseUrl);
  struct Case {
    std::optional<std::string> configured;
    std::string expected;
  };
  // Unset, empty, white-space-only (U+3000 included) or invalid UTF-8 values fall back to the
  // default. Any other value keeps its surrounding spaces and loses only its trailing slashes, so
  // "/" becomes the empty string.
  const Case cases[] = {
      {std::nullopt, fallback},
      {"", fallback},
      {"   ", fallback},
      {"\t\n \xE3\x80\x80", fallback},  // U+3000 is white space too
      {"http://h:1\xFF", fallback},     // not valid UTF-8
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"http://127.0.0.1:8080///", "http://127.0.0.1:8080"},
      {"  http://x.test/api  ", "  http://x.test/api  "},
      {"http://x.test/ ", "http://x.test/ "},
      {"/", ""},
  };
  for (const auto& c : cases) {
    // Turns the owned optional string into an optional view for `base_url_from`; "<unset>" labels
    // the failing case in the output.
    const auto configured = c.configured ? std::optional<std::string_view>(*c.configured) : std::nullopt;
    EXPECT_EQ(base_url_from(configured), c.expected) << (c.configured ? *c.configured : "<unset>");
  }
  EXPECT_EQ(join_url(base_url_from("http://127.0.0.1:8080///"), "/v1/seasons"), "http://127.0.0.1:8080/v1/seasons");
}

// `join_url` adds a '/' only when the path lacks one, so even an empty path gives a URL ending in
// '/'.
TEST(JoinUrl, AddsTheSlashOnlyWhenThePathLacksIt) {
  EXPECT_EQ(join_url("http://b", "/v1/seasons"), "http://b/v1/seasons");
  EXPECT_EQ(join_url("http://b", "v1/seasons"), "http://b/v1/seasons");
  EXPECT_EQ(join_url("http://b", ""), "http://b/");
}

// No code leaves the path unchanged, but an empty code still adds the key with an empty value.
// `with_season` opens the query with '?' and `and_season` adds to one with '&'. The value is
// percent-encoded byte by byte: a space becomes %20, '/' %2F, '#' %23, and é %C3%A9.
TEST(Season, BothFormsAndTheEmptyCode) {
  EXPECT_EQ(with_season("/p", std::nullopt), "/p");
  EXPECT_EQ(with_season("/p", ""), "/p?season=");
  EXPECT_EQ(with_season("/p", "2025 S1"), "/p?season=2025%20S1");
  EXPECT_EQ(and_season("/p?limit=3", std::nullopt), "/p?limit=3");
  EXPECT_EQ(and_season("/p?limit=3", ""), "/p?limit=3&season=");
  EXPECT_EQ(and_season("/p?limit=3", "S14 Split/1#\xC3\xA9"), "/p?limit=3&season=S14%20Split%2F1%23%C3%A9");
}

TEST(CheckApiStatus, PassesOnly2xxAndWritesTheStatusLineAndBodyStart) {
  struct Case {
    int status;
    std::string body;
    std::optional<std::string> expected;  // nothing: passes
  };
  // 700 ASCII characters, so the message keeps only the first 500.
  const std::string seven_hundred = repeat("abcdefghij", 70);
  // Only 200 to 299 pass. A 404 gives the fixed "not found" whatever its body, and a status with
  // no reason phrase (199, 599) prints "<unknown status code>". The cut counts characters, not
  // bytes: 600 two-byte é become 500 é (1000 bytes), and 500 three-byte € pass whole. The invalid
  // byte 0xFF becomes U+FFFD.
  const Case cases[] = {
      {200, "x", std::nullopt},
      {201, "", std::nullopt},
      {204, "", std::nullopt},
      {299, "x", std::nullopt},
      {300, "moved", "API returned 300 Multiple Choices: moved"},
      {199, "early", "API returned 199 <unknown status code>: early"},
      {401, "who?", "API returned 401 Unauthorized: who?"},
      {404, R"({"error":"no such player"})", "not found"},
      {404, "<html>" + repeat("x", 2000) + "</html>", "not found"},
      {500, "boom", "API returned 500 Internal Server Error: boom"},
      {500, "", "API returned 500 Internal Server Error: "},
      {500, seven_hundred, "API returned 500 Internal Server Error: " + seven_hundred.substr(0, 500)},
      {500, repeat("\xC3\xA9", 600), "API returned 500 Internal Server Error: " + repeat("\xC3\xA9", 500)},
      {500, repeat("\xE2\x82\xAC", 500), "API returned 500 Internal Server Error: " + repeat("\xE2\x82\xAC", 500)},
      {503, "a\xFF" "b", "API returned 503 Service Unavailable: a\xEF\xBF\xBD" "b"},
      {599, "late", "API returned 599 <unknown status code>: late"},
  };
  for (const auto& c : cases) {
    http::Response response;
    response.status = static_cast<std::uint16_t>(c.status);
    response.body = c.body;
    auto checked = check_api_status(response);
    if (!c.expected) {
      ASSERT_TRUE(checked.ok()) << c.status;
      // A passing status returns the response with its body unchanged.
      EXPECT_EQ(checked->body, c.body);
      continue;
    }
    ASSERT_FALSE(checked.ok()) << c.status;
    EXPECT_EQ(message(checked.error()), *c.expected) << c.status;
    // Only 404 maps to the NotFound kind; the other failures are plain errors with text.
    EXPECT_EQ(checked.error().is<AppError::NotFound>(), c.status == 404);
  }
}

// A minimal record with one string and one integer, used to test decoding through the client.
struct Probe {
  std::string name;
  std::int64_t count = 0;
};

}  // namespace
}  // namespace pelorin::api

// Registers Probe with the JSON layer. Both keys are required, and their order here sets the
// positions in the array form, so ["b",4] reads as name "b", count 4.
template <>
struct pelorin::json::Record<pelorin::api::Probe> {
  using T = pelorin::api::Probe;
  static constexpr std::string_view name = "Probe";
  static constexpr auto fields = std::make_tuple(required("name", &T::name), required("count", &T::count));
};

namespace pelorin::api {
namespace {

// A GET with no body, shared by the read tests.
const Call kProbe{RequestKind::Get, "/v1/probe", {}};

// gtest builds the fixture again for each test, so every test starts with an empty route table and
// request log. The client is declared after the server, so `server.base_url()` is ready when the
// client is built.
class ClientAgainstServer : public ::testing::Test {
 protected:
  FakeServer server;
  ApiClient client{server.base_url(), kKey};
};

TEST_F(ClientAgainstServer, GetDecodesTheRecordAndSendsNoKey) {
  // The reply has an unknown key with nested values, which is skipped, and trailing white space,
  // which is accepted.
  server.on("GET", "/v1/probe", FakeReply{200, R"({"name":"a","skip":[1,{"x":2}],"count":3} )"});
  auto probe = client.fetch<Probe>(kProbe);
  ASSERT_TRUE(probe.ok()) << message(probe.error());
  EXPECT_EQ(probe->name, "a");
  EXPECT_EQ(probe->count, 3);
  // Registering the same route again replaces its reply; this one is the positional array form.
  server.on("GET", "/v1/probe", FakeReply{200, R"(["b",4])"});
  probe = client.fetch<Probe>(kProbe);
  ASSERT_TRUE(probe.ok()) << message(probe.error());
  EXPECT_EQ(probe->name, "b");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/v1/probe");
  EXPECT_EQ(requests[0].method, "GET");
  // A read carries no Authorization header and no body.
  EXPECT_FALSE(requests[0].header("Authorization"));
  EXPECT_TRUE(requests[0].body.empty());
}

// Every body here is rejected with the same fixed text: an empty body, a repeated key, a missing
// field, trailing text, an array of the wrong length, a list wrapping the record, and a leading
// UTF-8 byte order mark.
TEST_F(ClientAgainstServer, ARefusedOrEmptyBodyIsTheFixedDecodeFailure) {
  const std::string bodies[] = {
      "",
      R"({"name":"a","count":1,"name":"b"})",  // a repeated key
      R"({"name":"a"})",
      R"({"name":"a","count":1} x)",
      R"(["a",1,2])",
      R"([{"name":"a","count":1}])",
      "\xEF\xBB\xBF" R"({"name":"a","count":1})",
  };
  for (const auto& body : bodies) {
    server.on("GET", "/v1/probe", FakeReply{200, body});
    auto probe = client.fetch<Probe>(kProbe);
    ASSERT_FALSE(probe.ok()) << body;
    EXPECT_EQ(message(probe.error()), "API response decode failed: error decoding response body") << body;
  }
}

// A 404 with a body that would decode still yields NotFound, and a 500 body is cut to 500
// characters, so the status is judged before any decoding.
TEST_F(ClientAgainstServer, AGetStatusFailureComesBeforeAnyDecoding) {
  server.on("GET", "/v1/probe", FakeReply{404, R"({"name":"a","count":1})"});
  auto probe = client.fetch<Probe>(kProbe);
  ASSERT_FALSE(probe.ok());
  EXPECT_TRUE(probe.error().is<AppError::NotFound>());

  server.on("GET", "/v1/probe", FakeReply{500, repeat("\xC3\xA9", 700)});
  probe = client.fetch<Probe>(kProbe);
  ASSERT_FALSE(probe.ok());
  EXPECT_EQ(message(probe.error()), "API returned 500 Internal Server Error: " + repeat("\xC3\xA9", 500));
}

// A Write is sent as a POST with "Bearer " plus the key and a JSON content type. The 201 body is
// not JSON, which passes because a passing write reply is never decoded.
TEST_F(ClientAgainstServer, WriteCarriesTheBearerKeyAndDropsAPassingBody) {
  server.on("POST", "/v1/sync/player", FakeReply{201, "not json at all"});
  auto sent = client.upload(Call{RequestKind::Write, "/v1/sync/player", R"({"puuid":"p"})"});
  ASSERT_TRUE(sent.ok()) << message(sent.error());
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].header("Authorization"), "Bearer " + kKey);
  EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
  EXPECT_EQ(requests[0].body, R"({"puuid":"p"})");
}

// Write failures get the same messages and the same NotFound kind as reads.
TEST_F(ClientAgainstServer, WriteFailuresGoThroughTheStatusCheck) {
  server.on("POST", "/v1/sync/player", FakeReply{401, "bad key"});
  auto sent = client.upload(Call{RequestKind::Write, "/v1/sync/player", "{}"});
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(message(sent.error()), "API returned 401 Unauthorized: bad key");

  server.on("POST", "/v1/sync/player", FakeReply{404, "{}"});
  sent = client.upload(Call{RequestKind::Write, "/v1/sync/player", "{}"});
  ASSERT_FALSE(sent.ok());
  EXPECT_TRUE(sent.error().is<AppError::NotFound>());
}

// An Exists call posts its JSON body without the key and uses its own check. Only 400 to 599 fail,
// with a message that names the class, status, reason and full URL, and a 404 gives that text
// rather than NotFound.
TEST_F(ClientAgainstServer, ExistsUsesTheClientsOwnStatusCheckAndNoKey) {
  const Call exists{RequestKind::Exists, "/v1/matches/exists-batch", R"({"matchIds":[]})"};

  server.on("POST", "/v1/matches/exists-batch", FakeReply{404, R"({"error":"x"})"});
  auto reply = client.fetch<Probe>(exists);
  ASSERT_FALSE(reply.ok());
  EXPECT_EQ(message(reply.error()), "API request failed: HTTP status client error (404 Not Found) for url (" +
                                        server.url("/v1/matches/exists-batch") + ")");

  server.on("POST", "/v1/matches/exists-batch", FakeReply{503, "down"});
  reply = client.fetch<Probe>(exists);
  ASSERT_FALSE(reply.ok());
  EXPECT_EQ(message(reply.error()), "API request failed: HTTP status server error (503 Service Unavailable) for url (" +
                                        server.url("/v1/matches/exists-batch") + ")");

  // Outside 400 to 599 every status passes on to decoding.
  for (const int status : {204, 300}) {
    // An empty body with a passing status fails only at decoding, and a 300 with a valid record
    // (next case) succeeds.
    server.on("POST", "/v1/matches/exists-batch", FakeReply{status, ""});
    reply = client.fetch<Probe>(exists);
    ASSERT_FALSE(reply.ok());
    EXPECT_EQ(message(reply.error()), "API response decode failed: error decoding response body") << status;
  }
  server.on("POST", "/v1/matches/exists-batch", FakeReply{300, R"({"name":"x","count":0})"});
  reply = client.fetch<Probe>(exists);
  ASSERT_TRUE(reply.ok());

  // The loop covers every Exists request above, from both failing and passing replies.
  for (const auto& request : server.requests()) {
    EXPECT_FALSE(request.header("Authorization"));
    EXPECT_EQ(request.header("Content-Type"), "application/json");
  }
}

// A 307 to a path on the same origin is followed, and the repeated POST still carries the key.
TEST_F(ClientAgainstServer, RedirectsStayWithinTheOrigin) {
  server.on("POST", "/v1/sync/old", FakeReply{307, "", "text/plain", {{"Location", "/v1/sync/player"}}});
  server.on("POST", "/v1/sync/player", FakeReply{204, ""});
  ASSERT_TRUE(client.upload(Call{RequestKind::Write, "/v1/sync/old", "{}"}).ok());
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].header("Authorization"), "Bearer " + kKey);

  // A second server has a different port, and so a different origin. The write fails with "error
  // following redirect" before anything reaches that server.
  FakeServer elsewhere;
  server.on("POST", "/v1/sync/old", FakeReply{307, "", "text/plain", {{"Location", elsewhere.url("/v1/sync/player")}}});
  auto sent = client.upload(Call{RequestKind::Write, "/v1/sync/old", "{}"});
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(message(sent.error()), "API request failed: error following redirect for url (" + server.url("/v1/sync/old") + ")");
  EXPECT_TRUE(elsewhere.requests().empty());
}

TEST_F(ClientAgainstServer, ReadsFollowARedirectThatCarriesThemToAnotherOrigin) {
  // An http address moved to https on the same host: the read goes there (only the test's
  // self-signed certificate stops it), where a write would fail on the redirect itself.
  FakeServer secure(FakeServer::Scheme::Https);
  // Same host, other port and https scheme, so a new origin; the failure is reported under this
  // target URL, not the first one.
  const auto secure_url = "https://127.0.0.1:" + std::to_string(secure.port()) + "/v1/probe";
  server.on("GET", "/v1/probe", FakeReply{301, "", "text/plain", {{"Location", secure_url}}});
  auto probe = client.fetch<Probe>(kProbe);
  ASSERT_FALSE(probe.ok());
  EXPECT_EQ(message(probe.error()), "API request failed: error sending request for url (" + secure_url + ")");

  FakeServer moved;
  moved.on("GET", "/v1/probe", FakeReply{200, R"({"name":"m","count":1})"});
  // A 308 to another origin is followed for a read, which succeeds there and sends no key to the
  // new host.
  server.on("GET", "/v1/probe", FakeReply{308, "", "text/plain", {{"Location", moved.url("/v1/probe")}}});
  probe = client.fetch<Probe>(kProbe);
  ASSERT_TRUE(probe.ok()) << message(probe.error());
  EXPECT_EQ(probe->name, "m");
  ASSERT_EQ(moved.requests().size(), 1u);
  EXPECT_FALSE(moved.requests()[0].header("Authorization"));
}

TEST(ClientSendFailure, IsTheRequestFailedText) {
  // Connections to this port are refused, so the request fails before any reply. The message names
  // the full URL, base plus path.
  test::RefusingPort port;
  const auto base = "http://127.0.0.1:" + std::to_string(port.port());
  ApiClient client(base, kKey);
  auto reply = client.send(Call{RequestKind::Get, "/v1/seasons", {}});
  ASSERT_FALSE(reply.ok());
  EXPECT_EQ(message(reply.error()), "API request failed: error sending request for url (" + base + "/v1/seasons)");
}

TEST(ClientSendFailure, AStalledReplyEndsAtTheTimeOut) {
  FakeServer server;
  server.stall("GET", "/v1/seasons");
  // The third argument sets a 200 ms time-out. A route that never answers then fails with the same
  // text as a refused connection.
  ApiClient client(server.base_url(), kKey, std::chrono::milliseconds(200));
  auto reply = client.send(Call{RequestKind::Get, "/v1/seasons", {}});
  ASSERT_FALSE(reply.ok());
  EXPECT_EQ(message(reply.error()), "API request failed: error sending request for url (" + server.url("/v1/seasons") + ")");
}

TEST(ClientSendFailure, ABodyThatBreaksOffCountsAsEmpty) {
  FakeServer server;
  // Each route starts a reply and then stops mid-body, and the client's 300 ms time-out ends the
  // wait. The body then counts as empty: the read fails with the fixed decode text, and the 500
  // message has nothing after its colon.
  server.stall_body("GET", "/v1/seasons", FakeReply{.body = "[{", .content_type = "application/octet-stream"}, 4096);
  server.stall_body("GET", "/v1/profile/x", FakeReply{.status = 500, .body = "bo", .content_type = "text/plain"}, 4096);
  server.stall_body("POST", "/v1/sync/player", FakeReply{.status = 204, .body = "x", .content_type = "text/plain"}, 4096);
  ApiClient client(server.base_url(), kKey, std::chrono::milliseconds(300));

  auto fetched = client.fetch<Probe>(Call{RequestKind::Get, "/v1/seasons", {}});
  ASSERT_FALSE(fetched.ok());
  EXPECT_EQ(message(fetched.error()), "API response decode failed: error decoding response body");
  auto failed = client.send(Call{RequestKind::Get, "/v1/profile/x", {}});
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(message(failed.error()), "API returned 500 Internal Server Error: ");
  // An upload's passing reply is not read, so a lost body changes nothing.
  EXPECT_TRUE(client.upload(Call{RequestKind::Write, "/v1/sync/player", "{}"}).ok());
}

using test::EnvVar;

TEST(BearerKey, IsNeverSentOverPlainHttpToAnotherHost) {
  // The fake stands as the proxy for every plain-http host, so a request that left would be seen.
  FakeServer proxy;
  proxy.on("POST", "http://backend.example/v1/sync/player", FakeReply{204, ""});
  proxy.on("GET", "http://backend.example/v1/probe", FakeReply{200, R"(["x",0])"});
  // With http_proxy aimed at the test server and no_proxy empty, any plain-http request to that
  // host would reach the proxy and be recorded.
  EnvVar http_proxy("http_proxy", proxy.base_url());
  EnvVar no_proxy("no_proxy", "");
  ApiClient client("http://backend.example", kKey);

  // A write with the key to a non-loopback plain-http host is refused before sending. The message
  // names the base URL but not the key, and the proxy sees nothing.
  auto sent = client.upload(Call{RequestKind::Write, "/v1/sync/player", "{}"});
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(message(sent.error()),
            "API request failed: the application key is only sent over https or to a loopback host, not to "
            "http://backend.example");
  EXPECT_EQ(message(sent.error()).find(kKey), std::string::npos);
  EXPECT_TRUE(proxy.requests().empty());

  // The same client still reaches that host for reads, which carry no key.
  auto read = client.fetch<Probe>(kProbe);
  ASSERT_TRUE(read.ok()) << message(read.error());
  ASSERT_EQ(proxy.requests().size(), 1u);
}

TEST(BearerKey, AWriteWithoutAKeySendsNothing) {
  FakeServer server;
  // With an empty key, a write fails before any request is made.
  ApiClient client(server.base_url(), "");
  auto sent = client.upload(Call{RequestKind::Write, "/v1/sync/player", "{}"});
  ASSERT_FALSE(sent.ok());
  EXPECT_TRUE(message(sent.error()).starts_with("API request failed: no application key is set"));
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace pelorin::api
