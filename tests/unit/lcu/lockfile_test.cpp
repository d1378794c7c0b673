/*
 * Reads of the client lockfile are checked against a scratch folder that stands in for
 * LOCALAPPDATA. Each test writes or replaces the file under "Riot Games/League of Legends", calls
 * read_lockfile and compares one outcome string. The fixture creates the folder and points the
 * variable at it before each test. Afterwards it unsets the variable and deletes the tree, so
 * tests that change the variable, the file or its type leave nothing behind for the next one.
 */
#include "lcu/lockfile.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace pelorin::lcu {
namespace {

namespace fs = std::filesystem;

// What reading a lockfile with this content gives: "port|password", "none", or the error message.
std::string outcome(const AppResult<std::optional<LockfileInfo>>& result) {
  // The error is checked first, so a failed read never touches the optional; a read that found no
  // client maps to "none".
  if (!result.ok()) return result.error().message();
  if (!result->has_value()) return "none";
  return std::to_string((*result)->port) + "|" + (*result)->password;
}

class LockfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the trailing X characters in place, so the pattern must be a writable array
    // and not a string literal.
    char pattern[] = "/tmp/pelorin-lcu-XXXXXX";
    root_ = ::mkdtemp(pattern);
    folder_ = root_ / "Riot Games" / "League of Legends";
    fs::create_directories(folder_);
    ::setenv("LOCALAPPDATA", root_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("LOCALAPPDATA");
    fs::remove_all(root_);
  }
  // The stream truncates on open, so each write in a loop fully replaces the content left by the
  // previous case.
  void write(const std::string& content) { std::ofstream(folder_ / "lockfile", std::ios::binary) << content; }

  fs::path root_;
  fs::path folder_;
};

// The line is trimmed of surrounding whitespace and split on ':'; the third field is the port and
// the fourth the password. So "pass:word" yields "pass", extra fields are ignored, and fewer than
// five fields is invalid. The port takes one optional '+' and leading zeros within 0..65535;
// "70000x" reports overflow, not the stray x, so the range check fires before the bad digit is
// reached.
TEST_F(LockfileTest, ContentTable) {
  const struct {
    std::string content;
    std::string expected;
  } cases[] = {
      {"LeagueClient:1234:2999:secret:https\n", "2999|secret"},
      {"LeagueClient:1234:2999:secret:https\r\n", "2999|secret"},
      {"  LeagueClient:1234:2999:secret:https\t", "2999|secret"},
      {"a:b:2999:pw:https:extra:more", "2999|pw"},
      {"a:b:2999::https", "2999|"},
      {"a:b:2999:p w!:https", "2999|p w!"},
      {"a:b:2999:pass:word:https", "2999|pass"},
      {"a:b:+2999:pw:https", "2999|pw"},
      {"a:b:02999:pw:https", "2999|pw"},
      {"a:b:0:pw:https", "0|pw"},
      {"a:b:65535:pw:https", "65535|pw"},
      {"a:b:-1:pw:https", "port lockfile: invalid digit found in string"},
      {"a:b: 2999:pw:https", "port lockfile: invalid digit found in string"},
      {"a:b:+:pw:https", "port lockfile: invalid digit found in string"},
      {"a:b:-:pw:https", "port lockfile: invalid digit found in string"},
      {"a:b:++2999:pw:https", "port lockfile: invalid digit found in string"},
      {"a:b:65536:pw:https", "port lockfile: number too large to fit in target type"},
      {"a:b:70000x:pw:https", "port lockfile: number too large to fit in target type"},
      {"a:b:6553x6:pw:https", "port lockfile: invalid digit found in string"},
      {"a:b::pw:https", "port lockfile: cannot parse integer from empty string"},
      {"a:b:2999:pw", "lockfile invalide"},
      {"", "lockfile invalide"},
      {"a:b:2999:\xFF:https", "lockfile: stream did not contain valid UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    write(c.content);
    EXPECT_EQ(outcome(read_lockfile()), c.expected);
  }
}

TEST_F(LockfileTest, AbsentClientAndUnreadableFile) {
  EXPECT_EQ(outcome(read_lockfile()), "none");  // no file

  ::setenv("LOCALAPPDATA", (root_ / "missing").c_str(), 1);
  EXPECT_EQ(outcome(read_lockfile()), "none");  // no folder

  ::unsetenv("LOCALAPPDATA");
  // With the variable unset there is no folder to look in, which also counts as an absent client
  // rather than an error.
  EXPECT_EQ(outcome(read_lockfile()), "none");

  // A folder named lockfile exists but cannot be read: an error, not an absent client.
  ::setenv("LOCALAPPDATA", root_.c_str(), 1);
  fs::create_directories(folder_ / "lockfile");
  // A path that exists but fails to read is an error carrying the OS message and number, unlike
  // the missing cases above.
  EXPECT_EQ(outcome(read_lockfile()), "lockfile: Is a directory (os error 21)");
}

// A FIFO in the lockfile's place would block a plain open until a writer came: it is no lockfile.
TEST_F(LockfileTest, FifoOrDeviceIsNoLockfile) {
  ASSERT_EQ(::mkfifo((folder_ / "lockfile").c_str(), 0600), 0);
  EXPECT_EQ(outcome(read_lockfile()), "none");
  fs::remove(folder_ / "lockfile");
  // A symlink to a device resolves to something other than a regular file and also reads as none.
  fs::create_symlink("/dev/zero", folder_ / "lockfile");
  EXPECT_EQ(outcome(read_lockfile()), "none");
}

TEST_F(LockfileTest, EmptyVariableIsRelativeToTheWorkingDirectory) {
  write("a:b:4321:pw:https");
  const auto previous = fs::current_path();
  // With LOCALAPPDATA empty the lockfile path becomes relative, so moving the working directory to
  // root_ makes it resolve to the file written above.
  fs::current_path(root_);
  ::setenv("LOCALAPPDATA", "", 1);
  const auto result = outcome(read_lockfile());
  // The process-wide working directory is restored before checking, so TearDown and later tests
  // run from where they started.
  fs::current_path(previous);
  EXPECT_EQ(result, "4321|pw");
}

}  // namespace
}  // namespace pelorin::lcu
