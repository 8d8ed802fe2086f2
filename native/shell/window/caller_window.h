#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "context/app_configuration.h"
#include "context/permission_table.h"

namespace shell {

// A window of the application as command handlers see it. Owned by the shell; lives until the
// event loop ends. Main thread only.
struct CallerWindow {
  context::WindowSettings settings;
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  // The address of the page that last committed; none while a load is between start and commit.
  std::optional<std::string> committedUri;

  // The origin the permission table matches: local content for the application's own pages,
  // otherwise the page's address (empty while nothing has committed).
  context::CallOrigin origin() const;
};

}  // namespace shell
