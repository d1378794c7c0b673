#pragma once

#include <string>

#include "support/fake_server.hpp"
#include "support/temp_dir.hpp"

namespace pelorin::test {

// A League client on loopback: an HTTPS server with a self-signed certificate, and its lockfile in a
// temporary folder that LOCALAPPDATA names while this lives.
class FakeLeagueClient {
 public:
  explicit FakeLeagueClient(std::string password = "lcu pass-Word_1");
  ~FakeLeagueClient();
  FakeLeagueClient(const FakeLeagueClient&) = delete;
  FakeLeagueClient& operator=(const FakeLeagueClient&) = delete;

  // Answers the champion-select session with this reply (a 404 until one is set).
  void serve_session(FakeReply reply);
  FakeServer& server() { return server_; }
  const std::string& password() const { return password_; }
  // The folder LOCALAPPDATA names: another process finds the client through it.
  const std::filesystem::path& folder() const { return folder_.path(); }
  // Rewrites the lockfile with any text (for ports and fields the real client never writes).
  void write_lockfile(const std::string& text);

 private:
  TempDir folder_;
  FakeServer server_{FakeServer::Scheme::Https};
  std::string password_;
};

}  // namespace pelorin::test
