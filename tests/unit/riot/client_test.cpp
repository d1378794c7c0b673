/*
 * These tests cover the Riot API client. riot_fetch sends a GET through a RiotClient to a fake
 * Riot or a raw fake server and retries on 429 and 5xx, taking its waits from an injected clock;
 * the tests check request counts, recorded sleeps, log events and error messages. A RiotClient
 * holds an API key slot and a rate limiter that its copies share, and the key is read again on
 * each attempt. The fake clock records sleeps instead of waiting, so retry tests run at once,
 * while the RealTime tests build clients without a fake clock and measure pacing against the
 * fake's per-second windows. riot_get adds a body decoder on top of riot_fetch.
 */
#include "riot/client.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <limits>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "core/logging.hpp"
#include "fakes/fake_riot.hpp"
#include "riot/riot_get.hpp"
#include "support/bounded_wait.hpp"
#include "support/fake_clock.hpp"
#include "support/fake_server.hpp"

namespace pelorin::riot {
namespace {

using namespace std::chrono_literals;
using test::RiotReply;

// The space in the Riot ID is already percent-encoded, as the endpoint helpers produce it; the
// client appends the path to the base as given.
constexpr std::string_view kAccountPath = "/riot/account/v1/accounts/by-riot-id/Ab%20Cd/EUW";
// The largest Retry-After the parser accepts; the saturation cases use it to show the wait is
// capped rather than overflowing.
constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();

// The client is wired to the fake Riot with a fake clock and the fake's own key, so every retry
// wait is recorded instead of slept; sent() counts the requests the fake received.
struct Fixture {
  test::FakeRiot riot;
  test::FakeClock clock;
  RiotClient client{riot.base_url(), clock};

