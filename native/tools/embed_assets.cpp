// Build step: compresses every file of the interface build (dist/) into a generated C++ source
// that defines brellin_lib::embeddedAssetTable().
//
//   quorvex_embed_assets_tool <dist_dir> <output.cpp>

#include <brotli/encode.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct Asset {
  Bytes plain;
  Bytes compressed;
};

Bytes readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes compress(const Bytes& plain) {
  Bytes out(BrotliEncoderMaxCompressedSize(plain.size()) + 1024);
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, plain.size(), plain.data(),
                             &size, out.data()))
    throw std::runtime_error("Brotli compression failed");
  out.resize(size);
  return out;
}

// The content-security-policy source form: 'sha256-<base64>', 53 characters.
std::string sha256Source(const Bytes& plain) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(plain.data(), plain.size(), digest);
  unsigned char base64[4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1];
  EVP_EncodeBlock(base64, digest, SHA256_DIGEST_LENGTH);
  return "'sha256-" + std::string(reinterpret_cast<char*>(base64)) + "'";
}

// Keys are URL paths: "/" followed by the path below dist/, with "/" separators.
std::map<std::string, Asset> readAssets(const fs::path& dist) {
  std::map<std::string, Asset> assets;
  for (const auto& entry : fs::recursive_directory_iterator(dist)) {
    if (!entry.is_regular_file()) continue;
    std::string key = "/" + fs::relative(entry.path(), dist).generic_string();
    Bytes plain = readFile(entry.path());
    Bytes compressed = compress(plain);
    assets.emplace(key, Asset{std::move(plain), std::move(compressed)});
  }
  return assets;
}

// A C++ literal of any bytes: printable ASCII as it is, the rest as three-digit octal escapes
// (which, unlike hex escapes, never swallow the character after them).
std::string cppString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      out += static_cast<char>(c);
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      out += escape;
    }
  }
  return out + "\"";
}

void writeArray(std::ostream& out, const std::string& name, const Bytes& bytes) {
  out << "alignas(16) const std::uint8_t " << name << "[] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 24 == 0) out << "\n ";
    out << ' ' << static_cast<unsigned>(bytes[i]) << ',';
  }
  out << "\n};\n";
}

// One script hash per module script under /assets/; the Vite build emits exactly one.
std::vector<std::string> scriptHashes(const std::map<std::string, Asset>& assets) {
  std::vector<std::string> hashes;
  for (const auto& [key, asset] : assets)
    if (key.starts_with("/assets/") && key.ends_with(".js")) hashes.push_back(sha256Source(asset.plain));
  return hashes;
}

std::string generate(const std::map<std::string, Asset>& assets) {
  std::ostringstream out;
  out << "// Generated from the interface build by quorvex_embed_assets_tool. Do not edit.\n"
         "#include <cstdint>\n\n#include \"embedded_assets.h\"\n\nnamespace {\n\n";
  std::size_t index = 0;
  for (const auto& [key, asset] : assets) writeArray(out, "kAsset" + std::to_string(index++), asset.compressed);
  out << "\n}  // namespace\n\nnamespace brellin_lib {\n\ncontext::EmbeddedAssetTable embeddedAssetTable() {\n"
         "  context::EmbeddedAssetTable table;\n";
  index = 0;
  for (const auto& [key, asset] : assets)
    out << "  table.files.emplace(" << cppString(key) << ", context::EmbeddedFile{kAsset" << index++ << ", "
        << asset.plain.size() << "});\n";
  for (const std::string& hash : scriptHashes(assets))
    out << "  table.globalHashes.push_back({context::CspHashKind::Script, " << cppString(hash) << "});\n";
  out << "  return table;\n}\n\n}  // namespace brellin_lib\n";
  return out.str();
}

// Writes through a temporary file, so an interrupted build never leaves half a source behind.
void writeOutput(const fs::path& output, const std::string& text) {
  if (output.has_parent_path()) fs::create_directories(output.parent_path());
  fs::path temporary = output;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
  }
  fs::rename(temporary, output);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " <dist_dir> <output.cpp>\n";
    return 2;
  }
  fs::path dist = argv[1];
  if (!fs::is_regular_file(dist / "index.html")) {
    std::cerr << "embed_assets: no interface build at " << (dist / "index.html").string()
              << "; run `npm run build` first\n";
    return 1;
  }
  try {
    auto assets = readAssets(dist);
    if (scriptHashes(assets).empty()) std::cerr << "embed_assets: warning: no script under /assets/\n";
    writeOutput(argv[2], generate(assets));
  } catch (const std::exception& error) {
    std::cerr << "embed_assets: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
