#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::shell {

// One embedded file of the front end: its key ("/index.html", "/assets/…") and its brotli stream,
// which stays where it lies in the program's read-only data.
struct AssetEntry {
  std::string_view key;
  std::span<const unsigned char> stored;
  std::size_t plain_size;
};

struct AssetTable {
  std::span<const AssetEntry> entries;
  // "'sha256-<base64>'" of each script bundle, computed when the program is built.
  std::vector<std::string> script_hashes;
  std::map<std::string, std::vector<std::string>> page_script_hashes;

  // The whole decompressed content of the entry whose key matches exactly; nothing when there is
  // no such entry or its stream does not decompress. Decompresses again on every call.
  std::optional<std::string> lookup(std::string_view key) const;
};

// The table generated from the front end's build output.
const AssetTable& embedded_assets();

struct ServedAsset {
  std::string bytes;
  std::string_view mime;
};

// Percent-decodes a request path; sequences that are not valid UTF-8 become U+FFFD.
std::string percent_decode_lossy(std::string_view text);

// The MIME type chosen by the end of a request path; routes and unknown endings are page documents.
std::string_view mime_for_path(std::string_view path);

// Answers one request of the page: `path` as it arrives, percent-encoded and without the query.
// Paths without an entry fall back to the page document, so the router sees its deep routes.
std::optional<ServedAsset> serve_asset(const AssetTable& table, std::string_view path);

}  // namespace pelorin::shell