  Fixture() { client.set_api_key_slot(riot.api_key()); }
  std::size_t sent() const { return riot.requests().size(); }
};

// Only events from the client's own log target are kept, so anything else logged during a call
// cannot skew the warning counts.
std::vector<std::string> messages(const log::Capture& capture, log::Level level) {
  std::vector<std::string> out;
  for (const auto& event : capture.events()) {
    if (event.level == level && event.target == "pelorin_lib::riot::client") out.push_back(event.message);
  }
  return out;
}

// Replies are scripted in order; once they run out, the fake answers with a normal 200, which is
// why a case without error expects one request more.
struct RetryCase {
  const char* name;
  std::vector<RiotReply> replies;
  std::optional<AppError::Kind> error;  // none: the body is returned
  std::vector<Duration> sleeps;
};

TEST(RiotFetch, RetrySequencesAndTheirWaits) {
  const auto too_many = [](const char* after) { return RiotReply::too_many(after); };
  // Retry-After n gives a wait of n+1 seconds, and a missing header counts as 2, so 3 s; 5xx backs
  // off 500 ms and then doubles. A call makes at most four attempts: four 429s end as RateLimited
  // with the last Retry-After. A 5xx on the third attempt ends the call as ServerError, while a
  // 503 on the first still leaves room for three 429s.
  const RetryCase cases[] = {
      {"429x3 then 200", {too_many("7"), too_many("7"), too_many("7")}, std::nullopt, {8s, 8s, 8s}},
      {"429x4", {too_many("7"), too_many("7"), too_many("7"), too_many("7")}, AppError::RateLimited{7}, {8s, 8s, 8s}},
      {"500x3", {RiotReply::status_only(500), RiotReply::status_only(500), RiotReply::status_only(500)},
       AppError::ServerError{500}, {500ms, 1000ms}},
      {"429 429 503", {RiotReply::too_many(), RiotReply::too_many(), RiotReply::status_only(503)},
       AppError::ServerError{503}, {3s, 3s}},
      {"503 then 429x3", {RiotReply::status_only(503), RiotReply::too_many(), RiotReply::too_many(), RiotReply::too_many()},
       AppError::RateLimited{2}, {500ms, 3s, 3s}},
      {"huge Retry-After saturates",
       {too_many("18446744073709551615"), too_many("18446744073709551615"), too_many("18446744073709551615"),
        too_many("18446744073709551615")},
       AppError::RateLimited{kMax}, {retry_wait(kMax), retry_wait(kMax), retry_wait(kMax)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    for (const auto& reply : c.replies) f.riot.script(reply);
    log::Capture capture;
    const auto result = riot_fetch(f.client, Routing::Regional, kAccountPath);

    // For example, "429x3 then 200" gives min(3+1, 4) = 4 and "429x4" gives min(4+0, 4) = 4; the
    // cap mirrors the attempt limit.
    const auto expected_requests = std::min<std::size_t>(c.replies.size() + (c.error ? 0 : 1), 4);
    EXPECT_EQ(f.sent(), expected_requests);
    EXPECT_EQ(f.clock.sleeps(), c.sleeps);
    // Each retry wait logs exactly one warning, so the warning count must equal the sleep count.
    EXPECT_EQ(messages(capture, log::Level::Warn).size(), c.sleeps.size());
    std::vector<std::string> attempts;
    for (const auto& event : capture.events()) {
      // Field 1 of a GET event is its attempt number, as EventsCarryTheirFields shows; the last
      // one must equal the request count.
      if (event.message == "GET") attempts.push_back(event.fields.at(1).second);
    }
    EXPECT_EQ(attempts.size(), expected_requests);
    EXPECT_EQ(attempts.back(), std::to_string(expected_requests));
    if (!c.error) {
      ASSERT_TRUE(result.ok()) << result.error().message();
      // The final unscripted 200 body must contain the fake's first player's puuid.
      EXPECT_NE(result.value().find(f.riot.players()[0].puuid), std::string::npos);
    } else {
      ASSERT_FALSE(result.ok());
      // RateLimited carries the Retry-After of the last 429, which is 2 when the header was
      // missing, as the "503 then 429x3" case shows.
      EXPECT_EQ(result.error().message(), AppError(*c.error).message());
    }
  }
}

// One call answered 503, then 429, then the default 200 logs eight events in fixed order. Each
// attempt gives a GET with url and attempt and a GET answered with the status text. Each retry
// adds a warning that carries either the backoff or the raw Retry-After value.
TEST(RiotFetch, EventsCarryTheirFields) {
  Fixture f;
  f.riot.script(RiotReply::status_only(503));
  f.riot.script(RiotReply::too_many("4"));
  log::Capture capture;
  ASSERT_TRUE(riot_fetch(f.client, Routing::Regional, kAccountPath).ok());
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> seen;
  for (const auto& event : capture.events()) seen.emplace_back(event.message, event.fields);
  // This is the full URL built by the client, the same string every event in the call logs.
  const auto url = f.client.url(Routing::Regional, kAccountPath);
  using Fields = std::vector<std::pair<std::string, std::string>>;
  const auto get = [&](const char* attempt) { return std::pair{std::string("GET"), Fields{{"url", url}, {"attempt", attempt}}}; };
  const auto answered = [&](const char* status) {
    return std::pair{std::string("GET answered"), Fields{{"url", url}, {"status", status}}};
  };
  const decltype(seen) expected = {
      get("1"),
      answered("503 Service Unavailable"),
      {"5xx \u2014 backing off", Fields{{"status", "503 Service Unavailable"}, {"backoff", "500ms"}}},
      get("2"),
      answered("429 Too Many Requests"),
      {"429 \u2014 sleeping then retrying", Fields{{"retry_after", "4"}}},
      get("3"),
      answered("200 OK"),
  };
  EXPECT_EQ(seen, expected);
}

// Only digits with at most one leading '+' parse. Whitespace, '-', a second '+', decimals, hex, a
// date, and values past the uint64 range all fall back to 2. retry_wait adds one second and caps
// at 24 h + 1 s: 86399 gives 86400 s, 86400 gives 86401 s, and kMax saturates at the cap.
TEST(RetryAfter, ParsesOnlyAPlainUnsignedInteger) {
  const std::pair<std::optional<std::string_view>, std::uint64_t> cases[] = {
      {std::nullopt, 2}, {"", 2}, {"+", 2}, {"1.5", 2}, {" 5", 2}, {"5 ", 2}, {"-1", 2}, {"5\t", 2},
      {"Wed, 21 Oct 2015 07:28:00 GMT", 2}, {"18446744073709551616", 2}, {"0x10", 2}, {"++5", 2},
      {"+5", 5}, {"0", 0}, {"007", 7}, {"120", 120}, {"18446744073709551615", kMax},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(parse_retry_after(text), expected) << (text ? *text : "<none>");
  }
  EXPECT_EQ(retry_wait(0), 1s);
  EXPECT_EQ(retry_wait(2), 3s);
  EXPECT_EQ(retry_wait(86399), 24h);
  EXPECT_EQ(retry_wait(86400), 24h + 1s);
  EXPECT_EQ(retry_wait(kMax), 24h + 1s);
}

// The same parsing, seen end to end through one 429 and its retry: "+5" gives 6 s, while an
// unparsable "1.5" and a missing header both fall back to 2 and give 3 s.
TEST(RiotFetch, RetryAfterOverTheWire) {
  const std::pair<RiotReply, Duration> cases[] = {
      {RiotReply::too_many("+5"), 6s},
      {RiotReply::too_many("0"), 1s},
      {RiotReply::too_many("1.5"), 3s},
      {RiotReply::too_many(), 3s},
  };
  for (const auto& [reply, sleep] : cases) {
    Fixture f;
    f.riot.script(reply);
    ASSERT_TRUE(riot_fetch(f.client, Routing::Regional, kAccountPath).ok());
    EXPECT_EQ(f.clock.sleeps(), std::vector<Duration>{sleep}) << reply.retry_after.value_or("<none>");
  }
}

TEST(RiotFetch, StatusesAnsweredWithoutRetry) {
  test::FakeRiot riot;
  test::FakeServer elsewhere;
  // The fake's base URL holds a "{routing}" placeholder nine characters long; replacing it with
  // the regional value rebuilds the URL that the error messages quote.
  const auto url = riot.base_url().replace(riot.base_url().find("{routing}"), 9, "europe") + std::string(kAccountPath);
  // Statuses other than 429 and 5xx end the call after one request and no sleep. Unmapped ones
  // name the status and its text, or "<unknown status code>" where there is none, followed by the
  // URL.
  const std::pair<RiotReply, std::string> cases[] = {
      {RiotReply::status_only(401), AppError(AppError::Unauthorized{}).message()},
      {RiotReply::status_only(403), "forbidden"},
      {RiotReply::status_only(404), "not found"},
      {RiotReply::status_only(418), "unexpected status 418 I'm a teapot for " + url},
      {RiotReply::status_only(400), "unexpected status 400 Bad Request for " + url},
      {RiotReply::status_only(499), "unexpected status 499 <unknown status code> for " + url},
      {RiotReply::status_only(600), "unexpected status 600 <unknown status code> for " + url},
      // The key must not follow a redirect to another host.
      {{302, std::nullopt, std::nullopt, {}, {{"Location", elsewhere.url("/")}}}, "unexpected status 302 Found for " + url},
  };
  for (const auto& [reply, message] : cases) {
    test::FakeClock clock;
    RiotClient client(riot.base_url(), clock);
    client.set_api_key_slot(riot.api_key());
    const auto before = riot.requests().size();
    riot.script(reply);
    const auto result = riot_fetch(client, Routing::Regional, kAccountPath);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message(), message);
    EXPECT_EQ(riot.requests().size(), before + 1);
    EXPECT_TRUE(clock.sleeps().empty());
  }
  // Checked after all cases: the Location target saw no request at all.
  EXPECT_TRUE(elsewhere.requests().empty());
}

// Without a key the call fails before any request, log event or limiter slot is taken, so both
// window counts stay 0.
TEST(RiotFetch, EmptySlotSendsNothingAndLeavesTheLimiterAlone) {
  test::FakeRiot riot;
  test::FakeClock clock;
  RiotClient client(riot.base_url(), clock);
  EXPECT_FALSE(client.has_api_key());
  log::Capture capture;
  const auto result = riot_fetch(client, Routing::Regional, kAccountPath);
  ASSERT_FALSE(result.ok());
  EXPECT_TRUE(result.error().is<AppError::MissingApiKey>());
  EXPECT_TRUE(riot.requests().empty());
  EXPECT_TRUE(capture.events().empty());
  const auto status = client.rate_limit_status();
  EXPECT_EQ(status.short_used, 0u);
  EXPECT_EQ(status.long_used, 0u);
}

// Both handles are const, yet a key set through the copy is seen by the original. A fetch through
// each counts against one shared limiter, giving 2.
TEST(RiotClient, CopiesShareKeySlotAndLimiter) {
  test::FakeRiot riot;
  test::FakeClock clock;
  const RiotClient original(riot.base_url(), clock);
  const RiotClient copy = original;
  set_api_key_slot(copy, riot.api_key());
  EXPECT_TRUE(original.has_api_key());
  ASSERT_TRUE(riot_fetch(original, Routing::Regional, kAccountPath).ok());
  ASSERT_TRUE(riot_fetch(copy, Routing::Regional, kAccountPath).ok());
  EXPECT_EQ(original.rate_limit_status().short_used, 2u);
  EXPECT_EQ(riot.requests().at(1).token, riot.api_key());
}

// An empty string still fills the slot: has_api_key is true and the request is sent, unlike the
// empty-slot case that sends nothing.
TEST(RiotClient, EmptyTextIsAKeyAndIsSent) {
  test::FakeRiot riot;
  test::FakeClock clock;
  RiotClient client(riot.base_url(), clock);
  client.set_api_key_slot("");
  EXPECT_TRUE(client.has_api_key());
  const auto result = riot_fetch(client, Routing::Regional, kAccountPath);
  // The request goes out; the fake's HTTP parser drops a header with an empty value, so it sees
  // no token and answers 401 as Riot does for a missing key.
  ASSERT_FALSE(result.ok());
  EXPECT_TRUE(result.error().is<AppError::Unauthorized>());
  ASSERT_EQ(riot.requests().size(), 1u);
  EXPECT_EQ(riot.requests()[0].token.value_or(""), "");
}

// Sleeping stands for the time in which the user stores another key.
class KeyChangingClock final : public runtime::Clock {
 public:
  explicit KeyChangingClock(std::string next_key) : next_key_(std::move(next_key)) {}
  time_point now() const override { return now_; }
  // Advances the time by the requested length, then stores next_key_ through a pointer to a const
  // client, which works because setting the slot is allowed on a const client.
  bool sleep_for(duration length, std::stop_token) override {
    now_ += length;
    if (client_ != nullptr) client_->set_api_key_slot(next_key_);
    return true;
  }
  // Set after the client is built, since the client needs the clock first; while it is null,
  // sleeping only advances time.
  const RiotClient* client_ = nullptr;

 private:
  std::string next_key_;
  time_point now_{std::chrono::hours(1)};
};

// The first attempt carries the old key and gets 429. The sleep installs the fake's key, and the
// retry reads the slot again, so the second request carries the new key and succeeds.
TEST(RiotFetch, RetryReadsAKeyReplacedMeanwhile) {
  test::FakeRiot riot;
  KeyChangingClock clock(riot.api_key());
  RiotClient client(riot.base_url(), clock);
  clock.client_ = &client;
  client.set_api_key_slot("RGAPI-old");
  riot.script(RiotReply::too_many("1"));
  ASSERT_TRUE(riot_fetch(client, Routing::Regional, kAccountPath).ok());
  const auto seen = riot.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].token, std::optional<std::string>("RGAPI-old"));
  EXPECT_EQ(seen[1].token, riot.api_key());
}

TEST(RiotFetch, KeyNeverReachesLogsOrErrors) {
  Fixture f;
  // The 429 and the 500 are retried and the 418 ends the call, giving three requests' worth of log
  // lines and one error message in which the key could appear.
  f.riot.script(RiotReply::too_many());
  f.riot.script(RiotReply::status_only(500));
  f.riot.script(RiotReply::status_only(418));
  log::Capture capture;
  const auto result = riot_fetch(f.client, Routing::Platform, "/lol/summoner/v4/summoners/by-puuid/x");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(capture.events().size(), 8u);  // three requests, three answers, two retries
  EXPECT_EQ(capture.text().find(f.riot.api_key()), std::string::npos);
  EXPECT_EQ(result.error().message().find(f.riot.api_key()), std::string::npos);
}

TEST(RiotFetch, TransportFailuresAreHttpErrorsWithoutRetry) {
  test::FakeClock clock;
  {
    // A port that refuses connections fails at send time as an Http error of kind Send.
    test::RefusingPort refusing;
    RiotClient client("http://127.0.0.1:" + std::to_string(refusing.port()) + "/{routing}", clock);
    client.set_api_key_slot("k");
    const auto result = riot_fetch(client, Routing::Regional, "/x");
    ASSERT_FALSE(result.ok());
    ASSERT_TRUE(result.error().is<AppError::Http>());
    EXPECT_EQ(result.error().get_if<AppError::Http>()->error.kind, http::Error::Kind::Send);
  }
  {
    test::FakeRiot riot;
    // A 300 ms transfer timeout against a reply stalled for 5 s makes the transfer time out, which
    // is reported as a Send error too.
    RiotClient client(riot.base_url(), clock, 300ms);
    client.set_api_key_slot(riot.api_key());
    riot.script(RiotReply::stalled(5s));
    const auto result = riot_fetch(client, Routing::Regional, kAccountPath);
    ASSERT_FALSE(result.ok());
    ASSERT_TRUE(result.error().is<AppError::Http>());
    EXPECT_EQ(result.error().get_if<AppError::Http>()->error.kind, http::Error::Kind::Send);
  }
  // Neither transport failure is retried: the shared fake clock records no sleep.
  EXPECT_TRUE(clock.sleeps().empty());
}

TEST(RiotFetch, KeyGoesOnlyOverHttpsOrToLoopback) {
  const std::pair<std::string_view, bool> cases[] = {
      {"https://europe.api.riotgames.com/x", true}, {"http://127.0.0.1:8080/europe/x", true},
      {"http://localhost/x", true},                {"http://[::1]:9/x", true},
      {"http://europe.api.riotgames.com/x", false}, {"http://127.0.0.1.example.com/x", false},
      {"http://127.0.0.1@example.com/x", false},    {"ftp://127.0.0.1/x", false},
      {"HTTP://example.com/x", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(may_carry_key(url), allowed) << url;

  test::FakeClock clock;
  // A plain http base on a non-loopback host is refused before anything is sent. It is reported as
  // a builder error and takes no limiter slot.
  RiotClient client("http://{routing}.example.com", clock);
  client.set_api_key_slot("k");
  const auto result = riot_fetch(client, Routing::Regional, "/x");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().message(), "HTTP error: builder error");
  EXPECT_EQ(client.rate_limit_status().short_used, 0u);
}

TEST(RiotClient, UrlPutsTheRoutingValueInTheBase) {
  test::FakeClock clock;
  // The default base with Regional routing gives "europe" and Platform gives "euw1". A trailing
  // slash on the base does not double with the path's leading slash.
  EXPECT_EQ(RiotClient(std::string(kDefaultApiBase), clock).url(Routing::Regional, "/a"),
            "https://europe.api.riotgames.com/a");
  EXPECT_EQ(RiotClient("http://127.0.0.1:5/{routing}/", clock).url(Routing::Platform, "/lol/x?y=1"),
            "http://127.0.0.1:5/euw1/lol/x?y=1");
}

struct Puuid {
  std::string value;
};

Result<Puuid, json::Error> decode_puuid(std::string_view text) {
  // Parsing with exceptions off yields a discarded value on bad text, which is mapped to
  // json::Error together with non-objects and objects without a puuid.
  const auto document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object() || !document.contains("puuid")) {
    return fail(json::Error{"not an account"});
  }
  return Puuid{document["puuid"].get<std::string>()};
}

TEST(RiotGet, DecodesTheBodyOrFailsAsHttpWithoutRetry) {
  Fixture f;
  // riot_get fetches as riot_fetch does and then runs the decoder on the body.
  const auto decoded = riot_get<Puuid>(f.client, Routing::Regional, kAccountPath, decode_puuid);
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded.value().value, f.riot.players()[0].puuid);

