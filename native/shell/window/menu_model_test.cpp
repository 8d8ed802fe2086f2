/*
 * Checks the default menu by flattening it to text and comparing it with one expected string, so
 * any change of order, label or shortcut shows up as a single difference.
 */
#include "shell/window/menu_model.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

// Each submenu becomes one line, "title:" followed by its items, with a separator shown as "|". An
// accelerator follows its label in parentheses: "_Quit X" with "<Primary>q" gives "_Quit
// X(<Primary>q)". An empty submenu gives a bare "_Help:".
std::string describe(const std::vector<Submenu>& menu) {
  std::string text;
  for (const Submenu& submenu : menu) {
    text += submenu.title + ":";
    for (const MenuEntry& entry : submenu.entries)
      text += " " + (entry.action == MenuAction::kSeparator
                         ? "|"
                         : entry.label + (entry.accelerator.empty() ? "" : "(" + entry.accelerator + ")"));
    text += "\n";
  }
  return text;
}

TEST(DefaultMenu, HasTheUsualSubmenusItemsAndShortcuts) {
  EXPECT_EQ(describe(defaultMenu("Quorvex")),
            "Quorvex: _About Quorvex | _Quit Quorvex(<Primary>q)\n"
            "_File: _Close Window(<Primary>w)\n"
            "_Edit: _Undo(<Primary>z) _Redo(<Primary><Shift>z) | Cu_t(<Primary>x) _Copy(<Primary>c) "
            "_Paste(<Primary>v) Select _All(<Primary>a)\n"
            "_View: Toggle _Full Screen(F11)\n"
            "_Window: _Minimize(<Primary>m) _Zoom | _Close Window\n"
            "_Help:\n");
}

}  // namespace
}  // namespace shell
