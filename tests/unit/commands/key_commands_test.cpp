/*
 * Tests the API-key commands. set_api_key trims the key, saves it to the settings file in the data
 * folder and then installs it in the Riot client's slot. has_api_key reports whether the slot
 * holds any value. A key saved earlier is loaded while the harness is being built. When the store
 * cannot be used, the slot keeps what it had, the command answers a "Store error" text, and
 * start-up logs exactly one warning.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <future>
#include <string>
#include <vector>

#include "command_harness.hpp"
#include "core/logging.hpp"
#include "riot/settings_store.hpp"

namespace pelorin::commands {
namespace {

using testing::CommandHarness;
using testing::error_text;
using testing::ok_json;

nlohmann::json settings_file(const std::filesystem::path& data_dir) {
  // parse throws when the file is missing or not JSON, which fails the calling test.
  std::ifstream in(data_dir / kSettingsFile);
  return nlohmann::json::parse(in);
}

TEST(KeyCommands, SetApiKeyTrimsSavesAndInstallsTheKey) {
  CommandHarness h;
  // Captures the logs during the set, the check and the Riot request, so the key's absence from
  // them can be verified at the end.
  log::Capture logs;
  EXPECT_EQ(h.invoke("has_api_key").json, "false");

  // The surrounding spaces and newline are part of the argument; what is saved and installed is
  // the trimmed key.
  const auto args = nlohmann::json{{"key", "  " + h.riot.api_key() + "\n"}}.dump();
  const auto answer = h.invoke("set_api_key", args);
  EXPECT_TRUE(answer.ok);
  EXPECT_EQ(answer.json, "null");

  EXPECT_EQ(h.invoke("has_api_key").json, "true");
  EXPECT_EQ(h.state().riot_client.api_key(), h.riot.api_key());
  EXPECT_EQ(settings_file(h.data_dir())[kApiKeyEntry], h.riot.api_key());
  struct stat file {};
  ASSERT_EQ(::stat((h.data_dir() / kSettingsFile).c_str(), &file), 0);
  // The settings file is readable and writable by its owner only.
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  // The installed key is the one Riot requests now carry.
  EXPECT_TRUE(h.invoke("resolve_riot_id", R"({"riotId":"Ab Cd#EUW"})").ok);
  EXPECT_EQ(logs.text().find(h.riot.api_key()), std::string::npos);
}

TEST(KeyCommands, BlankKeysAreRefusedAndChangeNothing) {
  CommandHarness h;
  // Empty text, spaces, and a mix of tab, no-break space and newline all trim to nothing. All are
  // refused before anything is written, so no settings file appears.
  for (const char* args : {R"({"key":""})", R"({"key":"   "})", R"({"key":"\t\u00a0\n"})"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(error_text(h.invoke("set_api_key", args)), "missing or invalid Riot API key");
    EXPECT_EQ(h.invoke("has_api_key").json, "false");
  }
  EXPECT_FALSE(std::filesystem::exists(h.data_dir() / kSettingsFile));
  // Any key in the slot counts, even an empty one loaded at start.
  h.state().riot_client.set_api_key_slot("");
  EXPECT_EQ(h.invoke("has_api_key").json, "true");

  EXPECT_EQ(error_text(h.invoke("set_api_key", R"({"key":7})")),
            "invalid args `key` for command `set_api_key`: invalid type: expected a string");
}

TEST(KeyCommands, AFailedSaveKeepsTheOldKeyInTheSlot) {
  test::TempDir temp;
  // A plain file sits where the data folder's parent should be, so creating the folder and saving
  // fail.
  std::ofstream(temp.path() / "not-a-folder") << "x";
  CommandHarness h(temp.path() / "not-a-folder" / "com.pelorin");
  h.state().riot_client.set_api_key_slot("old-key");

  const auto text = error_text(h.invoke("set_api_key", R"({"key":"new-key"})"));
  // Only the "Store error: " prefix is checked, because the rest is the system's message.
  EXPECT_EQ(text.rfind("Store error: ", 0), 0u) << text;
  EXPECT_EQ(h.state().riot_client.api_key(), "old-key");
}

TEST(KeyCommands, WithoutAUsableStoreTheProgramWarnsOnceAndRunsWithoutAKey) {
  test::TempDir temp;
  // A 300-character path component is too long for the file system, so resolving the settings path
  // fails with "File name too long".
  const auto too_long = temp.path() / std::string(300, 'a') / "com.pelorin";
  const std::string no_folder = "cannot create the data directory /x/com.pelorin: Not a directory";
  const auto open_store = [&] { return std::make_unique<CommandHarness>(too_long); };
  // Uses the Failure constructor, as if the shell could not provide a data folder at all.
  const auto no_data_dir = [&] { return std::make_unique<CommandHarness>(fail(no_folder)); };
  const struct {
    const char* what;
    std::function<std::unique_ptr<CommandHarness>()> start;
    std::string error;
  } cases[] = {
      {"no data folder", no_data_dir, "Store error: " + no_folder},
      {"the store cannot be opened", open_store,
       "Store error: cannot resolve " + (too_long / kSettingsFile).string() + ": File name too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log::Capture logs;
    // Building the harness loads the key, so the single warning is logged at start-up, before any
    // command runs.
    const auto h = c.start();
    std::vector<log::Event> warnings;
    for (const auto& event : logs.events()) {
      if (event.level >= log::Level::Warn) warnings.push_back(event);
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].target, "pelorin_lib");
    EXPECT_EQ(warnings[0].message, "failed to load API key from store");
    ASSERT_EQ(warnings[0].fields.size(), 1u);
    EXPECT_EQ(warnings[0].fields[0].first, "error");
    EXPECT_EQ(warnings[0].fields[0].second, c.error);

    EXPECT_EQ(h->invoke("has_api_key").json, "false");
    // Saving meets the same store and says so; the slot stays empty.
    EXPECT_EQ(error_text(h->invoke("set_api_key", R"({"key":"RGAPI-new"})")), c.error);
    EXPECT_EQ(h->invoke("has_api_key").json, "false");
  }
}

TEST(KeyCommands, ConcurrentCallsLeaveTheFileAndTheSlotEqual) {
  CommandHarness h;
  // Twenty rounds, each with sixteen concurrent saves of different keys. Whichever save lands
  // last, the file and the slot must hold the same key at the end of the round.
  for (int round = 0; round < 20; ++round) {
    std::vector<std::future<Answer>> answers;
    for (int i = 0; i < 16; ++i) {
      answers.push_back(h.start("set_api_key", nlohmann::json{{"key", "key-" + std::to_string(i)}}.dump()));
    }
    for (auto& answer : answers) EXPECT_TRUE(CommandHarness::answer_of(answer).ok);
    EXPECT_EQ(settings_file(h.data_dir())[kApiKeyEntry], h.state().riot_client.api_key().value());
  }
}

TEST(KeyCommands, TheStoredKeyIsInTheSlotBeforeAnyCommandRuns) {
  test::TempDir temp;
  // The key is stored before the harness exists, so only the harness's construction can have put
  // it in the slot.
  ASSERT_TRUE(store_api_key(temp.path(), "stored-key").ok());
  CommandHarness h(temp.path());
  EXPECT_EQ(h.invoke("has_api_key").json, "true");
  EXPECT_EQ(h.state().riot_client.api_key(), "stored-key");
}

TEST(KeyCommands, RateLimitStatusCountsRiotRequestsWithoutUsingAny) {
  CommandHarness h;
  h.give_riot_key();
  // The limits read back as 20 requests per 1 s and 100 per 120 s. Passing "[]" as arguments works
  // because this command reads no key.
  EXPECT_EQ(h.invoke("get_rate_limit_status", "[]").json,
            R"({"shortUsed":0,"shortMax":20,"shortWindowSecs":1,"longUsed":0,"longMax":100,"longWindowSecs":120,)"
            R"("waiting":false})");

  ASSERT_TRUE(h.invoke("resolve_riot_id", R"({"riotId":"Ab Cd#EUW"})").ok);
  // After a single resolve, longUsed stays at 1 across three status reads and the fake Riot
  // records one request, so reading the status uses no budget.
  for (int i = 0; i < 3; ++i) {
    const auto status = ok_json(h.invoke("get_rate_limit_status"));
    EXPECT_EQ(status["longUsed"], 1);
    EXPECT_EQ(status["waiting"], false);
  }
  EXPECT_EQ(h.riot.requests().size(), 1u);
}

}  // namespace
}  // namespace pelorin::commands
