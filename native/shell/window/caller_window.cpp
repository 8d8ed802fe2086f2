/*
 * Derives a window's call origin from its last committed page address.
 */
#include "shell/window/caller_window.h"

#include "shell/bridge/app_scheme.h"

namespace shell {

context::CallOrigin CallerWindow::origin() const { return originOfPage(committedUri); }

}  // namespace shell
