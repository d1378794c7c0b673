/*
 * Tests the settings file helpers load_api_key and store_api_key, and SettingsStore itself, inside
 * a scratch folder under /tmp. The fixture makes a unique root with mkdtemp, points dir_ at a
 * com.pelorin subfolder that is only created when a file is written, and deletes the whole root
 * after each test. Because a store is kept per file for the life of the process, a test needing
 * fresh state must use a new folder. The tests cover which values count as a key, trimming and
 * merging on store, 0600/0700 permissions, the before-replace hook around the final rename,
 * cleanup of stale temporaries, and error reporting.
 */
#include "riot/settings_store.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pelorin {
namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array rather than a
    // literal. The path copies the result before the array goes out of scope.
    char pattern[] = "/tmp/pelorin-store-XXXXXX";
    root_ = ::mkdtemp(pattern);
    dir_ = root_ / "com.pelorin";
  }
  // remove_all clears every round folder and temporary the test made.
  void TearDown() override { fs::remove_all(root_); }

  void write_file(const std::string& text) {
    fs::create_directories(dir_);
    // The temporary ofstream is flushed and closed at the end of this statement, so the file is
    // complete before any store reads it.
    std::ofstream(dir_ / kSettingsFile) << text;
  }
  std::string read_file() const {
    std::ifstream in(dir_ / kSettingsFile);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
  }
  // stat's result is ignored; info is zero-initialised, so a missing path reports mode 0. Masking
  // with 0777 keeps only the permission bits.
  static unsigned mode_of(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
  }

  fs::path root_;
  fs::path dir_;
};

// Only a string value counts as a key. An empty string and padded text come back untouched,
// because trimming happens only on store. Null, a number, an array, unparseable text and a
// top-level array all load as no key, yet every load still succeeds.
TEST_F(SettingsStoreTest, LoadReadsOnlyStringKeys) {
  const struct {
    const char* file;  // nullptr: no file at all
    std::optional<std::string> key;
  } cases[] = {
      {nullptr, std::nullopt},
      {"{}", std::nullopt},
      {R"({"riot_api_key": ""})", ""},
      {R"({"riot_api_key": "  RGAPI-x  "})", "  RGAPI-x  "},
      {R"({"riot_api_key": null})", std::nullopt},
      {R"({"riot_api_key": 42})", std::nullopt},
      {R"({"riot_api_key": ["RGAPI-x"]})", std::nullopt},
      {R"({"theme": "dark", "riot_api_key": "RGAPI-y"})", "RGAPI-y"},
      {"not json", std::nullopt},
      {R"(["riot_api_key"])", std::nullopt},
  };
  // Numbers the subfolders so that each row gets its own file path.
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "(no file)");
    // A fresh folder each time: the store is kept per file for the life of the process.
    dir_ = root_ / std::to_string(round++) / "com.pelorin";
    if (c.file) write_file(c.file);
    const auto loaded = load_api_key(dir_);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(*loaded, c.key);
  }
}

// Storing trims the key and returns the trimmed form. It rewrites the file with two-space
// indentation, riot_api_key before theme, and no trailing newline. It keeps theme, and leaves the
// file at 0600 and the folder at 0700.
TEST_F(SettingsStoreTest, StoreTrimsKeepsOtherKeysAndProtectsTheFile) {
  write_file(R"({"theme": "dark", "riot_api_key": "old"})");
  const auto stored = store_api_key(dir_, "  RGAPI-new\n");
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(*stored, "RGAPI-new");
  EXPECT_EQ(read_file(), "{\n  \"riot_api_key\": \"RGAPI-new\",\n  \"theme\": \"dark\"\n}");
  EXPECT_EQ(mode_of(dir_ / kSettingsFile), 0600u);
  EXPECT_EQ(mode_of(dir_), 0700u);
  // The same in-memory store answers the next reader.
  EXPECT_EQ(*load_api_key(dir_), std::optional<std::string>("RGAPI-new"));
}

// All three blank forms, including one made of tabs, newlines and the two-byte space, are refused
// with the same message. The file keeps its exact original bytes.
TEST_F(SettingsStoreTest, BlankKeyTouchesNothing) {
  write_file(R"({"riot_api_key": "kept"})");
  for (const char* blank : {"", "   ", "\t\xC2\xA0\n"}) {
    const auto stored = store_api_key(dir_, blank);
    ASSERT_FALSE(stored.ok());
    EXPECT_EQ(stored.error().message(), "missing or invalid Riot API key");
  }
  EXPECT_EQ(read_file(), R"({"riot_api_key": "kept"})");
}

