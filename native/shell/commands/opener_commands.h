#pragma once

#include <functional>
#include <string>

#include "context/result.h"
#include "shell/bridge/command_set.h"

namespace shell {

// Hands an admitted address to the system's default handler. Runs on a worker.
using UriLauncher = std::function<context::Status(const std::string& uri)>;
// Shows an existing file or folder in the file manager. Runs on a worker.
using ItemRevealer = std::function<context::Status(const std::string& path)>;

UriLauncher systemUriLauncher();    // g_app_info_launch_default_for_uri
ItemRevealer systemItemRevealer();  // the file manager's D-Bus interface, else its parent folder

// The "opener" set: open_url (`url`) after the permission table's "opener" scope admitted it
// ("Not allowed to open url <url>"), and reveal_item_in_dir (`path` or `paths`: absolute paths
// of existing items). Its page script hands links that would open a new window to open_url.
CommandSet openerCommandSet(UriLauncher launch, ItemRevealer reveal);

}  // namespace shell
