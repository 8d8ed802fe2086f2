#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "context/result.h"
#include "shell/bridge/command_set.h"
#include "shell/scopes/path_scope.h"

namespace shell {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot, e.g. "pdf"
};

// What the page asks of the save panel: `options` = {defaultPath?, filters?, title?}.
struct SaveRequest {
  std::optional<std::string> title;
  std::optional<std::string> defaultPath;  // a file name, or a path whose folder to start in
  std::vector<FileFilter> filters;
};

// Reads the save command's arguments; fails with a message naming what is malformed.
context::Result<SaveRequest> parseSaveRequest(const nlohmann::ordered_json& args);

// Shows a save panel and calls `done` once with the chosen path, or nullopt when cancelled.
// Main thread; must return at once and answer later.
using SavePanel = std::function<void(const SaveRequest& request, CallerWindow* parent,
                                     std::function<void(std::optional<std::string>)> done)>;

struct MessageRequest {
  std::string message;
  std::optional<std::string> title;
  bool asksYesOrNo = false;  // confirm: OK and Cancel; message: OK alone
};

// Shows a message box and calls `done` once with true for OK. Main thread; answers later.
using MessageBox =
    std::function<void(const MessageRequest& request, CallerWindow* parent, std::function<void(bool)> done)>;

// The platform's panels: GtkFileChooserNative asking before it replaces a file, and
// GtkMessageDialog.
SavePanel nativeSavePanel();
MessageBox nativeMessageBox();

// The "dialog" set: save through `panel`, adding the chosen path to `returned` so the file
// system may write it; message and confirm through `box` (the permission table refuses both).
// Its page script replaces the page's alert and confirm.
CommandSet dialogCommandSet(SavePanel panel, MessageBox box, std::shared_ptr<SavePanelPaths> returned);

}  // namespace shell
