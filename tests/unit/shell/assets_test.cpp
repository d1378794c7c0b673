/*
 * Tests the asset table and serve_asset. Table lookup decompresses a Brotli stream stored under an
 * exact key, while serve_asset maps a request path to a file and a MIME type. AssetFixture
 * compresses a small site in SetUp, keeps the keys, streams and sizes in its own members and
 * builds the table's entries from them. The path cases show percent-decoding, collapsed repeated
 * slashes, a dropped trailing slash, tries of .html and /index.html, and a fallback to /index.html
 * for unknown paths while the MIME type follows the requested extension.
 */
#include "shell/assets.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pelorin::shell {
namespace {

// Allocates Brotli's worst-case bound plus slack and lets BrotliEncoderCompress overwrite size
// with the bytes actually written. The buffer is then trimmed to that size, and a failed
// compression is recorded as a test failure.
std::vector<unsigned char> compress(const std::string& plain) {
  std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(plain.size()) + 16);
  std::size_t size = out.size();
  EXPECT_TRUE(BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, plain.size(),
                                    reinterpret_cast<const uint8_t*>(plain.data()), &size, out.data()));
  out.resize(size);
  return out;
}

// A small build output: the page, its two files, a logo, and pages that exercise the fallbacks.
class AssetFixture : public ::testing::Test {
 protected:
  // The three vectors are filled in step, so index i of each describes the same file.
  void add(std::string key, std::string plain) {
    keys_.push_back(std::move(key));
    streams_.push_back(compress(plain));
    sizes_.push_back(plain.size());
  }
  void SetUp() override {
    add("/index.html", "<!doctype html><title>page</title>");
    add("/assets/index-Ab12.js", "console.log('bundle')");
    add("/assets/index-Cd34.css", "body{color:red}");
    add("/logo.svg", "<svg/>");
    add("/about.html", "about page");
    add("/docs/index.html", "docs page");
    add("/caf\xC3\xA9.js", "accented");
    // 50003 bytes of plain text, sized for the lookup test that decompresses across blocks.
    add("/big.txt", std::string(50000, 'x') + "end");
    for (std::size_t i = 0; i < keys_.size(); ++i) entries_.push_back({keys_[i], streams_[i], sizes_[i]});
    table_.entries = entries_;
  }

  std::vector<std::string> keys_;
  std::vector<std::vector<unsigned char>> streams_;
  std::vector<std::size_t> sizes_;
  std::vector<AssetEntry> entries_;
  AssetTable table_;
};

