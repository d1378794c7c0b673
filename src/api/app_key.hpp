#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "riot/error.hpp"

namespace pelorin::api {

// Where the installation keeps the back-end's application key:
// $XDG_CONFIG_HOME/com.pelorin/backend-app-key, or ~/.config/com.pelorin/backend-app-key when
// XDG_CONFIG_HOME is unset or not absolute.
std::filesystem::path app_key_path();

// Reads the key file: 64 lowercase hexadecimal characters, optionally followed by one line end.
// Nothing when no file is there; a file that cannot be read (with the system's reason), that is not
// a regular file, or that others than its owner may read or write is refused. Error texts name the
// file and never hold the key.
AppResult<std::optional<std::string>> read_app_key(const std::filesystem::path& path);

bool is_app_key(std::string_view text);

}  // namespace pelorin::api
