// Times a season crawl of N new matches against the loopback fake Riot (real rate windows) and a
// loopback back-end, both answering after a small fixed latency, and compares it with the floor:
// the earliest the last Riot request could reach the fake under 20 per 1 s and 100 per 120 s, plus
// one Riot and one back-end latency. With CONNECT_DELAY_MS, every new connection to the fake Riot
// passes a relay that holds it back that long, as a handshake over a real network does. Prints N,
// the delay, the floor, the measured time, the ratio and the 429s.
// Usage: crawl_bench [N] [LATENCY_MS] [CONNECT_DELAY_MS]

#include <chrono>
#include <cstdio>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "crawler/crawl.hpp"
#include "fakes/fake_riot.hpp"
#include "support/fake_server.hpp"
#include "support/loopback_proxy.hpp"

namespace {

using namespace std::chrono;
using pelorin::test::FakeReply;
using pelorin::test::RecordedRequest;

// Start times of `count` requests sent as early as both windows allow, the first at 0.
milliseconds last_start_under_windows(std::size_t count) {
  struct Window {
    std::size_t max;
    milliseconds length;
  };
  const Window windows[] = {{20, seconds(1)}, {100, seconds(120)}};
  std::vector<milliseconds> starts;
  for (std::size_t i = 0; i < count; ++i) {
    milliseconds at{0};
    for (const auto& window : windows) {
      if (i >= window.max) at = std::max(at, starts[i - window.max] + window.length);
    }
    starts.push_back(at);
  }
  return starts.empty() ? milliseconds(0) : starts.back();
}

// Solo queue and flex ids each fit one page below 200 matches; ten pages per range above that.
std::size_t riot_requests(std::size_t matches) {
  const std::size_t solo = (matches + 1) / 2, flex = matches / 2;
  auto pages = [](std::size_t ids) { return ids / 100 + 1; };
  return 2 + pages(solo) + pages(flex) + matches;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::stoi(argv[1]) : 60;
  const milliseconds latency(argc > 2 ? std::stoi(argv[2]) : 20);
  const milliseconds connect_delay(argc > 3 ? std::stoi(argv[3]) : 0);
  if (n <= 0 || n > 198 || latency.count() < 0 || connect_delay.count() < 0) {
    std::fprintf(stderr, "usage: crawl_bench [N in 1..198] [LATENCY_MS] [CONNECT_DELAY_MS]\n");
    return 2;
  }

  pelorin::test::FakeRiot riot_server({.world = {.players = 1, .matches_per_player = n}});
  riot_server.script(pelorin::test::RiotReply::stalled(latency), "", -1);

  pelorin::test::FakeServer backend;
  auto after_latency = [latency](FakeReply reply) {
    return [latency, reply](const RecordedRequest&) {
      std::this_thread::sleep_for(latency);
      return reply;
    };
  };
  backend.on("GET", "/v1/seasons",
             after_latency({200, R"([{"code":"B","label":"Bench","startAt":0,"endAt":null,"isCurrent":true}])"}));
  backend.on("POST", "/v1/sync/player", after_latency({200, "{}"}));
  backend.on("POST", "/v1/matches/exists-batch", after_latency({200, R"({"existing":[]})"}));
  backend.on("POST", "/v1/sync/match", after_latency({200, "{}"}));

  const auto relay = pelorin::test::LoopbackProxy::relay(riot_server.port(), connect_delay);
  const pelorin::riot::RiotClient riot(connect_delay.count() > 0 ? relay.url() + "/{routing}" : riot_server.base_url());
  riot.set_api_key_slot(riot_server.api_key());
  const pelorin::api::ApiClient api(backend.base_url(), std::string(64, 'a'));
  const auto& player = riot_server.players().front();

  const auto start = steady_clock::now();
  const auto summary = pelorin::crawler::crawl(nullptr, api, riot, player.game_name, player.tag_line, std::nullopt);
  const auto measured = duration_cast<milliseconds>(steady_clock::now() - start);
  if (!summary || summary->new_matches != n) {
    std::fprintf(stderr, "crawl did not upload every match: %s\n",
                 summary ? std::to_string(summary->new_matches).c_str() : summary.error().message().c_str());
    return 1;
  }

  // No request reaches the fake before the first connection is through, at the delay; the windows
  // then space the arrivals as from 0, and later requests may reuse that connection: the whole
  // schedule moves by the delay once.
  const auto floor =
      connect_delay + last_start_under_windows(riot_requests(static_cast<std::size_t>(n))) + 2 * latency;
  std::size_t too_many = 0;
  for (const auto& seen : riot_server.requests()) too_many += seen.status == 429;
  std::printf("N=%d connect_delay=%lldms floor=%.3fs time=%.3fs ratio=%.3f 429s=%zu\n", n,
              static_cast<long long>(connect_delay.count()), duration<double>(floor).count(),
              duration<double>(measured).count(), duration<double>(measured) / duration<double>(floor), too_many);
  return 0;
}