TEST_F(AssetFixture, ServesByPathRulesAndMimeRule) {
  struct Case {
    const char* path;
    const char* body;
    const char* mime;
  };
  const std::string index = "<!doctype html><title>page</title>";
  const Case cases[] = {
      {"/", index.c_str(), "text/html"},
      {"", index.c_str(), "text/html"},
      {"/index.html", index.c_str(), "text/html"},
      {"/index.html/", index.c_str(), "text/html"},
      {"/setup", index.c_str(), "text/html"},
      {"/p/Faker/KR1", index.c_str(), "text/html"},
      {"/p/Le%20Joueur/EUW", index.c_str(), "text/html"},
      {"/assets/index-Ab12.js", "console.log('bundle')", "text/javascript"},
      {"/assets/index-Cd34.css", "body{color:red}", "text/css"},
      {"/logo.svg", "<svg/>", "image/svg+xml"},
      {"//assets//index-Ab12.js", "console.log('bundle')", "text/javascript"},
      {"/about", "about page", "text/html"},
      {"/docs", "docs page", "text/html"},
      {"/docs/", "docs page", "text/html"},
      {"/caf%C3%A9.js", "accented", "text/javascript"},
      // Letter case matters: no key is found and the page document answers.
      {"/Assets/Index-Ab12.js", index.c_str(), "text/javascript"},
      {"/INDEX.HTML", index.c_str(), "text/html"},
      // A stray byte decodes to U+FFFD and matches nothing.
      {"/caf%E9.js", index.c_str(), "text/javascript"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Every path gets an answer, because an unmatched path falls back to the page document.
    const auto served = serve_asset(table_, c.path);
    ASSERT_TRUE(served.has_value());
    EXPECT_EQ(served->bytes, c.body);
    EXPECT_EQ(served->mime, c.mime);
  }
}

TEST_F(AssetFixture, LookupIsExactAndDecompressesAcrossBlocks) {
  // lookup does no path handling: no leading slash is added, no extension is guessed and letter
  // case is not folded.
  EXPECT_EQ(table_.lookup("/big.txt"), std::string(50000, 'x') + "end");
  EXPECT_FALSE(table_.lookup("big.txt").has_value());
  EXPECT_FALSE(table_.lookup("/index.htm").has_value());
  EXPECT_FALSE(table_.lookup("/INDEX.html").has_value());
}

// A stream cut in half, or bytes that are not a Brotli stream, make lookup return no value rather
// than partial output.
TEST_F(AssetFixture, BrokenStreamCountsAsNoEntry) {
  auto truncated = streams_[0];
  truncated.resize(truncated.size() / 2);
  const std::vector<unsigned char> garbage = {0xff, 0xff, 0xff, 0xff, 0x00, 0x13};
  const AssetEntry broken[] = {{"/index.html", truncated, 1}, {"/x.js", garbage, 1}};
  AssetTable table{broken, {}, {}};
  EXPECT_FALSE(table.lookup("/index.html").has_value());
  EXPECT_FALSE(table.lookup("/x.js").has_value());
  // Without a page document to fall back to, the request fails.
  EXPECT_FALSE(serve_asset(table, "/x.js").has_value());
  // Even "/" fails, since the page document it maps to cannot be decoded.
  EXPECT_FALSE(serve_asset(table, "/").has_value());
}

// Valid %XX escapes become bytes, malformed ones stay as written, and raw UTF-8 passes through. In
// these cases each byte of an invalid sequence is replaced by U+FFFD, written EF BF BD. A lone
// lead byte gives one replacement, the overlong pair two and the encoded surrogate three.
TEST(PercentDecode, DecodesAndReplacesInvalidUtf8) {
  const std::pair<const char*, const char*> cases[] = {
      {"%41%2f", "A/"},
      {"a%20b", "a b"},
      {"%zz%4", "%zz%4"},  // not an escape: kept as written
      {"%", "%"},
      {"%C3%A9", "\xC3\xA9"},
      {"\xC3\xA9", "\xC3\xA9"},
      {"%FF", "\xEF\xBF\xBD"},
      {"%C3", "\xEF\xBF\xBD"},
      {"%C3x", "\xEF\xBF\xBDx"},
      {"%C0%AF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong "/"
      {"%ED%A0%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"%F0%9F%98%80", "\xF0\x9F\x98\x80"},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(percent_decode_lossy(in), out);
  }
}

// Hashes with SHA-256 through EVP_Digest and Base64-encodes the 32-byte digest with
// EVP_EncodeBlock. That writes 44 characters plus a terminator, which fit in the 64-byte buffer.
std::string sha256_base64(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr), 1);
  unsigned char text[64];
  const int written = EVP_EncodeBlock(text, digest, static_cast<int>(length));
  return std::string(reinterpret_cast<char*>(text), static_cast<std::size_t>(written));
}

// The table built from the real front end: the page names files that the table holds, each comes
// back at its recorded size with its type, and there is one script hash per script file (the page's
// entry script and the chunks that pages load on first visit), the entry script's among them.
TEST(EmbeddedAssets, PageDocumentRefersToEmbeddedFilesAndHashMatchesBundle) {
  const auto& table = embedded_assets();
  const auto page = table.lookup("/index.html");
  ASSERT_TRUE(page.has_value());
  for (const auto& entry : table.entries) {
    SCOPED_TRACE(std::string(entry.key));
    const auto plain = table.lookup(entry.key);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->size(), entry.plain_size);
  }

  std::vector<std::string> scripts;
  int references = 0;
  // Every src="/assets/…" and href="/assets/…" of the page document.
  for (std::size_t at = page->find("=\"/assets/"); at != std::string::npos; at = page->find("=\"/assets/", at + 1)) {
    // start skips the = and the opening quote; the path runs up to the next quote.
    const std::size_t start = at + 2;
    const std::string path = page->substr(start, page->find('"', start) - start);
    SCOPED_TRACE(path);
    ++references;
    const auto served = serve_asset(table, path);
    ASSERT_TRUE(served.has_value());
    // serve_asset answers unknown paths with the page itself, so an equal body means the
    // referenced file is not in the table.
    EXPECT_NE(served->bytes, *page) << "fell back to the page document";
    if (path.ends_with(".js")) {
      EXPECT_EQ(served->mime, "text/javascript");
      scripts.push_back(served->bytes);
    } else {
      EXPECT_EQ(served->mime, "text/css");
    }
  }
  // Two references: the single script counted below and one stylesheet.
  EXPECT_EQ(references, 2);
  ASSERT_EQ(scripts.size(), 1u);
  const auto script_files = std::count_if(table.entries.begin(), table.entries.end(),
                                          [](const auto& entry) { return std::string_view(entry.key).ends_with(".js"); });
  // One hash per .js entry in the table, not just per script the page names.
  ASSERT_EQ(table.script_hashes.size(), static_cast<std::size_t>(script_files));
  // Each hash is 'sha256-' (8 characters) plus 44 Base64 characters for a 32-byte digest plus a
  // closing quote, 53 in all.
  for (const auto& hash : table.script_hashes) EXPECT_EQ(hash.size(), 53u);
  EXPECT_NE(std::find(table.script_hashes.begin(), table.script_hashes.end(), "'sha256-" + sha256_base64(scripts[0]) + "'"),
            table.script_hashes.end());
  EXPECT_TRUE(table.page_script_hashes.empty());
}

}  // namespace
}  // namespace pelorin::shell
