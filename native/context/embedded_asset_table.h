#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace context {

// One served file, stored Brotli-compressed. The bytes are not owned: in the program they are
// static data compiled into the executable; a test that builds a table keeps them alive itself.
struct EmbeddedFile {
  std::span<const std::uint8_t> brotli;
  std::size_t plainSize = 0;  // size after decompression, so serving allocates once
};

enum class CspHashKind { Script, Style };

// A content-security-policy hash source, e.g. 'sha256-<base64>' (quotes included).
struct CspHashSource {
  CspHashKind kind = CspHashKind::Script;
  std::string text;
};

// The interface's files as compiled into the program. Read-only after construction, so any
// thread may read it without locking.
struct EmbeddedAssetTable {
  std::map<std::string, EmbeddedFile, std::less<>> files;  // key: URL path beginning with "/"
  std::vector<CspHashSource> globalHashes;
  std::map<std::string, std::vector<CspHashSource>, std::less<>> perPageHashes;
};

}  // namespace context
