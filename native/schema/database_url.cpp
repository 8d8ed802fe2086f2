#include "schema/database_url.h"

#include <array>

namespace sql {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// SQLite keeps these beside the database; opened as a database of its own, such a file would be
// damaged or replaced.
bool namesASideFile(std::string_view name) {
  constexpr std::array<std::string_view, 3> kSuffixes{"-wal", "-shm", "-journal"};
  for (std::string_view suffix : kSuffixes)
    if (name.ends_with(suffix)) return true;
  return false;
}

bool isPlainFileName(std::string_view name) {
  // A NUL would cut the path short where SQLite reads it as a C string; "#" and "?" read as URL
  // syntax to anyone who takes the text for an address.
  return !name.empty() && !isBlank(name.front()) && !isBlank(name.back()) &&
         name.find_first_of(std::string_view("/#?\0", 4)) == std::string_view::npos &&
         name.find("..") == std::string_view::npos && !namesASideFile(name);
}

}  // namespace

Result<std::string> databaseFileName(std::string_view url) {
  constexpr std::string_view kScheme = "sqlite:";
  const std::string_view name = url.starts_with(kScheme) ? url.substr(kScheme.size()) : std::string_view();
  if (!isPlainFileName(name)) return Result<std::string>::Error("invalid connection url: " + std::string(url));
  return Result<std::string>::Ok(std::string(name));
}

}  // namespace sql
