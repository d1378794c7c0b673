#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "commands/app_commands.hpp"
#include "core/logging.hpp"
#include "riot/endpoints.hpp"
#include "unit/commands/command_harness.hpp"

namespace pelorin::commands {
namespace {

using namespace std::chrono_literals;
using testing::error_text;

// Closing the window destroys the commands while their tasks still wait on peers that never
// answer: a back-end read, a live game's profile lookups and a crawl's match fetches. Every task
// is stopped in flight and answers "cancelled", and no match is counted as failed or warned
// about. The bound of 2 s checks that nothing waits for a time-out (30 s for the back-end); it is
// a correctness bound with wide slack, not a speed measurement.
TEST(Shutdown, StopsEveryTaskInFlightAndAnswersCancelled) {
  test::FakeRiot riot;
  test::FakeServer backend;
  test::TempDir temp;
  testing::RecordingSink events;

  backend.stall("GET", "/v1/recent-targets");
  backend.on("GET", "/v1/seasons",
             {200, R"([{"code":"S","label":"Saison","startAt":0,"endAt":null,"isCurrent":true}])"});
  backend.on("POST", "/v1/sync/player", {200, "{}"});
  backend.on("POST", "/v1/matches/exists-batch", {200, R"({"existing":[]})"});
  riot.script(test::RiotReply::stalled(600s), "/lol/match/v5/matches/EUW1_", -1);

  std::optional<AppCommands> commands(std::in_place, api::ApiClient(backend.base_url(), testing::kAppKey),
                                      riot::RiotClient(riot.base_url()), temp.path() / "com.pelorin", events);
  const auto& state = commands->state();
  state.riot_client.set_api_key_slot(riot.api_key());
  const auto& player = riot.players().front();
  const auto game = riot::active_game_by_summoner(state.riot_client, player.puuid);
  ASSERT_TRUE(game.ok() && game->has_value());
  const auto& first = (*game)->participants.front().puuid;
  backend.stall("GET", "/v1/profile/" + first);

  const auto start = [&](std::string_view name, const std::string& args) {
    auto promise = std::make_shared<std::promise<Answer>>();
    auto answer = promise->get_future();
    EXPECT_TRUE(commands->dispatch(name, args, [promise](Answer a) { promise->set_value(std::move(a)); }));
    return answer;
  };
  std::vector<std::future<Answer>> answers;
  answers.push_back(start("get_recent_targets", "{}"));
  answers.push_back(start("get_live_game", R"({"puuid":")" + player.puuid + R"("})"));
  answers.push_back(start("crawl_player", R"({"riotId":"Ab Cd#EUW"})"));

  // Every task has reached its stalled peer.
  const auto reached = [&] {
    std::size_t stalled = 0;
    for (const auto& request : backend.requests()) {
      stalled += request.path == "/v1/recent-targets" || request.path == "/v1/profile/" + first;
    }
    stalled += riot.stalling();
    return stalled >= 2 + std::min<std::size_t>(10, player.match_ids.size());
  };
  const auto give_up = std::chrono::steady_clock::now() + 60s;
  while (!reached() && std::chrono::steady_clock::now() < give_up) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(reached());

  log::Capture capture;
  const auto closing = std::chrono::steady_clock::now();
  commands.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - closing, 2s);

  for (auto& answer : answers) {
    ASSERT_EQ(answer.wait_for(0s), std::future_status::ready);
    EXPECT_EQ(error_text(answer.get()), "cancelled");
  }
  for (const auto& event : capture.events()) EXPECT_NE(event.level, log::Level::Warn) << event.message;
}

}  // namespace
}  // namespace pelorin::commands
