/*
 * Tests how the back-end client finds its installation settings: the key file's path from
 * XDG_CONFIG_HOME or HOME, which contents and modes read_app_key accepts, and how
 * ApiClient::from_installation joins SOLVANE_API_URL with that file. Each test sets environment
 * variables in EnvVar scopes and builds files in TempDir folders, then checks the results against
 * a FakeBackend. One test also runs a crawl against a FakeRiot, to show that a missing or refused
 * key stops writes and crawls before any request is sent, while reads keep working and the key
 * never reaches the log.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <string>

#include "api/app_key.hpp"
#include "api/client.hpp"
#include "api/operations.hpp"
#include "core/logging.hpp"
#include "crawler/crawl.hpp"
#include "fakes/fake_backend.hpp"
#include "fakes/fake_riot.hpp"
#include "support/env_var.hpp"
#include "support/temp_dir.hpp"

namespace pelorin::api {
namespace {

using test::EnvVar;

// Creates folder/com.pelorin/backend-app-key with the given content and returns its path. The
// temporary stream is flushed and closed at the end of its statement, before chmod runs. chmod
// then sets the exact mode, whatever mode the file was created with.
std::filesystem::path write_key_file(const std::filesystem::path& folder, const std::string& content, mode_t mode) {
  const auto path = folder / "com.pelorin" / "backend-app-key";
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
  ::chmod(path.c_str(), mode);
  return path;
}

TEST(AppKeyFile, LivesUnderTheConfigFolder) {
  {
    // An absolute XDG_CONFIG_HOME is used as it stands. The inner scope restores the variable
    // before the HOME cases run.
    EnvVar xdg("XDG_CONFIG_HOME", "/etc/xdg-test");
    EXPECT_EQ(app_key_path(), "/etc/xdg-test/com.pelorin/backend-app-key");
  }
  EnvVar home("HOME", "/home/someone");
  // An unset XDG_CONFIG_HOME and a relative one both fall back to HOME/.config, so a relative
  // value is ignored.
  for (const auto& xdg_value : {std::optional<std::string>(), std::optional<std::string>("relative")}) {
    EnvVar xdg("XDG_CONFIG_HOME", xdg_value);
    EXPECT_EQ(app_key_path(), "/home/someone/.config/com.pelorin/backend-app-key");
  }
}

TEST(AppKeyFile, HoldsOnlyAKeyReadableByItsOwner) {
  test::TempDir dir;
  const std::string key(test::kFakeBackendKey);
  struct Case {
    std::string content;
    mode_t mode;
    bool accepted;
  };
  // Accepted: the bare key, one trailing "\n" or "\r\n", and owner-only modes 0600 or 0400.
  // Refused: any group or other read bit, a key one character short or long, an uppercase first
  // character, two newlines, or a leading space.
  const Case cases[] = {
      {key, 0600, true},
      {key + "\n", 0600, true},
      {key + "\r\n", 0400, true},
      {key + "\n", 0640, false},
      {key + "\n", 0604, false},
      {key.substr(1), 0600, false},
      {key + "0", 0600, false},
      {"A" + key.substr(1), 0600, false},
      {key + "\n\n", 0600, false},
      {" " + key, 0600, false},
  };
  for (const auto& c : cases) {
    const auto path = write_key_file(dir.path(), c.content, c.mode);
    auto read = read_app_key(path);
    ASSERT_EQ(read.ok(), c.accepted) << c.content << " mode " << std::oct << c.mode;
    if (c.accepted) {
      EXPECT_EQ(*read, key);
    } else {
      // A refusal must not quote the key. The 40 characters taken from the second one onward also
      // match the cases whose first character was dropped or changed.
      EXPECT_EQ(read.error().message().find(key.substr(1, 40)), std::string::npos);
    }
  }
  // A missing file is not an error: it reads as success holding no key.
  auto missing = read_app_key(dir.path() / "nothing");
  ASSERT_TRUE(missing.ok()) << missing.error().message();
  EXPECT_EQ(*missing, std::nullopt);
}

// The file is opened before it is looked at: a pipe in its place must be refused, not waited on
// for a writer. Should the read wait, the test lets it go by opening the other end, and fails.
TEST(AppKeyFile, APipeInItsPlaceIsRefusedWithoutWaiting) {
  test::TempDir dir;
  const auto pipe = dir.path() / "backend-app-key";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // The read runs on its own thread, so a read that blocks on the pipe shows up as a timeout
  // instead of hanging the test.
  auto reading = std::async(std::launch::async, [&] { return read_app_key(pipe); });
  if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
    ADD_FAILURE() << "the key file's reader waited on a pipe";
  }
  const auto read = reading.get();
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().message(), "the application key file " + pipe.string() + " is not a regular file");
}

TEST(FromInstallation, TakesTheUrlAndTheKeyFile) {
  test::FakeBackend backend;
  test::TempDir config;
  write_key_file(config.path(), std::string(backend.app_key()) + "\n", 0600);
  EnvVar xdg("XDG_CONFIG_HOME", config.path().string());
  // The trailing slashes must be stripped: base_url equals the fake's URL without them.
  EnvVar url("SOLVANE_API_URL", backend.base_url() + "///");

  const auto client = ApiClient::from_installation();
  EXPECT_EQ(client.base_url(), backend.base_url());
  // This write succeeds only if the key read from the file, with its newline dropped, reached the
  // fake.
  ASSERT_TRUE(sync_player(client, {"p", "g", "t", "euw1", 1, 1}).ok());
  EXPECT_EQ(backend.uploaded_players(), std::vector<std::string>{"p"});
}

// A key file that is there but refused, or none at all: every write, and every crawl before its
// first Riot request, fails saying why and naming the file; reads still work; the key is never told.
TEST(FromInstallation, WithoutAUsableKeyWritesAndCrawlsFailSayingWhy) {
  test::FakeBackend backend;
  const std::string key(backend.app_key());
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path& config)> arrange;
    std::string reason;  // after "API request failed: " and the file's path
  };
  // Each reason is appended to "the application key file <path>". The empty reason of "missing"
  // selects the "no application key is set" wording instead.
  const Case cases[] = {
      {"readable by others", [&](const auto& config) { write_key_file(config, key, 0644); },
       " must be readable by its owner only (mode 0600)"},
      {"not a key", [&](const auto& config) { write_key_file(config, key.substr(2) + "zz", 0600); },
       " must hold 64 lowercase hexadecimal characters"},
      {"a folder", [](const auto& config) { std::filesystem::create_directories(config / "com.pelorin" / "backend-app-key"); },
       " is a folder"},
      {"the null device", [](const auto& config) {
         std::filesystem::create_directories(config / "com.pelorin");
         // The name resolves to a device rather than a regular file, so it is refused as "not a
         // regular file".
         std::filesystem::create_symlink("/dev/null", config / "com.pelorin" / "backend-app-key");
       },
       " is not a regular file"},
      // Reasons the system gives for a path it cannot open, whoever runs the test (root reads
      // past permission bits): the folder is a file, or the name a link to itself.
      {"below a file", [](const auto& config) { std::ofstream(config / "com.pelorin") << "not a folder"; },
       " cannot be read: Not a directory"},
      {"a link to itself", [](const auto& config) {
         std::filesystem::create_directories(config / "com.pelorin");
         // A relative link naming itself, so opening it loops until the system gives up.
         std::filesystem::create_symlink("backend-app-key", config / "com.pelorin" / "backend-app-key");
       },
       " cannot be read: Too many levels of symbolic links"},
      {"missing", [](const auto&) {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir config;
    c.arrange(config.path());
    const auto path = (config.path() / "com.pelorin" / "backend-app-key").string();
    const auto expected = c.reason.empty() ? "API request failed: no application key is set (expected in " + path + ")"
                                           : "API request failed: the application key file " + path + c.reason;
    EnvVar xdg("XDG_CONFIG_HOME", config.path().string());
    EnvVar url("SOLVANE_API_URL", backend.base_url());

    // The fake's request count is taken fresh for each case, because fetch_seasons at the end of
    // every case adds requests.
    const auto backend_requests = backend.requests().size();
    // Captures the log so the key can be searched for in everything logged during the case.
    log::Capture capture;
    const auto client = ApiClient::from_installation();
    auto sent = sync_player(client, {"p", "g", "t", "euw1", 1, 1});
    ASSERT_FALSE(sent.ok());
    EXPECT_EQ(sent.error().message(), expected);

    test::FakeRiot riot({.world = {.players = 1}});
    riot::RiotClient riot_client(riot.base_url());
    riot_client.set_api_key_slot(riot.api_key());
    // The crawl must fail with the same message as the write, and it must send nothing to the fake
    // Riot or to the back-end.
    const auto crawled = crawler::crawl(nullptr, client, riot_client, "Ab Cd", "EUW", std::nullopt);
    ASSERT_FALSE(crawled.ok());
    EXPECT_EQ(crawled.error().message(), expected);
    EXPECT_TRUE(riot.requests().empty());
    EXPECT_EQ(backend.requests().size(), backend_requests);
    EXPECT_EQ(capture.text().find(key), std::string::npos);
    // Reads need no key and still work.
    EXPECT_TRUE(fetch_seasons(client).ok());
  }
}

TEST(FromInstallation, BlankOrUnsetUrlGivesTheDefault) {
  // An unset URL and one of only blanks and tabs both give kDefaultBaseUrl.
  for (const auto& value : {std::optional<std::string>(), std::optional<std::string>(" \t ")}) {
    EnvVar url("SOLVANE_API_URL", value);
    EXPECT_EQ(ApiClient::from_installation().base_url(), kDefaultBaseUrl);
  }
}

}  // namespace
}  // namespace pelorin::api
