/*
 * Opens URIs and reveals files with the desktop's defaults. systemUriLauncher launches the default
 * handler for a URI. systemItemRevealer first asks the file manager, over the session D-Bus, to
 * show the item, and falls back to opening its parent folder.
 */
#include <gio/gio.h>

#include <string>

#include "shell/commands/opener_commands.h"

namespace shell {
namespace {

// How long the file manager may take to answer before the parent folder is opened instead.
constexpr int kFileManagerTimeoutMs = 5000;

context::Status launchDefault(const std::string& uri) {
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) return context::okStatus();
  // A failure without a GError still produces a message, and the error is cleared so it is freed.
  std::string why = error ? error->message : "unknown error";
  g_clear_error(&error);
  return context::Error{"failed to open " + uri + ": " + why};
}

std::string fileUri(const std::string& path) {
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  // A path that g_filename_to_uri cannot convert, such as a relative one, yields an empty string.
  std::string copy = uri ? uri : "";
  g_free(uri);
  return copy;
}

bool showInFileManager(const std::string& path) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return false;
  // The array stays null-terminated, as the ^as format needs. uri outlives the call that reads it.
  const gchar* uris[] = {nullptr, nullptr};
  std::string uri = fileUri(path);
  uris[0] = uri.c_str();
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1", "ShowItems",
      g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, kFileManagerTimeoutMs, nullptr, nullptr);
  g_object_unref(bus);
  // A missing file manager, an error reply or the five-second timeout all leave no reply, which
  // counts as failure.
  if (!reply) return false;
  g_variant_unref(reply);
  return true;
}

}  // namespace

UriLauncher systemUriLauncher() { return launchDefault; }

ItemRevealer systemItemRevealer() {
  return [](const std::string& path) -> context::Status {
    if (showInFileManager(path)) return context::okStatus();
    // For "/a/b.txt" the fallback opens "/a" with its default handler.
    gchar* parent = g_path_get_dirname(path.c_str());
    std::string folder = parent;
    g_free(parent);
    return launchDefault(fileUri(folder));
  };
}

}  // namespace shell
