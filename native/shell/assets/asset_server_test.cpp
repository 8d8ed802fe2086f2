/*
 * Tests the asset server's serving rules against a small table of Brotli-compressed files built in
 * the test itself. TestAssets compresses each plain text into a list-held buffer and records it in
 * an EmbeddedAssetTable with its plain size. A shared read-only instance backs the parameterised
 * path cases, which check the resolved key, the served MIME type and the decompressed size. Tests
 * that change the table build their own instance.
 */
#include "shell/assets/asset_server.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <list>

namespace shell {
namespace {

const std::string kEntryPage =
    "<!doctype html>\n<html lang=\"en\" class=\"dark\"><head><meta charset=\"UTF-8\" /></head>"
    "<body><div id=\"root\"></div></body></html>\n";
// 76629 spaces plus the 15 characters of the rule make exactly 76644 bytes, the size
// DecompressesToTheStoredBytes checks.
const std::string kStylesheet = std::string(76644 - 15, ' ') + "body{color:red}";

// A table like the generated one, compressed here; the compressed bytes live as long as it does.
class TestAssets {
 public:
  TestAssets() {
    add("/index.html", kEntryPage);
    add("/assets/index-AbCd1234.css", kStylesheet);
    add("/assets/index-AbCd1234.js", "export const x = 1;\n");
    add("/favicon.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    // This file begins with "<?xml", which sniffing would call text/xml, but the ".svg" check runs
    // first, so it is served as image/svg+xml.
    add("/logo.svg", "<?xml version=\"1.0\"?><svg/>");
    add("/about.html", "<html><body>about</body></html>");
    add("/guide/index.html", "<!DOCTYPE HTML><p>guide</p>");
    add("/caf\xC3\xA9.html", "<html>cafe</html>");
    // These keys are what malformed escapes decode to. For example, %ED%A0%80 gives three U+FFFD
    // because ED forbids a second byte above 9F, which leaves ED, A0 and 80 each invalid on its
    // own.
    add("/bad-\xEF\xBF\xBD.html", "<html>one</html>");
    add("/bad-\xEF\xBF\xBD\xEF\xBF\xBD.html", "<html>two</html>");
    add("/bad-\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.html", "<html>three</html>");
    add("/icon.png", std::string("\x89PNG\r\n\x1A\n", 8) + "rest");
    // It has no signature and no listed extension, so it is served as text/html.
    add("/notes.txt", "plain words");
    add("/data.json", "{\"a\":1}");
  }
  void add(const std::string& key, const std::string& plain) {
    // The buffer is sized to the encoder's worst case and then shrunk to the real size. Placing it
    // in the list keeps its address fixed as later files are added.
    std::vector<std::uint8_t>& out = storage_.emplace_back(BrotliEncoderMaxCompressedSize(plain.size()) + 64);
    std::size_t size = out.size();
    EXPECT_TRUE(BrotliEncoderCompress(1, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, plain.size(),
                                      reinterpret_cast<const std::uint8_t*>(plain.data()), &size, out.data()));
    out.resize(size);
    table_.files[key] = context::EmbeddedFile{out, plain.size()};
  }
  context::EmbeddedAssetTable& table() { return table_; }
  const context::EmbeddedAssetTable& table() const { return table_; }

 private:
  std::list<std::vector<std::uint8_t>> storage_;  // stable addresses
  context::EmbeddedAssetTable table_;
};

struct ServeCase {
  const char* request;
  const char* key;
  const char* mimeType;
};

// Built once: the serving rules only read the table.
const TestAssets& sharedAssets() {
  // A function-local static is built on first use only, so every parameterised case reads the same
  // table.
  static const TestAssets assets;
  return assets;
}

class ServingRulesTest : public testing::TestWithParam<ServeCase> {};

TEST_P(ServingRulesTest, ServesTheRightFileAsTheRightType) {
  const ServeCase& c = GetParam();
  const TestAssets& assets = sharedAssets();
  // The expected key is text, so this also fails when nullopt is returned.
  EXPECT_EQ(resolveAssetKey(assets.table(), c.request), c.key) << c.request;
  auto served = lookupAsset(assets.table(), c.request);
  ASSERT_TRUE(served.has_value()) << c.request;
  EXPECT_EQ(served->mimeType, c.mimeType) << c.request;
  // Comparing against the expected key's plainSize shows the bytes came from that file. For
  // example, "/invoices/abc" must yield the entry page's size.
  EXPECT_EQ(served->bytes.size(), assets.table().files.at(c.key).plainSize);
}

// Worked examples: "//" loses its trailing slash and then its leading one, leaving "", which
// becomes "index.html". "/%" keeps its "%", names no file and falls back. "/assets%2F…" decodes
// %2F to "/" before the lookup.
INSTANTIATE_TEST_SUITE_P(
    Paths, ServingRulesTest,
    testing::Values(
        // The entry page, however it is asked for.
        ServeCase{"/", "/index.html", "text/html"}, ServeCase{"", "/index.html", "text/html"},
        ServeCase{"//", "/index.html", "text/html"}, ServeCase{"/index.html", "/index.html", "text/html"},
        ServeCase{"/index.html/", "/index.html", "text/html"}, ServeCase{"/index", "/index.html", "text/html"},
        ServeCase{"/%69ndex.html", "/index.html", "text/html"}, ServeCase{"/?q=1", "/index.html", "text/html"},
        // Routes of the interface, and names of no file, fall back to the entry page as HTML.
        ServeCase{"/invoices/abc", "/index.html", "text/html"},
        ServeCase{"/invoices/abc/preview?x=1#top", "/index.html", "text/html"},
        ServeCase{"/missing.css", "/index.html", "text/html"}, ServeCase{"/%", "/index.html", "text/html"},
        ServeCase{"/%zz", "/index.html", "text/html"},
        // The built files.
        ServeCase{"/assets/index-AbCd1234.css", "/assets/index-AbCd1234.css", "text/css"},
        ServeCase{"/assets/index-AbCd1234.css?v=2#x", "/assets/index-AbCd1234.css", "text/css"},
        ServeCase{"/assets%2Findex-AbCd1234.css", "/assets/index-AbCd1234.css", "text/css"},
        ServeCase{"/assets/index-AbCd1234.js", "/assets/index-AbCd1234.js", "text/javascript"},
        ServeCase{"/favicon.svg", "/favicon.svg", "image/svg+xml"},
        ServeCase{"/logo.svg", "/logo.svg", "image/svg+xml"},
        // ".html" and "/index.html" fallbacks, with and without a trailing slash.
        ServeCase{"/about", "/about.html", "text/html"}, ServeCase{"/about/", "/about.html", "text/html"},
        ServeCase{"/guide", "/guide/index.html", "text/html"}, ServeCase{"/guide/", "/guide/index.html", "text/html"},
        // Decoding into UTF-8 text; each maximal invalid sequence becomes one U+FFFD.
        ServeCase{"/caf%C3%A9", "/caf\xC3\xA9.html", "text/html"},
        ServeCase{"/bad-%FF", "/bad-\xEF\xBF\xBD.html", "text/html"},
        ServeCase{"/bad-%C3", "/bad-\xEF\xBF\xBD.html", "text/html"},
        ServeCase{"/bad-%F0%9F%98", "/bad-\xEF\xBF\xBD.html", "text/html"},
        ServeCase{"/bad-%ED%A0%80", "/bad-\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.html", "text/html"},
        ServeCase{"/bad-%C0%AF", "/bad-\xEF\xBF\xBD\xEF\xBF\xBD.html", "text/html"},
        // Content first, then the extension, then HTML.
        ServeCase{"/icon.png", "/icon.png", "image/png"}, ServeCase{"/data.json", "/data.json", "application/json"},
        ServeCase{"/notes.txt", "/notes.txt", "text/html"}));

// Fetching the entry page through a route checks that the fallback serves its full text.
TEST(AssetServerTest, DecompressesToTheStoredBytes) {
  const TestAssets& assets = sharedAssets();
  auto page = lookupAsset(assets.table(), "/invoices/abc");
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(std::string(page->bytes.begin(), page->bytes.end()), kEntryPage);
  auto css = lookupAsset(assets.table(), "/assets/index-AbCd1234.css");
  ASSERT_TRUE(css.has_value());
  EXPECT_EQ(css->bytes.size(), 76644u);
  EXPECT_EQ(std::string(css->bytes.begin(), css->bytes.end()), kStylesheet);
}

// Every fallback ends at "/index.html", so once it is erased only direct hits remain.
TEST(AssetServerTest, WithoutTheEntryPageOnlyExistingFilesResolve) {
  TestAssets assets;
  assets.table().files.erase("/index.html");
  EXPECT_FALSE(lookupAsset(assets.table(), "/").has_value());
  EXPECT_FALSE(lookupAsset(assets.table(), "/invoices/abc").has_value());
  EXPECT_TRUE(lookupAsset(assets.table(), "/favicon.svg").has_value());
}

TEST(AssetServerTest, RefusesAFileThatDoesNotDecompressToItsSize) {
  TestAssets assets;
  // The stream now decodes to one byte fewer than recorded, and that size mismatch gives nullopt.
  assets.table().files.at("/index.html").plainSize += 1;
  EXPECT_FALSE(lookupAsset(assets.table(), "/").has_value());
  const std::uint8_t garbage[] = {0xFF, 0xFF, 0xFF, 0xFF};
  // These bytes are not a valid Brotli stream; 10 is only the recorded plain size.
  assets.table().files.at("/logo.svg") = context::EmbeddedFile{garbage, 10};
  EXPECT_FALSE(lookupAsset(assets.table(), "/logo.svg").has_value());
}

}  // namespace
}  // namespace shell
