#pragma once

#include <vector>

#include "context/app_configuration.h"
#include "context/result.h"
#include "shell/bridge/command_set.h"
#include "shell/window/shell_hooks.h"

namespace shell {

// The window shell's application builder: command sets are registered on it, then run() builds
// the application around an ApplicationContext and runs its event loop.
class AppBuilder {
 public:
  // Sets keep their registration order for their setup, their page scripts and their events.
  AppBuilder& registerCommandSet(CommandSet set);

  // Builds the application on the calling thread, which becomes the main thread: GTK, the core
  // command groups, every set's setup in registration order (a failure ends the build), the
  // application's scheme and page scripts. When the loop has started it opens the configured
  // window "main" on the entry page. The loop runs until the last window is closed, Quit is
  // chosen or the process is asked to terminate (SIGTERM, SIGINT, SIGHUP); then every set's
  // event hook receives the exit request (the SQL set interrupts its statements), the worker
  // pool ends (running commands finish, queued ones are dropped) and every set's hook receives
  // the exit event (the SQL set closes its pools there, blocking). Should that take longer than
  // 1.5 s from the start of the exit, the process ends there with the exit status. Answers the
  // exit status: 0, or 101 after "Failed to setup app: <cause>" when the window could not be
  // made; an error when the application could not be built. Call once.
  context::Result<int> run(context::ApplicationContext application, ShellHooks hooks = {});

 private:
  std::vector<CommandSet> sets_;
};

}  // namespace shell
