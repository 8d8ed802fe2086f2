#pragma once

#include <memory>

#include "shell/bridge/command_set.h"
#include "shell/scopes/path_scope.h"

namespace shell {

// The folders "$HOME", "$DESKTOP" and "$DOWNLOAD" of the "fs" scope, from GLib (the XDG user
// folders). Main thread or any thread after GLib's first call.
ScopeFolders userScopeFolders();

// The "fs" set: write_file writes the request's bytes to the percent-encoded `path` header,
// with the `options` header's write options (defaults when missing or unreadable), after the
// path scope admitted the resolved path. A file too large to send at once is staged: stage_file
// (the same `path` header, the first bytes) answers a number, append_staged (header `stage`, the
// number) adds bytes, and commit_staged (`stage`) puts the whole file in its target's place, or
// discard_staged (`stage`) drops it; a page load and the exit drop every staged file. Its setup
// compiles the scope from the permission table's "fs" entry and `folders`; `returned` are the
// save panel's answers of this run.
CommandSet fsCommandSet(std::shared_ptr<SavePanelPaths> returned, ScopeFolders folders);

}  // namespace shell
