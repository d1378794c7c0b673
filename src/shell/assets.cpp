#include "shell/assets.hpp"

#include <brotli/decode.h>

#include <memory>

#include "http/text.hpp"

namespace pelorin::shell {
namespace {

constexpr std::size_t kBlock = 4096;
// "/" in front and the non-empty segments joined with "/".
std::string key_of(std::string_view candidate) {
  std::string key;
  std::size_t start = 0;
  while (start <= candidate.size()) {
    std::size_t end = candidate.find('/', start);
    if (end == std::string_view::npos) end = candidate.size();
    const auto segment = candidate.substr(start, end - start);
    if (!segment.empty() && segment != ".") {
      key += '/';
      key += segment;
    }
    start = end + 1;
  }
  return key;
}

}  // namespace

std::optional<std::string> AssetTable::lookup(std::string_view key) const {
  const AssetEntry* found = nullptr;
  for (const auto& entry : entries) {
    if (entry.key == key) {
      found = &entry;
      break;
    }
  }
  if (found == nullptr) return std::nullopt;

  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!state) return std::nullopt;
  std::string out;
  out.reserve(found->stored.size());
  std::size_t available_in = found->stored.size();
  const std::uint8_t* next_in = found->stored.data();
  unsigned char block[kBlock];
  for (;;) {
    std::size_t available_out = kBlock;
    std::uint8_t* next_out = block;
    const auto result =
        BrotliDecoderDecompressStream(state.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    out.append(reinterpret_cast<const char*>(block), kBlock - available_out);
    if (result == BROTLI_DECODER_RESULT_SUCCESS) return out;
    // Input used up before the stream ended, or a corrupt stream: no entry.
    if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) return std::nullopt;
  }
}

std::string percent_decode_lossy(std::string_view text) {
  return http::decode_utf8_lossy(http::percent_decode(text));
}

std::string_view mime_for_path(std::string_view path) {
  if (path.ends_with(".js")) return "text/javascript";
  if (path.ends_with(".css")) return "text/css";
  if (path.ends_with(".svg")) return "image/svg+xml";
  return "text/html";
}

namespace {

// The type of an entry served as itself: besides the page's kinds, the pictures, fonts and data
// that a build may add.
std::string_view mime_for_file(std::string_view key) {
  if (key.ends_with(".png")) return "image/png";
  if (key.ends_with(".woff2")) return "font/woff2";
  if (key.ends_with(".json")) return "application/json";
  return mime_for_path(key);
}

}  // namespace

std::optional<ServedAsset> serve_asset(const AssetTable& table, std::string_view path) {
  if (path.ends_with('/')) path.remove_suffix(1);
  const std::string decoded = percent_decode_lossy(path);
  std::string_view candidate = decoded;
  if (candidate.empty()) {
    candidate = "index.html";
  } else if (candidate.starts_with('/')) {
    candidate.remove_prefix(1);
  }
  const std::string keys[] = {key_of(candidate), key_of(std::string(candidate) + ".html"),
                              key_of(std::string(candidate) + "/index.html"), "/index.html"};
  for (const auto& key : keys) {
    if (auto bytes = table.lookup(key)) {
      // The requested file itself is typed by its kind; a fallback is typed by the requested path,
      // so a route that merely ends in ".png" or ".json" still gets its page as a document.
      return ServedAsset{std::move(*bytes), &key == &keys[0] ? mime_for_file(key) : mime_for_path(decoded)};
    }
  }
  return std::nullopt;
}

}  // namespace pelorin::shell
