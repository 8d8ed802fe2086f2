/*
 * Derives the caller's origin from the URI the window has committed, through originOfPage.
 */
#include "shell/caller_window.h"

#include "shell/app_scheme.h"

namespace shell {

context::CallOrigin CallerWindow::origin() const { return originOfPage(committedUri); }

}  // namespace shell
