/*
 * Finds and reads the back-end application key file. app_key_path builds the location from the
 * environment, and read_app_key opens that file once, checks its type and permissions on the open
 * descriptor, reads only a little past one key's length and checks the text with is_app_key.
 * OpenFile closes the descriptor on every return after a successful open.
 */
#include "api/app_key.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace pelorin::api {
namespace {

// A key with its line end; a longer file is refused without being read to its end.
constexpr std::size_t kLongestKeyFile = 66;

// Owns one descriptor and closes it when destroyed; copying is deleted so no two owners close the
// same descriptor.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() { ::close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::filesystem::path app_key_path() {
  std::filesystem::path config;
  // A relative XDG_CONFIG_HOME counts as unset; with neither variable set, the path is relative to
  // the working directory.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
    config = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr) {
    config = std::filesystem::path(home) / ".config";
  } else {
    config = ".config";
  }
  return config / "com.pelorin" / "backend-app-key";
}

bool is_app_key(std::string_view text) {
  return text.size() == 64 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

AppResult<std::optional<std::string>> read_app_key(const std::filesystem::path& path) {
  const auto where = path.string();
  const auto refused = [&](const std::string& why) {
    return fail(AppError::Other{"the application key file " + where + " " + why});
  };
  const auto unreadable = [&](int error) { return refused("cannot be read: " + std::generic_category().message(error)); };

  // Opened once and checked through the descriptor, so the file checked is the file read. Without
  // blocking: a pipe in the key file's place is refused below instead of waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    // A missing file is not an error: the result holds no key.
    if (errno == ENOENT) return std::optional<std::string>();
    return unreadable(errno);
  }
  const OpenFile file(fd);
  struct stat info {};
  if (::fstat(file.fd(), &info) != 0) return unreadable(errno);
  if (S_ISDIR(info.st_mode)) return refused("is a folder");
  if (!S_ISREG(info.st_mode)) return refused("is not a regular file");
  // Any group or other permission bit refuses the file, even execute alone: 0640 and 0601 both
  // fail.
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) return refused("must be readable by its owner only (mode 0600)");

  std::string text;
  std::array<char, 256> buffer{};
  // Reading stops once more than 66 bytes have arrived, so a 1000-byte file stops after one
  // 256-byte read and then fails the length check.
  while (text.size() <= kLongestKeyFile) {
    const auto got = ::read(file.fd(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return unreadable(errno);
    if (got == 0) break;
    text.append(buffer.data(), static_cast<std::size_t>(got));
  }
  // One trailing \n and then one trailing \r are removed, in that order, so both "key\n" and
  // "key\r\n" pass.
  if (text.ends_with('\n')) text.pop_back();
  if (text.ends_with('\r')) text.pop_back();
  if (!is_app_key(text)) return refused("must hold 64 lowercase hexadecimal characters");
  return std::optional<std::string>(std::move(text));
}

}  // namespace pelorin::api