// A file that does not parse is overwritten, and any content it had is lost.
TEST_F(SettingsStoreTest, NotJsonFileIsReplacedWithOnlyTheKey) {
  write_file("{oops");
  ASSERT_TRUE(store_api_key(dir_, "k1").ok());
  EXPECT_EQ(read_file(), "{\n  \"riot_api_key\": \"k1\"\n}");
}

// The hook runs after the new contents are written to a temporary but before it replaces the file.
// Its exception comes out of save as a throw, not as an error result, and the old file is left
// whole. The pending "new" value stays in the store, so a later save with the hook cleared writes
// it.
TEST_F(SettingsStoreTest, CrashBeforeReplaceLeavesTheOldFileWhole) {
  write_file(R"({"riot_api_key": "old"})");
  auto store = SettingsStore::open(dir_ / kSettingsFile);
  ASSERT_TRUE(store.ok());
  (*store)->set(kApiKeyEntry, "new");
  (*store)->set_before_replace([] { throw std::runtime_error("killed"); });
  EXPECT_THROW((void)(*store)->save(), std::runtime_error);
  EXPECT_EQ(read_file(), R"({"riot_api_key": "old"})");

  (*store)->set_before_replace({});
  ASSERT_TRUE((*store)->save().ok());
  EXPECT_EQ(read_file(), "{\n  \"riot_api_key\": \"new\"\n}");
}

// Merely loading tightens an existing 0755 folder to 0700 and a 0644 file to 0600, without
// rewriting the contents.
TEST_F(SettingsStoreTest, OpeningMakesAnExistingFolderAndFilePrivate) {
  write_file(R"({"riot_api_key": "k"})");
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  ASSERT_EQ(::chmod((dir_ / kSettingsFile).c_str(), 0644), 0);

  EXPECT_EQ(*load_api_key(dir_), std::optional<std::string>("k"));
  EXPECT_EQ(mode_of(dir_), 0700u);
  EXPECT_EQ(mode_of(dir_ / kSettingsFile), 0600u);
  EXPECT_EQ(read_file(), R"({"riot_api_key": "k"})");
}

// Only "settings.json." followed by six letters or digits, as a regular file that is old enough,
// is removed. The fresh file, the ".bak" name, the name with a hyphen, another file's temporary,
// and a folder with a matching name all survive.
TEST_F(SettingsStoreTest, OpeningRemovesOnlyTheTemporariesOfAbandonedSaves) {
  write_file(R"({"riot_api_key": "k"})");
  const auto old_time = fs::file_time_type::clock::now() - std::chrono::minutes(10);
  const struct {
    const char* name;
    bool old;
    bool kept;
  } files[] = {
      {"settings.json.Ab12Cd", true, false},  // a save killed before its rename
      {"settings.json.Fr3sh1", false, true},  // maybe the save of another running copy
      {"settings.json.bak", true, true},      // not a name the store makes
      {"settings.json.Ab-2Cd", true, true},
      {"other.json.Ab12Cd", true, true},
  };
  for (const auto& f : files) {
    std::ofstream(dir_ / f.name) << R"({"riot_api_key": "k"})";
    if (f.old) fs::last_write_time(dir_ / f.name, old_time);
  }
  fs::create_directory(dir_ / "settings.json.D1r3ct");
  fs::last_write_time(dir_ / "settings.json.D1r3ct", old_time);

  EXPECT_EQ(*load_api_key(dir_), std::optional<std::string>("k"));
  for (const auto& f : files) EXPECT_EQ(fs::exists(dir_ / f.name), f.kept) << f.name;
  EXPECT_TRUE(fs::is_directory(dir_ / "settings.json.D1r3ct"));
  EXPECT_EQ(read_file(), R"({"riot_api_key": "k"})");
}

// The failure is reported as AppError::Store with a message starting "Store error: cannot replace
// ", and the blocking folder is left in place.
TEST_F(SettingsStoreTest, FailedSaveIsAStoreError) {
  // A folder where the file should be: it opens as an empty store, and the save cannot replace it.
  fs::create_directories(dir_ / kSettingsFile);
  const auto stored = store_api_key(dir_, "k");
  ASSERT_FALSE(stored.ok());
  EXPECT_TRUE(stored.error().is<AppError::Store>());
  EXPECT_TRUE(stored.error().message().starts_with("Store error: cannot replace ")) << stored.error().message();
  EXPECT_TRUE(fs::is_directory(dir_ / kSettingsFile));
}

}  // namespace
}  // namespace pelorin
