#pragma once

#include <optional>

#include "shell/commands/dialog_commands.h"
#include "shell/commands/opener_commands.h"
#include "shell/window/shell_hooks.h"

namespace brellin_lib {

// The start-up sequence: the application builder with the command sets opener, fs, dialog and
// sql (the last with the database's migrations), the application context built on its own
// 8 MiB thread, then the shell's event loop. Ends the process: with status 0 once the loop has
// ended and the database pools are closed (or 1.5 s after the exit began, whatever still runs,
// so that no statement holds up the end); with status 101 after a message on standard error
// when the context thread or the application cannot be built. Reads no arguments, environment
// variables or files of its own. Main thread.
[[noreturn]] void run();

// What the end-to-end test target replaces; the product replaces nothing.
struct StartupOverrides {
  shell::ShellHooks hooks;
  std::optional<shell::SavePanel> savePanel;
  std::optional<shell::UriLauncher> launchUri;
  std::optional<shell::ItemRevealer> revealItem;
};

// run() with parts replaced, for the test target only.
[[noreturn]] void runWith(StartupOverrides overrides);

}  // namespace brellin_lib
