#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "riot/error.hpp"

namespace pelorin {

// A JSON object kept in a file of the data folder. The file holds a credential, so the folder is
// made 0700, the file 0600, and every save replaces it atomically (temporary file, fsync, rename).
class SettingsStore {
 public:
  // One store per file for the life of the process: a second open returns the same store.
  // A missing or unreadable file, or one that holds no JSON object, opens as an empty store. An
  // existing folder or file with looser modes is brought to 0700 / 0600 first.
  static Result<std::shared_ptr<SettingsStore>, std::string> open(const std::filesystem::path& file);

  std::optional<nlohmann::json> get(const std::string& key) const;
  void set(const std::string& key, nlohmann::json value);
  // Writes the whole object, two-space indented. Saves are serialised.
  Result<void, std::string> save();

  // Test seam: runs after the temporary file is written and synced, before it replaces the file.
  void set_before_replace(std::function<void()> hook);

  explicit SettingsStore(std::filesystem::path file, nlohmann::json values);

 private:
  const std::filesystem::path file_;
  mutable std::mutex values_mutex_;
  nlohmann::json values_;
  std::mutex save_mutex_;
  std::function<void()> before_replace_;
};

// The stored Riot API key: the value of "riot_api_key" when it is a JSON string, copied exactly.
AppResult<std::optional<std::string>> load_api_key(const std::filesystem::path& data_dir);

// Trims the key, then sets and saves it; an empty key is AppError::MissingApiKey and touches nothing.
// Returns the trimmed key that was saved.
AppResult<std::string> store_api_key(const std::filesystem::path& data_dir, std::string_view key);

inline constexpr const char* kSettingsFile = "settings.json";
inline constexpr const char* kApiKeyEntry = "riot_api_key";

}  // namespace pelorin
