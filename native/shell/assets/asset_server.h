#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "context/embedded_asset_table.h"

namespace shell {

struct ServedAsset {
  std::vector<std::uint8_t> bytes;  // decompressed
  std::string mimeType;
};

// Answers a request of the web view under the shell's scheme. `requestPath` is the URL's path,
// possibly still carrying "?query" or "#fragment" and percent-escapes. Every path that names no
// file is answered with the entry page "/index.html"; nullopt only when that page is missing
// (or a stored file does not decompress to its recorded size). Decompresses on every call and
// keeps no state: any thread, no locking.
std::optional<ServedAsset> lookupAsset(const context::EmbeddedAssetTable& table, std::string_view requestPath);

// The key lookupAsset serves for a path (e.g. "/invoices/abc" -> "/index.html"), or nullopt.
// Exposed for tests and diagnostics; same rules, no decompression.
std::optional<std::string> resolveAssetKey(const context::EmbeddedAssetTable& table, std::string_view requestPath);

}  // namespace shell
