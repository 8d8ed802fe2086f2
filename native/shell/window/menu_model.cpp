/*
 * Builds the default menu as plain data: six submenus in display order. Labels carry GTK mnemonics
 * and accelerators use gtk_accelerator_parse text. appName names the first submenu and appears in
 * its About and Quit labels.
 */
#include "shell/window/menu_model.h"

namespace shell {

std::vector<Submenu> defaultMenu(std::string_view appName) {
  const std::string name(appName);
  // One separator value is reused. Its empty label and accelerator are never shown, because
  // buildItem makes a plain separator item for it.
  const MenuEntry separator{MenuAction::kSeparator, "", ""};
  // Close Window appears twice; the shortcut belongs to the first so the two never compete.
  return {
      {name,
       {{MenuAction::kAbout, "_About " + name, ""}, separator, {MenuAction::kQuit, "_Quit " + name, "<Primary>q"}}},
      {"_File", {{MenuAction::kCloseWindow, "_Close Window", "<Primary>w"}}},
      {"_Edit",
       {{MenuAction::kUndo, "_Undo", "<Primary>z"},
        {MenuAction::kRedo, "_Redo", "<Primary><Shift>z"},
        separator,
        {MenuAction::kCut, "Cu_t", "<Primary>x"},
        {MenuAction::kCopy, "_Copy", "<Primary>c"},
        {MenuAction::kPaste, "_Paste", "<Primary>v"},
        {MenuAction::kSelectAll, "Select _All", "<Primary>a"}}},
      {"_View", {{MenuAction::kToggleFullScreen, "Toggle _Full Screen", "F11"}}},
      {"_Window",
       {{MenuAction::kMinimize, "_Minimize", "<Primary>m"},
        {MenuAction::kZoom, "_Zoom", ""},
        separator,
        {MenuAction::kCloseWindow, "_Close Window", ""}}},
      {"_Help", {}},
  };
}

}  // namespace shell