  // A body that is not valid JSON fails in the decoder and becomes an Http decoding error without
  // a retry, so two calls make exactly two requests.
  f.riot.script(RiotReply::malformed_body());
  const auto malformed = riot_get<Puuid>(f.client, Routing::Regional, kAccountPath, decode_puuid);
  ASSERT_FALSE(malformed.ok());
  EXPECT_EQ(malformed.error().message(), "HTTP error: error decoding response body");
  EXPECT_EQ(f.sent(), 2u);
}

// A stop ends the call as "cancelled" wherever it waits: in a retry wait after a 429, or with its
// request in flight on a peer that never answers.
TEST(RiotFetch, StopEndsARetryWaitOrARequestInFlight) {
  test::FakeServer riot;
  // The first path answers 429 with Retry-After 600 to hold the call in its retry wait; the second
  // path never answers, holding the call with its request in flight.
  riot.on("GET", "/europe/limited", {429, "{}", "application/json", {{"Retry-After", "600"}}});
  riot.stall("GET", "/europe/silent");
  // No fake clock is passed, so nothing records or skips the 600 s wait; only the stop can end it.
  RiotClient client(riot.base_url() + "/{routing}");
  client.set_api_key_slot("k");
  std::size_t sent = 0;
  for (const std::string_view path : {"/limited", "/silent"}) {
    SCOPED_TRACE(path);
    std::stop_source stop;
    auto call = std::async(std::launch::async, [&] { return riot_fetch(client, Routing::Regional, path, stop.get_token()); });
    ++sent;
    const auto give_up = std::chrono::steady_clock::now() + 30s;
    while (riot.requests().size() < sent && std::chrono::steady_clock::now() < give_up) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(riot.requests().size(), sent) << "the request has not arrived";
    stop.request_stop();
    const auto result = test::ready_or_fail(call, "the stopped call");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message(), "cancelled");
    // The count is unchanged after the stop, so the stopped wait sent no retry.
    EXPECT_EQ(riot.requests().size(), sent);
  }
}

