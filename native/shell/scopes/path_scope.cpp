/*
 * Compiles the "fs" scope's allow and deny entries into glob patterns and checks page-supplied
 * paths against them. Before compiling, folder variables in each pattern are replaced with the
 * resolved, glob-escaped folder, so patterns and checked paths share the same resolved form. admit
 * decodes, checks UTF-8, resolves and then matches. A path passes if some allow pattern matches
 * and no deny pattern does, or if the save panel returned it. SavePanelPaths is filled by the
 * dialog and guarded by its own mutex.
 */
#include "shell/scopes/path_scope.h"

#include <algorithm>
#include <array>

#include "text/utf8.h"

namespace shell {
namespace {

// The folder a "$NAME" stands for, resolved like the paths it is compared with and escaped so
// its characters match literally. nullopt when the folder is unknown.
std::optional<std::string> folderPattern(const std::string& folder) {
  // An empty or relative folder counts as unknown.
  if (!folder.starts_with('/')) return std::nullopt;
  auto resolved = resolvePath(folder);
  if (!resolved) return std::nullopt;
  // Escaping makes characters such as "[" or "*" in a folder name match only themselves.
  return context::escapeGlob(resolved.value() == "/" ? "" : resolved.value());  // "/" + "/**" is "/**"
}

// Substitutes the folders in one pass, so a folder's own name is never substituted again.
// nullopt when the pattern names a folder that is unknown.
std::optional<std::string> substitute(std::string_view pattern, const ScopeFolders& folders) {
  const std::array<std::pair<std::string_view, const std::string*>, 3> variables{
      {{"$HOME", &folders.home}, {"$DESKTOP", &folders.desktop}, {"$DOWNLOAD", &folders.download}}};
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    auto variable = std::find_if(variables.begin(), variables.end(),
                                 [&](const auto& entry) { return pattern.substr(i).starts_with(entry.first); });
    // Not at a variable: the character is copied as it is.
    if (variable == variables.end()) {
      out += pattern[i++];
      continue;
    }
    auto folder = folderPattern(*variable->second);
    // One unknown folder voids the whole pattern.
    if (!folder) return std::nullopt;
    out += *folder;
    i += variable->first.size();
  }
  return out;
}

context::Result<std::vector<context::GlobPattern>> compilePaths(const std::vector<context::ScopeValue>& values,
                                                                const ScopeFolders& folders) {
  std::vector<context::GlobPattern> patterns;
  for (const context::ScopeValue& value : values) {
    // A malformed entry fails the whole scope, unlike an unknown folder, which only drops its own
    // entry.
    if (!value.is_object() || !value.contains("path") || !value["path"].is_string())
      return context::Error{"fs scope entry without a text \"path\": " + value.dump()};
    auto substituted = substitute(value["path"].get<std::string>(), folders);
    // An allow entry dropped this way admits nothing, and a dropped deny entry denies nothing.
    if (!substituted) continue;
    auto pattern = context::GlobPattern::compile(*substituted, context::GlobMode::Path);
    if (!pattern) return context::Error{pattern.error()};
    patterns.push_back(std::move(pattern).value());
  }
  return patterns;
}

bool anyMatches(const std::vector<context::GlobPattern>& patterns, const std::string& path) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&path](const context::GlobPattern& pattern) { return pattern.matches(path); });
}

}  // namespace

void SavePanelPaths::remember(std::string_view path) {
  auto resolved = resolvePath(path);
  if (!resolved) return;
  std::lock_guard lock(mutex_);
  // Stored in resolved form so that contains can compare it with the resolved path admit produces.
  paths_.insert(std::move(resolved).value());
}

bool SavePanelPaths::contains(std::string_view resolvedPath) const {
  std::lock_guard lock(mutex_);
  // The transparent comparator lets find take the string_view without building a string.
  return paths_.find(resolvedPath) != paths_.end();
}

PathScope::PathScope(std::vector<context::GlobPattern> allow, std::vector<context::GlobPattern> deny,
                     const SavePanelPaths& returned)
    : allow_(std::move(allow)), deny_(std::move(deny)), returned_(&returned) {}

context::Result<PathScope> PathScope::create(const context::CommandSetScope& fs, const ScopeFolders& folders,
                                             const SavePanelPaths& returned) {
  auto allow = compilePaths(fs.allow, folders);
  if (!allow) return context::Error{allow.error()};
  auto deny = compilePaths(fs.deny, folders);
  if (!deny) return context::Error{deny.error()};
  return PathScope(std::move(allow).value(), std::move(deny).value(), returned);
}

bool PathScope::matches(const std::string& resolved) const {
  // A path returned by the save panel passes even when a deny pattern matches it, or when no allow
  // pattern covers it, such as a hidden file.
  return (anyMatches(allow_, resolved) && !anyMatches(deny_, resolved)) || returned_->contains(resolved);
}

context::Result<std::string> PathScope::admit(std::string_view encodedPath) const {
  auto decoded = percentDecode(encodedPath);
  if (!decoded) return context::Error{decoded.error()};
  // Patterns and folder names are text; bytes that are not ("%c0%af") would compare unlike
  // what they show.
  if (!text::isValidUtf8(decoded.value())) return context::Error{"forbidden path: " + decoded.value()};
  auto resolved = resolvePath(decoded.value());
  // Both a resolution failure and a mismatch report the decoded path, not the resolved one.
  if (!resolved || !matches(resolved.value())) return context::Error{"forbidden path: " + decoded.value()};
  // Answers the resolved form, which is the only path that was checked.
  return resolved;
}

}  // namespace shell
