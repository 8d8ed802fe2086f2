/*
 * Finds the per-user configuration folder by the XDG rules: XDG_CONFIG_HOME when it is absolute,
 * otherwise HOME or the password entry's home with .config added, and then the identifier.
 * locateUserConfigDirectory only computes the path. userConfigDirectory also creates each missing
 * folder with mode 0700, checks that the result is a directory, and turns any failure into an
 * error text.
 */
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "schema/sql_command_set.h"

namespace sql {
namespace {

std::filesystem::path absoluteEnvironmentPath(const char* name) {
  const char* value = std::getenv(name);
  // Relative values are invalid by the XDG rules and would depend on the working directory.
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

std::filesystem::path homeDirectory() {
  if (auto home = absoluteEnvironmentPath("HOME"); !home.empty()) return home;
  // The buffer receives the strings that getpwuid_r copies out. A failed lookup, a missing entry
  // or a relative home gives an empty path.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return {};
}

std::filesystem::path configHome() {
  if (auto xdg = absoluteEnvironmentPath("XDG_CONFIG_HOME"); !xdg.empty()) return xdg;
  if (auto home = homeDirectory(); !home.empty()) return home / ".config";
  return {};
}

// Creates the missing folders of `directory` for the user alone, as the XDG base-directory rules
// ask: the books and banking details live there. Existing folders keep their mode.
std::error_code createPrivateDirectories(const std::filesystem::path& directory) {
  std::filesystem::path folder;
  // Walks the path one component at a time, so /a/b gives "/", then /a, then /a/b. The EEXIST that
  // existing folders return is accepted.
  for (const auto& part : directory) {
    folder /= part;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {errno, std::system_category()};
  }
  return {};
}

}  // namespace

Result<std::filesystem::path> locateUserConfigDirectory(std::string_view identifier) {
  using R = Result<std::filesystem::path>;
  const std::filesystem::path base = configHome();
  if (base.empty()) {
    return R::Error(
        "cannot determine the configuration directory: neither XDG_CONFIG_HOME nor HOME "
        "names an absolute path");
  }
  return R::Ok(base / std::string(identifier));
}

Result<std::filesystem::path> userConfigDirectory(std::string_view identifier) {
  auto located = locateUserConfigDirectory(identifier);
  if (!located) return located;
  const std::filesystem::path& directory = located.value();
  std::error_code error = createPrivateDirectories(directory);
  // mkdir also returns EEXIST when the last component is an ordinary file, so is_directory
  // confirms the result. An error from is_directory itself is kept as it is.
  if (!error && !std::filesystem::is_directory(directory, error) && !error) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  if (error) {
    return Result<std::filesystem::path>::Error("cannot create the configuration directory " + directory.string() +
                                                ": " + error.message());
  }
  return located;
}

}  // namespace sql