// While a request sleeps on Riot's Retry-After, the status says the client is waiting.
TEST(RiotFetch, ASleepOnRetryAfterReadsAsWaiting) {
  test::FakeRiot riot;
  // An hour-long Retry-After keeps the call asleep through the whole polling window.
  riot.script(RiotReply::too_many("3600"));
  RiotClient client(riot.base_url());
  client.set_api_key_slot(riot.api_key());
  EXPECT_FALSE(client.rate_limit_status().waiting);
  std::stop_source stop;
  std::optional<AppResult<std::string>> result;
  std::jthread call([&] { result = riot_fetch(client, Routing::Regional, kAccountPath, stop.get_token()); });
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  bool waiting = false;
  // Polls every 5 ms until the fake has the single request and the status reports waiting, or 10 s
  // pass.
  while (!waiting && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
    waiting = riot.requests().size() == 1 && client.rate_limit_status().waiting;
  }
  stop.request_stop();
  call.join();
  EXPECT_TRUE(waiting);
  ASSERT_FALSE(result->ok());
  EXPECT_EQ(result->error().message(), "cancelled");
  // The waiting flag is cleared once the stopped sleep returns.
  EXPECT_FALSE(client.rate_limit_status().waiting);
}

// The body of a reply outside 2xx is never read: one that breaks off or stalls after the head
// changes nothing, and the head's status decides at once.
TEST(RiotFetch, FailureStatusesActOnTheHeadAlone) {
  struct Case {
    test::FakeReply reply;
    AppError::Kind error;
    std::size_t requests;
  };
  // A 404 ends after one request, a 429 with Retry-After 7 runs all four attempts, and a 503 stops
  // after three, matching the retry table. Only the status from the head decides these outcomes,
  // whether the body breaks off or stalls.
  const Case cases[] = {
      {{404, R"({"status":)"}, AppError::NotFound{}, 1},
      {{429, R"({"status":)", "application/json", {{"Retry-After", "7"}}}, AppError::RateLimited{7}, 4},
      {{503, R"({"status":)"}, AppError::ServerError{503}, 3},
  };
  for (const bool stalled : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.reply.status) + (stalled ? " stalled" : " broken off"));
      test::FakeServer server;
      // Released at once, the body breaks off after its first bytes; otherwise it stalls there.
      if (!stalled) server.release();
      server.stall_body("GET", "/europe/x", c.reply, 4096);
      test::FakeClock clock;
      // With the fake clock the retry waits take no real time, so only reading a stalled body
      // could bring the 3 s transfer timeout into play.
      RiotClient client(server.base_url() + "/{routing}", clock, 3s);
      client.set_api_key_slot("k");
      const auto result = riot_fetch(client, Routing::Regional, "/x");
      ASSERT_FALSE(result.ok());
      EXPECT_EQ(result.error().message(), AppError(c.error).message());
      EXPECT_EQ(server.requests().size(), c.requests);
    }
  }
}

