// The asset path rules over a small table: every request is answered (the page document is the
// fallback), with one of the known types, and decoding a path always gives valid UTF-8.
#include <brotli/encode.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/unicode.hpp"
#include "shell/assets.hpp"

namespace {

using pelorin::shell::AssetEntry;
using pelorin::shell::AssetTable;

[[noreturn]] void broken(const char* what, std::string_view detail) {
  std::fprintf(stderr, "assets: %s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

struct Table {
  std::vector<std::vector<unsigned char>> streams;
  std::vector<AssetEntry> entries;
  AssetTable table;
};

// Each entry's content is its own key, so that an answer shows which entry served it.
const Table& table() {
  static const Table built = [] {
    constexpr std::array<std::string_view, 8> keys = {
        "/index.html",         "/assets/index-4f2a.js", "/assets/index-9c1b.css", "/favicon.svg",
        "/icons/32x32.png",    "/data/queues.json",     "/fonts/inter.woff2",     "/docs/index.html"};
    Table t;
    for (const auto key : keys) {
      std::vector<unsigned char> stream(BrotliEncoderMaxCompressedSize(key.size()));
      std::size_t stream_size = stream.size();
      if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, key.size(),
                                 reinterpret_cast<const std::uint8_t*>(key.data()), &stream_size, stream.data()))
        broken("cannot compress", key);
      stream.resize(stream_size);
      t.streams.push_back(std::move(stream));
    }
    for (std::size_t i = 0; i < keys.size(); ++i) t.entries.push_back(AssetEntry{keys[i], t.streams[i], keys[i].size()});
    t.table.entries = t.entries;
    return t;
  }();
  return built;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  if (!pelorin::unicode::decode_utf8(pelorin::shell::percent_decode_lossy(path))) broken("decoded path is not UTF-8", path);

  const auto served = pelorin::shell::serve_asset(table().table, path);
  if (!served) broken("no answer although the page document exists", path);
  // A file that is no page can only be served as itself, typed by its own ending; everything else
  // is a page document, typed by the requested path.
  const std::pair<std::string_view, std::string_view> files[] = {
      {"/assets/index-4f2a.js", "text/javascript"}, {"/assets/index-9c1b.css", "text/css"},
      {"/favicon.svg", "image/svg+xml"},            {"/icons/32x32.png", "image/png"},
      {"/data/queues.json", "application/json"},    {"/fonts/inter.woff2", "font/woff2"}};
  std::string_view expected;
  for (const auto& [key, type] : files) {
    if (served->bytes == key) expected = type;
  }
  if (expected.empty()) {
    if (!served->bytes.ends_with("index.html")) broken("served something not in the table", served->bytes);
    const auto mime = served->mime;
    if (mime != "text/html" && mime != "text/javascript" && mime != "text/css" && mime != "image/svg+xml")
      broken("page document with an unknown type", mime);
  } else if (served->mime != expected) {
    broken("file served with another type", path);
  }
  return 0;
}
