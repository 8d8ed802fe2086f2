/*
 * Holds the commands the main window may call, as one function-local static table of 13 groups
 * with 108 command names in all. The window group lists 28 names, menu 22 and tray 12. The array
 * size must match the number of groups written. A larger size would still compile, and the extra
 * groups would be empty.
 */
#include "context/granted_commands.h"

namespace context {

// The union of the permissions granted to the window "main", resolved to command identifiers.
// Of the window and web-view groups only queries and the two internal toggles are here: the page
// cannot move, resize, close or create a window.
const std::array<CommandGroup, 13>& grantedCommands() {
  // Built once on the first call and never freed; C++11 guarantees the initialization happens once
  // even when several threads call at the same time.
  static const std::array<CommandGroup, 13> groups{{
      {"app",
       {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "shell_version",
        "supports_multiple_windows", "version"}},
      {"dialog", {"save"}},
      {"event", {"emit", "emit_to", "listen", "unlisten"}},
      {"fs", {"append_staged", "commit_staged", "discard_staged", "open", "stage_file", "write", "write_file"}},
      {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
      {"menu",
       {"append",
        "create_default",
        "get",
        "insert",
        "is_checked",
        "is_enabled",
        "items",
        "new",
        "popup",
        "prepend",
        "remove",
        "remove_at",
        "set_accelerator",
        "set_as_app_menu",
        "set_as_help_menu_for_nsapp",
        "set_as_window_menu",
        "set_as_windows_menu_for_nsapp",
        "set_checked",
        "set_enabled",
        "set_icon",
        "set_text",
        "text"}},
      {"opener", {"open_url", "reveal_item_in_dir"}},
      {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}},
      {"resources", {"close"}},
      {"sql", {"close_cursor", "execute", "fetch_rows", "load", "open_cursor", "select"}},
      {"tray",
       {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template", "set_menu",
        "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
      {"webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
      {"window", {"activity_name",      "available_monitors", "current_monitor", "cursor_position",
                  "get_all_windows",    "inner_position",     "inner_size",      "internal_toggle_maximize",
                  "is_always_on_top",   "is_closable",        "is_decorated",    "is_enabled",
                  "is_focused",         "is_fullscreen",      "is_maximizable",  "is_maximized",
                  "is_minimizable",     "is_minimized",       "is_resizable",    "is_visible",
                  "monitor_from_point", "outer_position",     "outer_size",      "primary_monitor",
                  "scale_factor",       "scene_identifier",   "theme",           "title"}},
  }};
  // The reference stays valid for the rest of the program.
  return groups;
}

}  // namespace context
