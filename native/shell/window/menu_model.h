#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {

enum class MenuAction {
  kSeparator,
  kAbout,
  kQuit,
  kCloseWindow,
  kUndo,
  kRedo,
  kCut,
  kCopy,
  kPaste,
  kSelectAll,
  kToggleFullScreen,
  kMinimize,
  kZoom,
};

struct MenuEntry {
  MenuAction action;
  std::string label;        // with a GTK mnemonic; empty for a separator
  std::string accelerator;  // gtk_accelerator_parse text, e.g. "<Primary>q"; empty: none
};

struct Submenu {
  std::string title;
  std::vector<MenuEntry> entries;
};

// The default application menu, the Linux form of the usual desktop menu: the application's
// submenu (About, Quit), File, Edit, View, Window, Help. Services, Hide and Hide Others have no
// meaning on Linux and are left out. `appName` names the application submenu and its items.
std::vector<Submenu> defaultMenu(std::string_view appName);

}  // namespace shell
