#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <vector>

#include "context/app_configuration.h"

namespace shell {

struct CallerWindow;

// Extension points for the end-to-end test target. The product passes none: it is never
// driven by automation, and no test code is linked into it.
struct ShellHooks {
  bool controlledByAutomation = false;  // build the web view for a WebDriver session
  // After the web context exists and before any page loads.
  std::function<void(WebKitWebContext*, const context::ApplicationContext&)> contextCreated;
  // After the page scripts are installed, before the view exists.
  std::function<void(WebKitUserContentManager*)> contentManagerCreated;
  std::vector<std::string> extraPageScripts;  // run after the command sets' scripts
  // After the window is shown, before the first page loads.
  std::function<void(CallerWindow&)> windowCreated;
  // The first page instead of the entry page (a test of start-up without the interface).
  std::string startUri;
  // Each page key as it is issued, at the start of every page load.
  std::function<void(const std::string&)> pageKeyIssued;
};

}  // namespace shell
