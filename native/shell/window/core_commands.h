#pragma once

#include <vector>

#include "context/app_configuration.h"
#include "shell/bridge/command_set.h"

namespace shell {

// The shell's own command groups that have handlers: the window and web-view queries with their
// two internal toggles, the app's identity queries, and the path group's question for the
// configuration directory (path_commands.h). The other core groups the permission table admits
// (event, resources, image, menu, tray) and the rest of the path group have none, so their
// commands answer "Command <cmd> not found". The window handlers run on the main thread and take
// an optional `label` naming the window they ask about. `application` must outlive the sets.
std::vector<CommandSet> coreCommandSets(const context::ApplicationContext& application);

}  // namespace shell
