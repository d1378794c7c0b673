/*
 * Keeps a JSON object of settings, including the Riot API key, in a file that only its owner may
 * read. open hands out one shared store per resolved path. On the first open of a path it tightens
 * modes, clears stale temporary files and reads the file into memory. get and set work on that
 * in-memory object under its own mutex, and save snapshots the object and replaces the file
 * through a synced temporary file. load_api_key and store_api_key reach the store through the data
 * folder's settings file.
 */
#include "riot/settings_store.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/unicode.hpp"
#include "json/json.hpp"

namespace pelorin {
namespace {

// Reads errno, so it must be called straight after the failing call, before anything else can
// change errno.
std::string os_error(const std::string& what) { return what + ": " + std::strerror(errno); }

nlohmann::json read_object(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // An unopenable file, a parse failure or a top-level value that is not an object all yield an
  // empty object. A damaged file therefore opens as empty and is overwritten by the next save.
  if (!in) return nlohmann::json::object();
  std::stringstream buffer;
  buffer << in.rdbuf();
  auto parsed = json::parse_value(buffer.str());
  return parsed && parsed->is_object() ? std::move(parsed).value() : nlohmann::json::object();
}

Result<void, std::string> write_all(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    // write may store fewer bytes than asked. The loop resumes at the new offset, and a call
    // interrupted by EINTR is retried without counting anything.
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(os_error("write failed"));
    }
    written += static_cast<std::size_t>(n);
  }
  return {};
}

// Brings an existing file and its folder to 0600 and 0700: a store found with looser modes (an
// older copy, a file restored by hand) must not stay readable by others until the next save.
Result<void, std::string> protect_existing(const std::filesystem::path& file) {
  const struct {
    std::filesystem::path path;
    mode_t type;
    mode_t mode;
  } targets[] = {{file.parent_path(), S_IFDIR, 0700}, {file, S_IFREG, 0600}};
  for (const auto& target : targets) {
    struct stat info {};
    // stat follows symbolic links. A path that is missing, or that has the wrong type, is left
    // alone and does not fail the open.
    if (::stat(target.path.c_str(), &info) != 0 || (info.st_mode & S_IFMT) != target.type) continue;
    // All permission bits are compared, including setuid, setgid and sticky, so a mode of 04600 is
    // also reset to 0600.
    if ((info.st_mode & 07777) == target.mode) continue;
    if (::chmod(target.path.c_str(), target.mode) != 0) return fail(os_error("cannot protect " + target.path.string()));
  }
  return {};
}

// A save killed between creating its temporary file and renaming it leaves that file, which holds a
// copy of the settings, behind. Such leftovers are removed when the store opens; a file younger than
// a minute may be the save of another running copy of the program, and stays.
void remove_abandoned_temporaries(const std::filesystem::path& file) {
  constexpr std::size_t kSuffixLength = 6;  // mkostemp's XXXXXX
  const auto prefix = file.filename().string() + ".";
  const auto cutoff = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
    const auto name = entry.path().filename().string();
    // Only names shaped like the save template are considered: the file name, a dot and six
    // letters or digits. settings.json.a1B2c3 matches and settings.json.bak does not.
    if (name.size() != prefix.size() + kSuffixLength || !name.starts_with(prefix)) continue;
    if (!std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0; })) {
      continue;
    }
    std::error_code ignored;
    // An error reading the type or the time skips the entry. A failed remove is ignored too, so
    // this cleanup never makes open fail.
    if (!entry.is_regular_file(ignored) || entry.last_write_time(ignored) >= cutoff || ignored) continue;
    std::filesystem::remove(entry.path(), ignored);
  }
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file, nlohmann::json values)
    : file_(std::move(file)), values_(std::move(values)) {}

