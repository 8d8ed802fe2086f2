/*
 * Builds the published group descriptions. An umbrella "core" manifest names each core group's
 * default set, and each core group gets a manifest derived from grantedCommands. Four plugins get
 * fixed permission lists.
 */
#include <string>

#include "context/granted_commands.h"
#include "context/permission_table.h"

namespace context {
namespace {

constexpr std::string_view kCoreGroups[] = {"app",       "event", "image",   "menu",  "path",
                                            "resources", "tray",  "webview", "window"};

// Turns a command into its permission name: "write_file" becomes "allow-write-file".
std::string permissionName(std::string_view command) {
  std::string name = "allow-" + std::string(command);
  for (char& c : name)
    if (c == '_') c = '-';
  return name;
}

// A core group's default set is exactly what the window "main" holds of that group.
PermissionManifest coreGroupManifest(std::string_view group) {
  PermissionManifest manifest{"core:" + std::string(group), {}};
  // Scans all granted sets; only the set named like the group contributes. A core group with no
  // granted set would get an empty default set.
  for (const CommandGroup& granted : grantedCommands())
    if (granted.set == group)
      for (std::string_view command : granted.commands) manifest.defaultSet.push_back(permissionName(command));
  return manifest;
}

}  // namespace

std::vector<PermissionManifest> permissionManifests() {
  std::vector<PermissionManifest> manifests;
  PermissionManifest core{"core", {}};
  // Yields "core:app:default" through "core:window:default", in kCoreGroups order.
  for (std::string_view group : kCoreGroups) core.defaultSet.push_back("core:" + std::string(group) + ":default");
  manifests.push_back(std::move(core));
  for (std::string_view group : kCoreGroups) manifests.push_back(coreGroupManifest(group));
  manifests.push_back({"dialog", {"allow-ask", "allow-confirm", "allow-message", "allow-open", "allow-save"}});
  manifests.push_back({"fs", {"allow-exists", "allow-read-dir", "allow-read-file", "allow-stat"}});
  manifests.push_back({"opener", {"allow-default-urls", "allow-open-url", "allow-reveal-item-in-dir"}});
  manifests.push_back({"sql", {"allow-close", "allow-load", "allow-select"}});
  return manifests;
}

}  // namespace context
