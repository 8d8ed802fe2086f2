/*
 * Builds the main window's PermissionTable from grantedCommands. Every granted command maps to one
 * copy of an entry that admits window "main" from local content. Two global scopes are added as
 * lists of one-field objects.
 */
#include <string_view>
#include <utility>

#include "context/granted_commands.h"
#include "context/permission_table.h"

namespace context {
namespace {

CommandSetScope allowList(std::string_view field, std::initializer_list<std::string_view> values) {
  CommandSetScope scope;
  for (std::string_view value : values)
    scope.allow.push_back(ScopeValue::object({{std::string(field), std::string(value)}}));
  return scope;
}

}  // namespace

Result<PermissionTable> mainWindowPermissionTable() {
  auto mainWindow = GlobPattern::compile("main");
  if (!mainWindow) return Error{mainWindow.error()};
  PermissionEntry entry;
  // The entry has no web-view patterns, so only the window label can admit a call.
  entry.windows.push_back(std::move(mainWindow).value());

  PermissionTable table;
  for (const CommandGroup& group : grantedCommands())
    for (std::string_view command : group.commands)
      table.allowedCommands["plugin:" + std::string(group.set) + "|" + std::string(command)] = {entry};
  table.globalScopes["fs"] = allowList("path", {"$HOME/**", "$DESKTOP/**", "$DOWNLOAD/**"});
  table.globalScopes["opener"] = allowList("url", {"mailto:*", "tel:*", "http://*", "https://*"});
  return table;
}

std::string commandNotAllowedMessage(std::string_view command) {
  return "Command " + std::string(command) + " not allowed by ACL";
}

std::string commandNotFoundMessage(std::string_view command) {
  return "Command " + std::string(command) + " not found";
}

}  // namespace context
