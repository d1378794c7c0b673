#include "shell/assets.hpp"

#include <brotli/decode.h>

#include <memory>

namespace pelorin::shell {
namespace {

constexpr std::size_t kBlock = 4096;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is not valid.
std::size_t utf8_sequence(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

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
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      bytes += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = utf8_sequence(bytes, i);
    if (length == 0) {
      out += kReplacement;
      ++i;
    } else {
      out.append(bytes, i, length);
      i += length;
    }
  }
  return out;
}

std::string_view mime_for_path(std::string_view path) {
  if (path.ends_with(".js")) return "text/javascript";
  if (path.ends_with(".css")) return "text/css";
  if (path.ends_with(".svg")) return "image/svg+xml";
  // Beyond the page's own three kinds, so that a picture or font added to the build still works.
  if (path.ends_with(".png")) return "image/png";
  if (path.ends_with(".woff2")) return "font/woff2";
  if (path.ends_with(".json")) return "application/json";
  return "text/html";
}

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
    if (auto bytes = table.lookup(key)) return ServedAsset{std::move(*bytes), mime_for_path(decoded)};
  }
  return std::nullopt;
}

}  // namespace pelorin::shell
