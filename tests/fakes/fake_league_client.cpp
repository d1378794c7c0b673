#include "fakes/fake_league_client.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace pelorin::test {

FakeLeagueClient::FakeLeagueClient(std::string password) : password_(std::move(password)) {
  std::filesystem::create_directories(folder_.path() / "Riot Games" / "League of Legends");
  // The lockfile is one colon-separated line; its port field is taken from the already-running
  // server, so the server must be constructed before this body runs.
  write_lockfile("LeagueClient:4242:" + std::to_string(server_.port()) + ":" + password_ + ":https");
  ::setenv("LOCALAPPDATA", folder_.path().c_str(), 1);
}

FakeLeagueClient::~FakeLeagueClient() { ::unsetenv("LOCALAPPDATA"); }

void FakeLeagueClient::serve_session(FakeReply reply) {
  server_.on("GET", "/lol-champ-select/v1/session", std::move(reply));
}

void FakeLeagueClient::write_lockfile(const std::string& text) {
  std::ofstream(folder_.path() / "Riot Games" / "League of Legends" / "lockfile", std::ios::binary) << text;
}

}  // namespace pelorin::test
