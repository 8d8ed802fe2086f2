#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "context/glob_pattern.h"
#include "context/result.h"

namespace context {

// A structured scope value: null, bool, number, text, list or map. Both global scopes of this
// program are lists of one-field maps, e.g. {"path": "$HOME/**"} or {"url": "https://*"}.
using ScopeValue = nlohmann::json;

struct CommandSetScope {
  std::vector<ScopeValue> allow;
  std::vector<ScopeValue> deny;
};

// Pages that the application serves from its embedded files.
struct LocalContent {};

// Pages from elsewhere, admitted only by an entry whose pattern matches their address.
struct RemoteUrl {
  GlobPattern pattern;
};

struct PermissionEntry {
  std::variant<LocalContent, RemoteUrl> origin = LocalContent{};
  std::vector<GlobPattern> windows;    // matched against the calling window's label
  std::vector<GlobPattern> webviews;   // matched against the calling web view's label
  std::optional<std::uint64_t> scope;  // key into PermissionTable::commandScopes
};

using CommandMap = std::map<std::string, std::vector<PermissionEntry>, std::less<>>;

struct PermissionTable {
  CommandMap allowedCommands;  // key: "plugin:<set>|<command>"
  CommandMap deniedCommands;
  std::map<std::uint64_t, CommandSetScope> commandScopes;
  std::map<std::string, CommandSetScope, std::less<>> globalScopes;  // key: command-set name
};

// The rights of the window "main": 108 allowed commands, nothing denied, the "fs" and "opener"
// global scopes. Fails only if a built-in window pattern does not compile.
Result<PermissionTable> mainWindowPermissionTable();

// A group's published description: its name and the permissions of its "default" set. It is
// carried for completeness and decides nothing; only the PermissionTable does.
struct PermissionManifest {
  std::string name;
  std::vector<std::string> defaultSet;
};

// The 14 manifests: "core", the nine core groups, "dialog", "fs", "opener", "sql".
std::vector<PermissionManifest> permissionManifests();

// Where a command call comes from.
struct CallOrigin {
  static CallOrigin local() { return {}; }
  static CallOrigin remote(std::string url) { return {false, std::move(url)}; }

  bool isLocal = true;
  std::string url;  // the calling page's address when !isLocal
};

// The two refusal texts the page sees. Built here only, so every caller words them alike.
std::string commandNotAllowedMessage(std::string_view command);  // "Command <cmd> not allowed by ACL"
std::string commandNotFoundMessage(std::string_view command);    // "Command <cmd> not found"

// Decides which commands a page may run. Built once before the event loop, then only read.
// Thread-safe: the scope and access queries hold the lock for their lookup alone; the counts and
// manifests never change after construction and need none.
class PermissionAuthority {
 public:
  PermissionAuthority(std::vector<PermissionManifest> manifests, PermissionTable table);

  // REQUIRES: no other thread uses `other` during the move. The lock is not moved.
  PermissionAuthority(PermissionAuthority&& other) noexcept;
  PermissionAuthority& operator=(PermissionAuthority&&) = delete;

  // Steps 1-3 of a command call: refuses a denied identifier, then keeps the allowed entries
  // whose origin matches `origin` and whose window patterns match `window` or web-view
  // patterns match `webview`. Answers those entries, or commandNotAllowedMessage(command).
  // Step 4 (finding a handler, else commandNotFoundMessage) is the bridge's.
  Result<std::vector<PermissionEntry>> resolveAccess(std::string_view command, std::string_view window,
                                                     std::string_view webview, const CallOrigin& origin) const;

  // The global scope of a command set ("fs", "opener"), or nullopt when it has none.
  std::optional<CommandSetScope> globalScope(std::string_view commandSet) const;

  // The per-command scope an entry refers to, or nullopt.
  std::optional<CommandSetScope> commandScope(std::uint64_t id) const;

  const std::vector<PermissionManifest>& manifests() const { return manifests_; }
  std::size_t allowedCommandCount() const { return table_.allowedCommands.size(); }

 private:
  std::vector<PermissionManifest> manifests_;
  PermissionTable table_;
  mutable std::mutex mutex_;
};

}  // namespace context
