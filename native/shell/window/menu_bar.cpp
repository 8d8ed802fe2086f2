/*
 * Turns a menu model into a GTK menu bar whose items act on one window and its web view.
 * buildMenuBar makes one titled submenu per Submenu and passes each entry to buildItem. buildItem
 * registers the entry's shortcut on the shared accelerator group and ties a heap-allocated
 * MenuTarget to the item's activate signal. When an item fires, perform switches on the stored
 * action: edit commands go to the web view, window commands to the GtkWindow, About opens a dialog
 * and Quit calls the supplied callback. Each MenuTarget keeps pointers to the caller's window and
 * package information, so both must outlive the menu bar.
 */
#include "shell/window/menu_bar.h"

#include <webkit2/webkit2.h>

#include <memory>

namespace shell {
namespace {

// Everything an activated item needs. Each item has its own copy, which is freed with that item's
// signal connection.
struct MenuTarget {
  MenuAction action;
  CallerWindow* window;
  const context::PackageInformation* package;
  std::function<void()> quit;
};

// True only when the window is realized and its GDK state has a bit of `state` set. An unrealized
// window has no GdkWindow and so counts as having no state.
bool windowHasState(GtkWindow* window, GdkWindowState state) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  return gdk && (gdk_window_get_state(gdk) & state);
}

void showAbout(const MenuTarget& target) {
  GtkWidget* about = gtk_about_dialog_new();
  gtk_window_set_transient_for(GTK_WINDOW(about), target.window->window);
  gtk_window_set_modal(GTK_WINDOW(about), TRUE);
  gtk_about_dialog_set_program_name(GTK_ABOUT_DIALOG(about), target.package->name.c_str());
  gtk_about_dialog_set_version(GTK_ABOUT_DIALOG(about), target.package->version.toString().c_str());
  // The dialog destroys itself on any response, including the close button, so nothing keeps a
  // handle to it.
  g_signal_connect(about, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show(about);
}

void edit(const MenuTarget& target, const char* command) {
  webkit_web_view_execute_editing_command(target.window->view, command);
}

void perform(const MenuTarget& target) {
  GtkWindow* window = target.window->window;
  switch (target.action) {
    case MenuAction::kAbout:
      return showAbout(target);
    case MenuAction::kQuit:
      return target.quit();
    case MenuAction::kCloseWindow:
      return gtk_window_close(window);
    case MenuAction::kUndo:
      return edit(target, WEBKIT_EDITING_COMMAND_UNDO);
    case MenuAction::kRedo:
      return edit(target, WEBKIT_EDITING_COMMAND_REDO);
    case MenuAction::kCut:
      return edit(target, WEBKIT_EDITING_COMMAND_CUT);
    case MenuAction::kCopy:
      return edit(target, WEBKIT_EDITING_COMMAND_COPY);
    case MenuAction::kPaste:
      return edit(target, WEBKIT_EDITING_COMMAND_PASTE);
    case MenuAction::kSelectAll:
      return edit(target, WEBKIT_EDITING_COMMAND_SELECT_ALL);
    case MenuAction::kToggleFullScreen:
      // Full screen and zoom toggle from the current state: a full-screen window is restored, and
      // any other window goes full screen.
      return windowHasState(window, GDK_WINDOW_STATE_FULLSCREEN) ? gtk_window_unfullscreen(window)
                                                                 : gtk_window_fullscreen(window);
    case MenuAction::kMinimize:
      return gtk_window_iconify(window);
    case MenuAction::kZoom:
      return windowHasState(window, GDK_WINDOW_STATE_MAXIMIZED) ? gtk_window_unmaximize(window)
                                                                : gtk_window_maximize(window);
    // buildItem never connects a handler to a separator, so this case only keeps the switch
    // complete.
    case MenuAction::kSeparator:
      return;
  }
}

GtkWidget* buildItem(const MenuEntry& entry, MenuTarget target, GtkAccelGroup* accelerators) {
  if (entry.action == MenuAction::kSeparator) return gtk_separator_menu_item_new();
  GtkWidget* item = gtk_menu_item_new_with_mnemonic(entry.label.c_str());
  if (!entry.accelerator.empty()) {
    guint key = 0;
    GdkModifierType modifiers{};
    // The text is parsed into a key and a modifier mask. GTK_ACCEL_VISIBLE also shows the shortcut
    // beside the label.
    gtk_accelerator_parse(entry.accelerator.c_str(), &key, &modifiers);
    gtk_widget_add_accelerator(item, "activate", accelerators, key, modifiers, GTK_ACCEL_VISIBLE);
  }
  // The target moves to the heap so it lives as long as the connection. The destroy notify passed
  // with it deletes it when the handler is disconnected or the item is destroyed.
  auto* owned = new MenuTarget(std::move(target));
  g_signal_connect_data(
      item, "activate", G_CALLBACK(+[](GtkMenuItem*, gpointer data) { perform(*static_cast<MenuTarget*>(data)); }),
      owned, [](gpointer data, GClosure*) { delete static_cast<MenuTarget*>(data); }, G_CONNECT_DEFAULT);
  return item;
}

}  // namespace

GtkWidget* buildMenuBar(const std::vector<Submenu>& menu, CallerWindow& window,
                        const context::PackageInformation& package, GtkAccelGroup* accelerators,
                        std::function<void()> quit) {
  GtkWidget* bar = gtk_menu_bar_new();
  for (const Submenu& submenu : menu) {
    GtkWidget* title = gtk_menu_item_new_with_mnemonic(submenu.title.c_str());
    GtkWidget* items = gtk_menu_new();
    // The submenu shares the bar's accelerator group with its items, so one group routes every
    // shortcut.
    gtk_menu_set_accel_group(GTK_MENU(items), accelerators);
    // Each entry gets its own MenuTarget: the action by value, a copy of the quit callback, and
    // the window and package by address.
    for (const MenuEntry& entry : submenu.entries)
      gtk_menu_shell_append(GTK_MENU_SHELL(items),
                            buildItem(entry, {entry.action, &window, &package, quit}, accelerators));
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), items);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), title);
  }
  return bar;
}

}  // namespace shell