// The fake's windows are what make "no 429" below mean something. With the limiter's waits on a
// fake clock nothing paces the client in real time: of requests sent within a second, twenty are
// answered and the next, retries included, gets 429 with a second to wait; a second after the last
// arrival the window has emptied and a request is answered again.
TEST(RiotClientRealTime, FakeRiotAnswers429PastTwentyInASecond) {
  // The burst must reach the fake within one second; a machine too busy for that gets more tries.
  for (int attempt = 1;; ++attempt) {
    Fixture f;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(riot_fetch(f.client, Routing::Regional, kAccountPath).ok()) << i;
    // No 429 so far: the client waited for nothing.
    const auto answered = f.clock.sleeps();
    const auto crowded = riot_fetch(f.client, Routing::Regional, kAccountPath);
    const auto sent = std::chrono::steady_clock::now();
    // A burst that took a second or more may have crossed the fake's window, so the run is
    // repeated, failing on the third slow run.
    if (sent - start >= 1s) {
      ASSERT_LT(attempt, 3) << "24 loopback requests never fitted in a second";
      continue;
    }
    EXPECT_TRUE(answered.empty());
    ASSERT_FALSE(crowded.ok());
    ASSERT_TRUE(crowded.error().is<AppError::RateLimited>()) << crowded.error().message();
    // The fake's 429 asks for one second. All four attempts fall inside the same window because
    // waits on the fake clock pass no real time, so the call ends RateLimited with 1.
    EXPECT_EQ(crowded.error().get_if<AppError::RateLimited>()->seconds, 1u);
    // Each 429 but the last was waited out (Retry-After + 1 s) before its retry; the limiter's own
    // wait for its full window is not one of those.
    const auto retry_waits = [&] {
      const auto sleeps = f.clock.sleeps();
      // Counts only the 2 s waits, which are Retry-After 1 plus one second.
      return std::count(sleeps.begin(), sleeps.end(), Duration{2s});
    };
    EXPECT_EQ(retry_waits(), 3);

    // Sleeping a real second past the last send empties the fake's window, so the next call
    // succeeds without adding a retry wait.
    std::this_thread::sleep_until(sent + 1s);
    EXPECT_TRUE(riot_fetch(f.client, Routing::Regional, kAccountPath).ok());
    EXPECT_EQ(retry_waits(), 3);
    return;
  }
}

