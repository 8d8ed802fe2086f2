#include "schema/database_url.h"

namespace sql {

Result<std::string> databaseFileName(std::string_view url) {
  constexpr std::string_view kScheme = "sqlite:";
  const bool plainName = url.substr(0, kScheme.size()) == kScheme && url.size() > kScheme.size();
  const std::string_view name = plainName ? url.substr(kScheme.size()) : std::string_view();
  // A NUL would cut the path short where SQLite reads it as a C string.
  if (!plainName || name.find('/') != std::string_view::npos ||
      name.find("..") != std::string_view::npos || name.find('\0') != std::string_view::npos) {
    return Result<std::string>::Error("invalid connection url: " + std::string(url));
  }
  return Result<std::string>::Ok(std::string(name));
}

}  // namespace sql
