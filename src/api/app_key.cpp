#include "api/app_key.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace pelorin::api {

std::filesystem::path app_key_path() {
  std::filesystem::path config;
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

AppResult<std::string> read_app_key(const std::filesystem::path& path) {
  const auto where = path.string();
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return fail(AppError::Other{"no application key file at " + where});
  if (S_ISDIR(info.st_mode)) return fail(AppError::Other{"the application key file " + where + " is a folder"});
  if (!S_ISREG(info.st_mode)) return fail(AppError::Other{"the application key file " + where + " is not a regular file"});
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    return fail(AppError::Other{"the application key file " + where + " must be readable by its owner only (mode 0600)"});
  }
  std::ifstream file(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.good() && !file.eof()) return fail(AppError::Other{"the application key file " + where + " cannot be read"});
  if (text.ends_with('\n')) text.pop_back();
  if (text.ends_with('\r')) text.pop_back();
  if (!is_app_key(text)) {
    return fail(AppError::Other{"the application key file " + where + " must hold 64 lowercase hexadecimal characters"});
  }
  return text;
}

}  // namespace pelorin::api