// Real time against the fake's strict windows: the limiter keeps 25 quick requests from
// different threads inside 20 per second as Riot counts them, on arrival.
TEST(RiotClientRealTime, TwentyFiveQuickRequestsDrawNo429) {
#if defined(__SANITIZE_ADDRESS__)
  // Under the sanitizers a request takes tens to hundreds of milliseconds to arrive, far beyond a
  // send-jitter margin; the timing means nothing there.
  GTEST_SKIP() << "real-time pacing is measured in the release build";
#endif
  test::FakeRiot riot;
  RiotClient client(riot.base_url());
  client.set_api_key_slot(riot.api_key());
  std::atomic<int> failures = 0;
  // Five threads each make per_thread calls. The jthreads join when the vector goes out of scope,
  // so burst returns only after every call has ended.
  const auto burst = [&](int per_thread) {
    std::vector<std::jthread> threads;
    for (int t = 0; t < 5; ++t) {
      threads.emplace_back([&] {
        for (int i = 0; i < per_thread; ++i) {
          if (!riot_fetch(client, Routing::Regional, kAccountPath).ok()) ++failures;
        }
      });
    }
  };
  // Open the five connections first: a fresh connection delivers its first request up to a few
  // hundred milliseconds late, which no margin of tens of milliseconds absorbs.
  burst(1);
  // Waiting a full second plus the jitter margin lets the warm-up requests leave the fake's window
  // before the measured burst.
  std::this_thread::sleep_for(1s + kSendJitterMargin);
  const auto warm_up = riot.requests().size();
  burst(5);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(riot.over_limit_count(), 0u);
  const auto seen = riot.requests();
  std::vector<std::chrono::steady_clock::time_point> arrivals;
  // Only the 25 arrivals after the warm-up are measured.
  for (auto request = seen.begin() + static_cast<std::ptrdiff_t>(warm_up); request != seen.end(); ++request) {
    arrivals.push_back(request->arrival);
  }
  ASSERT_EQ(arrivals.size(), 25u);
  std::sort(arrivals.begin(), arrivals.end());
  // With arrivals sorted, every run of 21 consecutive arrivals must span at least a second, which
  // is the same as at most 20 in any one-second window.
  for (std::size_t i = 0; i + 20 < arrivals.size(); ++i) EXPECT_GE(arrivals[i + 20] - arrivals[i], 1s);
}

// A kept-alive connection that dies under a request makes libcurl send it again on a fresh one, and
// Riot counts both arrivals. Twenty quick requests in a row, the second one sent twice: unless the
// second send takes a place of its own, the twentieth is Riot's twenty-first in the second.
TEST(RiotClientRealTime, ARequestSentAgainOnAFreshConnectionTakesAPlace) {
  test::FakeRiot riot;
  RiotClient client(riot.base_url());
  client.set_api_key_slot(riot.api_key());
  for (int i = 0; i < 20; ++i) {
    // The drop is scripted just before the second call, so the fake sees 21 arrivals for 20 calls.
    if (i == 1) riot.script(RiotReply::dropped());
    const auto fetched = riot_fetch(client, Routing::Regional, kAccountPath);
    ASSERT_TRUE(fetched.ok()) << "request " << i << ": " << fetched.error().message();
  }
  EXPECT_EQ(riot.over_limit_count(), 0u);
  const auto seen = riot.requests();
  ASSERT_EQ(seen.size(), 21u);
  // The resend carries the same target as the dropped request it replaces.
  EXPECT_EQ(seen[1].target, seen[2].target);
}

}  // namespace
}  // namespace pelorin::riot
