/*
 * Finds the running League client's lockfile under LOCALAPPDATA, reads it whole and turns its text
 * into the port and password. read_lockfile builds the path with join, and read_whole opens it
 * without blocking and returns nothing for any file that is not a regular file or a folder. The
 * text is then checked as UTF-8, and parse_lockfile splits it on ':' and passes the third field to
 * parse_port. An unset or non-UTF-8 variable and a missing file give an empty optional, and every
 * other problem becomes an AppError::Other.
 */
#include "lcu/lockfile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/unicode.hpp"

namespace pelorin::lcu {
namespace {

// Puts strerror's text and the raw errno side by side, as "lockfile: <message> (os error <code>)".
AppError lockfile_error(int code) {
  return AppError::Other{"lockfile: " + std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")"};
}

// Reads the whole file; nothing when it (or a folder on its path) does not exist, or when it is a
// FIFO, a device or a socket, which could block the read and which the client never writes. A
// folder fails to read at once, as any other unreadable file.
AppResult<std::optional<std::string>> read_whole(const std::string& path) {
  // Non-blocking, so that opening a FIFO with no writer returns at once.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // ENOTDIR means some part of the path is not a folder, so the lockfile cannot exist there; it
    // is treated as absent, like ENOENT.
    if (errno == ENOENT || errno == ENOTDIR) return std::optional<std::string>{};
    return fail(lockfile_error(errno));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // errno is saved before close(), which may overwrite it.
    const int code = errno;
    ::close(fd);
    return fail(lockfile_error(code));
  }
  // A folder is let through so that the read below reports its failure as an error instead of as
  // "absent".
  if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
    ::close(fd);
    return std::optional<std::string>{};
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      // A read interrupted by a signal is simply retried.
      if (errno == EINTR) continue;
      const int code = errno;
      ::close(fd);
      return fail(lockfile_error(code));
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return std::optional<std::string>{std::move(text)};
}

// Adds a '/' only when base is non-empty and lacks one: join("a/", "b") and join("a", "b") both
// give "a/b", and join("", "b") gives "b".
std::string join(std::string base, std::string_view part) {
  if (!base.empty() && base.back() != '/') base.push_back('/');
  base.append(part);
  return base;
}

}  // namespace

// Stops as soon as the value passes 65535, so long inputs never overflow the 32-bit accumulator:
// "65536" fails on its last digit, "+080" gives 80, and "-1" or a lone "+" are invalid digits.
Result<std::uint16_t, std::string> parse_port(std::string_view field) {
  if (field.empty()) return fail(std::string("cannot parse integer from empty string"));
  std::string_view digits = field.front() == '+' ? field.substr(1) : field;
  if (digits.empty()) return fail(std::string("invalid digit found in string"));
  std::uint32_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return fail(std::string("invalid digit found in string"));
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
    if (value > 65535) return fail(std::string("number too large to fit in target type"));
  }
  return static_cast<std::uint16_t>(value);
}

AppResult<LockfileInfo> parse_lockfile(std::string_view text) {
  // Trimmed first so that a trailing newline does not stick to the last field.
  const std::string trimmed = unicode::trim_white_space(text);
  std::vector<std::string_view> fields;
  std::string_view rest = trimmed;
  // Splits on every ':' and keeps empty fields: "a::b" gives "a", "" and "b", and text with no
  // colon gives one field.
  for (;;) {
    const auto colon = rest.find(':');
    fields.push_back(rest.substr(0, colon));
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  // Five fields are required although only the third and fourth are read, and extra fields are
  // accepted; "n:1:8080:pw:https" gives port 8080 and password "pw".
  if (fields.size() < 5) return fail(AppError::Other{"lockfile invalide"});
  auto port = parse_port(fields[2]);
  if (!port.ok()) return fail(AppError::Other{"port lockfile: " + port.error()});
  return LockfileInfo{*port, std::string(fields[3])};
}

AppResult<std::optional<LockfileInfo>> read_lockfile() {
  const char* base = std::getenv("LOCALAPPDATA");
  // An unset variable, or one that is not valid UTF-8, counts as no client running, not as an
  // error.
  if (base == nullptr || !unicode::decode_utf8(base)) return std::optional<LockfileInfo>{};
  const auto path = join(join(join(base, "Riot Games"), "League of Legends"), "lockfile");

  auto text = read_whole(path);
  if (!text.ok()) return fail(std::move(text).error());
  if (!text->has_value()) return std::optional<LockfileInfo>{};
  if (!unicode::decode_utf8(**text)) return fail(AppError::Other{"lockfile: stream did not contain valid UTF-8"});

  auto info = parse_lockfile(**text);
  if (!info.ok()) return fail(std::move(info).error());
  return std::optional<LockfileInfo>{std::move(info).value()};
}

}  // namespace pelorin::lcu
