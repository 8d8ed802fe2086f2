#include "shell/assets/asset_server.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "text/percent_escape.h"

namespace shell {
namespace {

// Lenient: a "%" that starts no valid escape stays as it is.
std::string percentDecodeBytes(std::string_view encoded) {
  std::string bytes;
  bytes.reserve(encoded.size());
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (auto byte = text::percentEscapeAt(encoded, i)) {
      bytes += static_cast<char>(*byte);
      i += 2;
    } else {
      bytes += encoded[i];
    }
  }
  return bytes;
}

// The length a lead byte announces, or 0 when it can start no sequence.
std::size_t announcedLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Length of the well-formed UTF-8 sequence at `i`, or of its maximal invalid prefix (at least 1)
// with `valid` cleared; that prefix becomes one U+FFFD, as the Unicode standard recommends.
std::size_t utf8Sequence(std::string_view s, std::size_t i, bool& valid) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char lead = byte(i);
  std::size_t length = announcedLength(lead);
  valid = length != 0;
  if (!valid) return 1;
  // The second byte's range depends on the lead (no overlongs, surrogates or > U+10FFFF).
  unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  for (std::size_t k = 1; k < length; ++k) {
    bool inRange = i + k < s.size() && byte(i + k) >= (k == 1 ? low : 0x80) && byte(i + k) <= (k == 1 ? high : 0xBF);
    if (!inRange) {
      valid = false;
      return k;
    }
  }
  return length;
}

std::string decodeUtf8Lossy(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    bool valid = false;
    std::size_t length = utf8Sequence(bytes, i, valid);
    text += valid ? bytes.substr(i, length) : std::string_view("\xEF\xBF\xBD");
    i += length;
  }
  return text;
}

// Steps 1-5: the requested path as a key without its leading "/".
std::string normalisedPath(std::string_view requestPath) {
  std::string_view path = requestPath.substr(0, requestPath.find_first_of("?#"));
  if (path.ends_with('/')) path.remove_suffix(1);
  std::string text = decodeUtf8Lossy(percentDecodeBytes(path));
  if (text.starts_with('/')) text.erase(0, 1);
  return text.empty() ? "index.html" : text;
}

bool startsWith(const std::vector<std::uint8_t>& bytes, std::string_view prefix, std::size_t at = 0) {
  return bytes.size() >= at + prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), bytes.begin() + at,
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// An HTML document announces itself in its first tag, after optional whitespace and a BOM.
bool looksLikeHtml(const std::vector<std::uint8_t>& bytes) {
  std::size_t i = startsWith(bytes, "\xEF\xBB\xBF") ? 3 : 0;
  while (i < bytes.size() && std::isspace(bytes[i])) ++i;
  std::string head;
  for (std::size_t k = i; k < bytes.size() && head.size() < 14; ++k) head += static_cast<char>(std::tolower(bytes[k]));
  return head.starts_with("<!doctype html") || head.starts_with("<html") || head.starts_with("<head") ||
         head.starts_with("<body");
}

struct Signature {
  std::string_view magic;
  std::size_t offset;
  std::string_view mimeType;
};

// Formats whose leading bytes say what they are.
constexpr std::array<Signature, 12> kSignatures{{
    {"\x89PNG\r\n\x1A\n", 0, "image/png"},
    {"\xFF\xD8\xFF", 0, "image/jpeg"},
    {"GIF8", 0, "image/gif"},
    {"WEBP", 8, "image/webp"},
    {std::string_view("\x00\x00\x01\x00", 4), 0, "image/vnd.microsoft.icon"},
    {"%PDF-", 0, "application/pdf"},
    {"wOFF", 0, "font/woff"},
    {"wOF2", 0, "font/woff2"},
    {std::string_view("\x00\x01\x00\x00", 4), 0, "font/ttf"},
    {"OTTO", 0, "font/otf"},
    {std::string_view("\0asm", 4), 0, "application/wasm"},
    {"<?xml", 0, "text/xml"},
}};

std::optional<std::string_view> sniffMimeType(const std::vector<std::uint8_t>& bytes) {
  for (const Signature& signature : kSignatures)
    if (startsWith(bytes, signature.magic, signature.offset)) return signature.mimeType;
  if (looksLikeHtml(bytes)) return "text/html";
  return std::nullopt;
}

std::string_view mimeTypeOfExtension(std::string_view path) {
  struct Entry {
    std::string_view extension;
    std::string_view mimeType;
  };
  static constexpr std::array<Entry, 6> kTypes{{{".html", "text/html"},
                                                {".htm", "text/html"},
                                                {".css", "text/css"},
                                                {".js", "text/javascript"},
                                                {".mjs", "text/javascript"},
                                                {".json", "application/json"}}};
  for (const Entry& entry : kTypes)
    if (path.ends_with(entry.extension)) return entry.mimeType;
  return "text/html";
}

std::string mimeType(std::string_view path, const std::vector<std::uint8_t>& bytes) {
  if (path.ends_with(".svg")) return "image/svg+xml";
  if (auto sniffed = sniffMimeType(bytes)) return std::string(*sniffed);
  return std::string(mimeTypeOfExtension(path));
}

std::optional<std::vector<std::uint8_t>> decompress(const context::EmbeddedFile& file) {
  std::vector<std::uint8_t> plain(file.plainSize);
  std::size_t size = plain.size();
  auto status = BrotliDecoderDecompress(file.brotli.size(), file.brotli.data(), &size, plain.data());
  if (status != BROTLI_DECODER_RESULT_SUCCESS || size != file.plainSize) return std::nullopt;
  return plain;
}

// Step 6: the file itself, then "<path>.html", "<path>/index.html", and the entry page.
std::optional<std::string> keyFor(const context::EmbeddedAssetTable& table, const std::string& path) {
  for (std::string key : {"/" + path, "/" + path + ".html", "/" + path + "/index.html", std::string("/index.html")})
    if (table.files.contains(key)) return key;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> resolveAssetKey(const context::EmbeddedAssetTable& table, std::string_view requestPath) {
  return keyFor(table, normalisedPath(requestPath));
}

std::optional<ServedAsset> lookupAsset(const context::EmbeddedAssetTable& table, std::string_view requestPath) {
  std::string path = normalisedPath(requestPath);
  auto key = keyFor(table, path);
  if (!key) return std::nullopt;
  auto bytes = decompress(table.files.find(*key)->second);
  if (!bytes) return std::nullopt;
  // The type follows the requested path, not the key it fell back to: a route gets the entry
  // page, which its leading bytes mark as HTML.
  std::string type = mimeType(path, *bytes);
  return ServedAsset{std::move(*bytes), std::move(type)};
}

}  // namespace shell
