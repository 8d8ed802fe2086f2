#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "context/glob_pattern.h"
#include "context/permission_table.h"
#include "context/result.h"

namespace shell {

// The link opener's address check, compiled from the "opener" global scope (maps with "url").
// Immutable; any thread.
class UrlScope {
 public:
  // Fails if a "url" value is not text or does not compile as a glob.
  static context::Result<UrlScope> create(const context::CommandSetScope& opener);

  // Answers the address to hand to the system (scheme lower-cased, otherwise as given) when it
  // matches an allow entry and no deny entry; else "Not allowed to open url <url>". Addresses
  // without a valid scheme, or with spaces or control characters, are refused.
  context::Result<std::string> admit(std::string_view url) const;

 private:
  std::vector<context::GlobPattern> allow_;
  std::vector<context::GlobPattern> deny_;
};

}  // namespace shell
