// Checks the generated table against the interface build it was made from.
#include "embedded_assets.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "shell/assets/asset_server.h"

namespace {

namespace fs = std::filesystem;

// Reads raw bytes, so content compares exactly as stored.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Formats a CSP hash source from a base64-encoded SHA-256 digest. The 32 digest bytes encode to 44
// characters, plus the NUL that EVP_EncodeBlock writes, hence the 45-byte buffer. Wrapped as
// 'sha256-…' the result is 53 characters, the length checked below.
std::string sha256Source(const std::string& text) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  unsigned char base64[45];
  EVP_EncodeBlock(base64, digest, SHA256_DIGEST_LENGTH);
  return "'sha256-" + std::string(reinterpret_cast<char*>(base64)) + "'";
}

TEST(EmbeddedAssetsTest, HoldsEveryBuiltFileAndServesItUnchanged) {
  const fs::path dist = QUORVEX_DIST_DIR;
  context::EmbeddedAssetTable table = brellin_lib::embeddedAssetTable();
  std::size_t count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dist)) {
    if (!entry.is_regular_file()) continue;
    ++count;
    // Table keys are "/" plus the path relative to dist with forward slashes, e.g. "/index.html".
    std::string key = "/" + fs::relative(entry.path(), dist).generic_string();
    ASSERT_TRUE(table.files.contains(key)) << key;
    std::string plain = readFile(entry.path());
    EXPECT_EQ(table.files.at(key).plainSize, plain.size()) << key;
    // Each stored file's compressed form must be smaller than its plain bytes.
    EXPECT_LT(table.files.at(key).brotli.size(), plain.size()) << key;
    auto served = shell::lookupAsset(table, key);
    ASSERT_TRUE(served.has_value()) << key;
    EXPECT_EQ(std::string(served->bytes.begin(), served->bytes.end()), plain) << key;
  }
  // Every file on disk was found, so equal counts mean the table holds no extra entries.
  EXPECT_EQ(table.files.size(), count);
  EXPECT_TRUE(table.perPageHashes.empty());
}

TEST(EmbeddedAssetsTest, TheEntryPageNamesItsHashedFilesAndTheScriptIsHashed) {
  context::EmbeddedAssetTable table = brellin_lib::embeddedAssetTable();
  std::string page = readFile(fs::path(QUORVEX_DIST_DIR) / "index.html");
  EXPECT_NE(page.find("class=\"dark\""), std::string::npos);
  std::smatch script;
  // Build output names are "index-" plus eight hash characters. The captured paths start with '/',
  // like table keys.
  ASSERT_TRUE(std::regex_search(page, script, std::regex("src=\"(/assets/index-[A-Za-z0-9_-]{8}\\.js)\"")));
  std::smatch style;
  ASSERT_TRUE(std::regex_search(page, style, std::regex("href=\"(/assets/index-[A-Za-z0-9_-]{8}\\.css)\"")));
  EXPECT_EQ(shell::lookupAsset(table, script[1].str())->mimeType, "text/javascript");
  EXPECT_EQ(shell::lookupAsset(table, style[1].str())->mimeType, "text/css");
  EXPECT_EQ(shell::lookupAsset(table, "/")->mimeType, "text/html");

  ASSERT_EQ(table.globalHashes.size(), 1u);
  EXPECT_EQ(table.globalHashes[0].kind, context::CspHashKind::Script);
  EXPECT_EQ(table.globalHashes[0].text.size(), 53u);
  // substr(1) drops the leading '/', because appending an absolute path to a std::filesystem path
  // would replace dist.
  EXPECT_EQ(table.globalHashes[0].text, sha256Source(readFile(fs::path(QUORVEX_DIST_DIR) / script[1].str().substr(1))));
}

}  // namespace