Result<std::shared_ptr<SettingsStore>, std::string> SettingsStore::open(const std::filesystem::path& file) {
  static std::mutex registry_mutex;
  static std::map<std::filesystem::path, std::shared_ptr<SettingsStore>> registry;

  std::error_code error;
  // Resolving first lets different spellings of one path, such as a relative form or one with
  // "..", share a single store. weakly_canonical also accepts a file that does not exist yet.
  const auto resolved = std::filesystem::weakly_canonical(file, error);
  if (error) return fail("cannot resolve " + file.string() + ": " + error.message());

  // The registry lock is held through protection, cleanup and reading. Two threads opening the
  // same new path therefore cannot create two stores.
  std::lock_guard lock(registry_mutex);
  if (auto found = registry.find(resolved); found != registry.end()) return found->second;
  if (auto guarded = protect_existing(resolved); !guarded.ok()) return fail(std::move(guarded).error());
  remove_abandoned_temporaries(resolved);
  auto store = std::make_shared<SettingsStore>(resolved, read_object(resolved));
  registry.emplace(resolved, store);
  return store;
}

std::optional<nlohmann::json> SettingsStore::get(const std::string& key) const {
  std::lock_guard lock(values_mutex_);
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return *found;
}

void SettingsStore::set(const std::string& key, nlohmann::json value) {
  std::lock_guard lock(values_mutex_);
  values_[key] = std::move(value);
}

void SettingsStore::set_before_replace(std::function<void()> hook) {
  std::lock_guard lock(save_mutex_);
  before_replace_ = std::move(hook);
}

Result<void, std::string> SettingsStore::save() {
  // save_mutex_ orders whole saves. values_mutex_ is held only while dumping, so get and set are
  // not blocked while the disk work runs.
  std::lock_guard save_lock(save_mutex_);
  std::string text;
  {
    std::lock_guard lock(values_mutex_);
    text = values_.dump(2);
  }

  const auto folder = file_.parent_path();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return fail("cannot create " + folder.string() + ": " + error.message());
  // This runs on every save, not only when the folder is created, so a folder loosened after open
  // is tightened again.
  if (::chmod(folder.c_str(), 0700) != 0) return fail(os_error("cannot protect " + folder.string()));

  // The temporary file sits in the target's own folder, so rename stays on one file system and
  // replaces the file in a single step.
  std::string temporary = (folder / (file_.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);  // created 0600
  if (fd < 0) return fail(os_error("cannot create a file in " + folder.string()));
  auto written = write_all(fd, text);
  // Syncing before the rename means the settings name never points at a file whose data has not
  // reached the disk.
  if (written.ok() && ::fsync(fd) != 0) written = fail(os_error("fsync failed"));
  ::close(fd);
  if (!written.ok()) {
    ::unlink(temporary.c_str());
    return written;
  }
  // The hook runs with save_mutex_ held. Calling save or set_before_replace from inside it would
  // lock that std::mutex a second time on the same thread.
  if (before_replace_) before_replace_();
  if (::rename(temporary.c_str(), file_.c_str()) != 0) {
    // The message is built before unlink so that it reports the errno left by rename.
    const auto message = os_error("cannot replace " + file_.string());
    ::unlink(temporary.c_str());
    return fail(message);
  }
  // Syncing the folder makes the rename itself durable. A failure to open or sync the folder is
  // not reported, because the new file is already in place by then.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

AppResult<std::optional<std::string>> load_api_key(const std::filesystem::path& data_dir) {
  auto store = SettingsStore::open(data_dir / kSettingsFile);
  if (!store.ok()) return fail(map_store_error(std::move(store).error()));
  const auto value = (*store)->get(kApiKeyEntry);
  // A missing entry, or a value that is not a string, reads as no key rather than as an error.
  if (!value || !value->is_string()) return std::optional<std::string>{};
  return std::optional<std::string>{value->get<std::string>()};
}

AppResult<std::string> store_api_key(const std::filesystem::path& data_dir, std::string_view key) {
  auto trimmed = unicode::trim_white_space(key);
  // This check comes before open, so an empty or all-whitespace key leaves both the store and the
  // file untouched.
  if (trimmed.empty()) return fail(AppError::MissingApiKey{});
  auto store = SettingsStore::open(data_dir / kSettingsFile);
  if (!store.ok()) return fail(map_store_error(std::move(store).error()));
  (*store)->set(kApiKeyEntry, trimmed);
  // The key has already been set in memory at this point. If the save fails, this shared store
  // still returns the new key from later get calls in this process.
  if (auto saved = (*store)->save(); !saved.ok()) return fail(map_store_error(std::move(saved).error()));
  return trimmed;
}

}  // namespace pelorin
