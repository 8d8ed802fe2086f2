/*
 * Answers whether a page may run a command, and hands out command-set and entry scopes, all from
 * one PermissionTable fixed at construction. resolveAccess checks the denied map before the
 * allowed map, then filters the allowed entries by origin and by window or web-view label. Each
 * query holds mutex_ only for its lookup and returns copies, so callers never keep references into
 * table_.
 */
#include <algorithm>

#include "context/permission_table.h"

namespace context {
namespace {

// An empty pattern list never matches. An entry without window patterns can admit only through its
// web-view patterns, and an entry with neither admits nothing.
bool anyMatches(const std::vector<GlobPattern>& patterns, std::string_view label) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [label](const GlobPattern& pattern) { return pattern.matches(label); });
}

// Local pages match local entries only; a remote page only entries whose pattern matches it.
bool originMatches(const PermissionEntry& entry, const CallOrigin& origin) {
  // get_if yields null for a LocalContent entry, which falls through to the local-only answer.
  if (const auto* remote = std::get_if<RemoteUrl>(&entry.origin))
    return !origin.isLocal && remote->pattern.matches(origin.url);
  return origin.isLocal;
}

}  // namespace

PermissionAuthority::PermissionAuthority(std::vector<PermissionManifest> manifests, PermissionTable table)
    : manifests_(std::move(manifests)), table_(std::move(table)) {}

// mutex_ is not moved; the new object starts with its own unlocked mutex.
PermissionAuthority::PermissionAuthority(PermissionAuthority&& other) noexcept
    : manifests_(std::move(other.manifests_)), table_(std::move(other.table_)) {}

Result<std::vector<PermissionEntry>> PermissionAuthority::resolveAccess(std::string_view command,
                                                                        std::string_view window,
                                                                        std::string_view webview,
                                                                        const CallOrigin& origin) const {
  std::vector<PermissionEntry> admitting;
  {
    std::lock_guard lock(mutex_);
    // A denied identifier is refused even when allowed entries would match it. It gets the same
    // text as an unknown or ungranted command, so the page cannot tell these cases apart.
    if (table_.deniedCommands.find(command) != table_.deniedCommands.end())
      return Error{commandNotAllowedMessage(command)};
    if (auto allowed = table_.allowedCommands.find(command); allowed != table_.allowedCommands.end()) {
      for (const PermissionEntry& entry : allowed->second)
        if (originMatches(entry, origin) && (anyMatches(entry.windows, window) || anyMatches(entry.webviews, webview)))
          admitting.push_back(entry);
    }
  }
  // Reached with the lock released. This also covers a command in the allowed map whose entries
  // all fail the origin or label test.
  if (admitting.empty()) return Error{commandNotAllowedMessage(command)};
  return admitting;
}

std::optional<CommandSetScope> PermissionAuthority::globalScope(std::string_view commandSet) const {
  std::lock_guard lock(mutex_);
  auto scope = table_.globalScopes.find(commandSet);
  if (scope == table_.globalScopes.end()) return std::nullopt;
  return scope->second;
}

std::optional<CommandSetScope> PermissionAuthority::commandScope(std::uint64_t id) const {
  std::lock_guard lock(mutex_);
  auto scope = table_.commandScopes.find(id);
  if (scope == table_.commandScopes.end()) return std::nullopt;
  return scope->second;
}

}  // namespace context
