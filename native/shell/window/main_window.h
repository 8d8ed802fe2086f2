#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>

#include "context/app_configuration.h"
#include "context/result.h"
#include "shell/window/caller_window.h"

namespace shell {

struct MainWindowParts {
  const context::WindowSettings& settings;
  const context::DefaultWindowIcon& icon;
  const context::PackageInformation& package;
  WebKitWebContext* webContext;
  WebKitUserContentManager* contentManager;
  bool controlledByAutomation = false;
  std::function<void()> quit;  // the Quit item
};

// Builds and shows a window from its settings: title, inner size, resizability, the default
// icon, the menu bar above the web view. Its frames may navigate only to the application's own
// pages, it opens no further windows and downloads nothing, and it records the page that
// committed last. Loads nothing yet. Main thread.
context::Result<std::unique_ptr<CallerWindow>> createMainWindow(const MainWindowParts& parts);

}  // namespace shell
