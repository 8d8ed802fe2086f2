/*
 * Supplies a save panel built on GtkFileChooserNative that delivers its result asynchronously
 * through done. nativeSavePanel sets up a modal chooser with overwrite confirmation, turns each
 * filter extension into a case-insensitive glob and proposes a folder and name from the default
 * path. It then stores the chooser and the callback together in a PendingSave. onResponse reads
 * the chosen file, releases the chooser and the PendingSave, and only then calls done. done
 * receives nullopt on cancel or when no local file name is available.
 */
#include <gtk/gtk.h>

#include <cctype>

#include "shell/commands/dialog_commands.h"
#include "shell/window/caller_window.h"

namespace shell {
namespace {

// "pdf" -> "*.[pP][dD][fF]": GTK 3 patterns are case-sensitive, file names on disk are not
// always lower case.
std::string caseBlindPattern(const std::string& extension) {
  std::string pattern = "*.";
  for (unsigned char c : extension) {
    if (std::isalpha(c)) {
      pattern += '[';
      pattern += static_cast<char>(std::tolower(c));
      pattern += static_cast<char>(std::toupper(c));
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']') {
      // Glob metacharacters are wrapped in brackets so they match themselves: "a*b" gives
      // "*.[aA][*][bB]".
      pattern += '[';
      pattern += static_cast<char>(c);
      pattern += ']';
    } else {
      pattern += static_cast<char>(c);
    }
  }
  return pattern;
}

void addFilters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const FileFilter& filter : filters) {
    GtkFileFilter* gtkFilter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtkFilter, filter.name.c_str());
    for (const std::string& extension : filter.extensions)
      gtk_file_filter_add_pattern(gtkFilter, caseBlindPattern(extension).c_str());
    gtk_file_chooser_add_filter(chooser, gtkFilter);  // takes the floating reference
  }
}

// A bare name is proposed in the panel's own starting folder; a path also picks the folder.
void proposeName(GtkFileChooser* chooser, const std::string& defaultPath) {
  gchar* folder = g_path_get_dirname(defaultPath.c_str());
  gchar* name = g_path_get_basename(defaultPath.c_str());
  // The folder is set only for an absolute path to an existing directory. "/tmp/out.pdf" opens
  // /tmp, while "out.pdf" has dirname "." and keeps the panel's default folder.
  if (g_path_is_absolute(defaultPath.c_str()) && g_file_test(folder, G_FILE_TEST_IS_DIR))
    gtk_file_chooser_set_current_folder(chooser, folder);
  // A path ending in "/" names only a folder, so no file name is proposed for it.
  if (!defaultPath.empty() && defaultPath.back() != '/') gtk_file_chooser_set_current_name(chooser, name);
  g_free(folder);
  g_free(name);
}

struct PendingSave {
  GtkFileChooserNative* chooser;
  std::function<void(std::optional<std::string>)> done;
};

void onResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* pending = static_cast<PendingSave*>(data);
  std::optional<std::string> chosen;
  if (response == GTK_RESPONSE_ACCEPT) {
    if (gchar* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
      chosen = file;
      g_free(file);
    }
  }
  // done is moved out before the PendingSave is deleted, so the callback survives its holder and
  // runs only after all cleanup.
  auto done = std::move(pending->done);
  g_object_unref(pending->chooser);
  delete pending;
  done(std::move(chosen));
}

}  // namespace

SavePanel nativeSavePanel() {
  return [](const SaveRequest& request, CallerWindow* parent, std::function<void(std::optional<std::string>)> done) {
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(request.title ? request.title->c_str() : "Save File",
                                                                parent ? parent->window : nullptr,
                                                                GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
    auto* files = GTK_FILE_CHOOSER(chooser);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
    // The panel asks before replacing an existing file. Local-only keeps every choice a
    // file-system path that gtk_file_chooser_get_filename can return.
    gtk_file_chooser_set_do_overwrite_confirmation(files, TRUE);
    gtk_file_chooser_set_local_only(files, TRUE);
    addFilters(files, request.filters);
    if (request.defaultPath) proposeName(files, *request.defaultPath);
    auto* pending = new PendingSave{chooser, std::move(done)};
    g_signal_connect(chooser, "response", G_CALLBACK(onResponse), pending);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
  };
}

}  // namespace shell
