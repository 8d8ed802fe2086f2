#pragma once

#include <string>

#include "shell/bridge/command_set.h"

namespace shell {

// The core "path" group's one handler, "resolve_directory": given `{ "directory": "appConfig" }`
// it answers the absolute path of the application's configuration directory, the folder that
// holds the database file, without creating it. Every other argument is refused; the group's
// other commands have no handler. `identifier` names that folder.
CommandSet pathCommandSet(std::string identifier);

}  // namespace shell
