/*
 * Gathers the home, desktop and download folders from GLib. A special folder that GLib does not
 * know becomes an empty string.
 */
#include <glib.h>

#include "shell/commands/fs_commands.h"

namespace shell {

ScopeFolders userScopeFolders() {
  auto folder = [](GUserDirectory directory) {
    const char* path = g_get_user_special_dir(directory);
    return std::string(path ? path : "");
  };
  return {g_get_home_dir(), folder(G_USER_DIRECTORY_DESKTOP), folder(G_USER_DIRECTORY_DOWNLOAD)};
}

}  // namespace shell
