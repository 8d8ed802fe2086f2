#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "context/app_configuration.h"
#include "shell/window/caller_window.h"
#include "shell/window/menu_model.h"

namespace shell {

// Builds the GTK menu bar of `menu` for `window`, its shortcuts in `accelerators`. The edit items
// act on the web view, the window items on the window; Quit calls `quit`. Main thread.
GtkWidget* buildMenuBar(const std::vector<Submenu>& menu, CallerWindow& window,
                        const context::PackageInformation& package, GtkAccelGroup* accelerators,
                        std::function<void()> quit);

}  // namespace shell
