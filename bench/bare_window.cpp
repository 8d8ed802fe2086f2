// The yardstick for the shell: a plain GTK window with a web view and nothing of the shell.
//
//   bare-window <file:// URL of index.html>   loads the page, reports its first drawn frame like the
//                                            test target does ("first-frame <CLOCK_MONOTONIC ns>")
//                                            and closes (the start-up benchmark)
//   bare-window --serve <folder>              serves the folder's files at bare://localhost/, so the
//                                            interface starts on its first screen as in the
//                                            program, answers its commands from a page script
//                                            with empty results, and stays open (the memory
//                                            benchmark)

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "shell/testing/first_frame_report.h"

namespace {

using shell::testing::kFirstFrameHandler;
using shell::testing::kFirstFrameScript;

// Loads succeed and every query finds nothing: the first screen draws as on an empty database.
constexpr const char* kEmptyAnswersScript = R"js((() => {
  const answers = {
    'plugin:sql|load': (args) => args.db,
    'plugin:sql|select': () => [],
    'plugin:sql|execute': () => [0, 0],
  };
  window.__QUORVEX_IPC__ = Object.freeze({
    invoke: (command, args) => (command in answers ? Promise.resolve(answers[command](args || {}))
      : Promise.reject('Command ' + command + ' not found')),
  });
})();
)js";

void onFirstFrame(WebKitUserContentManager*, JSCValue*, gpointer window) {
  shell::testing::printFirstFrameTime();
  gtk_window_close(GTK_WINDOW(window));
}

const char* mimeTypeOf(const std::string& path) {
  for (auto [extension, type] :
       {std::pair{".html", "text/html"}, {".css", "text/css"}, {".js", "text/javascript"}, {".svg", "image/svg+xml"}})
    if (path.ends_with(extension)) return type;
  return "application/octet-stream";
}

// Files of the folder by path; every other path is the entry page, as routes are in the program.
void onRequest(WebKitURISchemeRequest* request, gpointer folder) {
  std::string path = webkit_uri_scheme_request_get_path(request);
  std::string file = static_cast<const char*>(folder) + path;
  if (path.find("..") != std::string::npos || !g_file_test(file.c_str(), G_FILE_TEST_IS_REGULAR))
    file = static_cast<const char*>(folder) + std::string("/index.html");
  gchar* bytes = nullptr;
  gsize size = 0;
  GError* error = nullptr;
  if (!g_file_get_contents(file.c_str(), &bytes, &size, &error)) {
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  GInputStream* stream = g_memory_input_stream_new_from_data(bytes, static_cast<gssize>(size), g_free);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(size), mimeTypeOf(file));
  g_object_unref(stream);
}

void addScript(WebKitUserContentManager* content, const char* source) {
  WebKitUserScript* script = webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

}  // namespace

int main(int argc, char** argv) {
  const bool serve = argc == 3 && std::strcmp(argv[1], "--serve") == 0;
  if (argc != 2 && !serve) {
    std::fprintf(stderr, "usage: bare-window <file:// URL> | bare-window --serve <folder>\n");
    return 2;
  }
  gtk_init(nullptr, nullptr);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  WebKitSettings* settings = webkit_settings_new();
  WebKitWebContext* context = webkit_web_context_get_default();
  if (serve) {
    addScript(content, kEmptyAnswersScript);
    webkit_web_context_register_uri_scheme(context, "bare", onRequest, argv[2], nullptr);
    // As in the program: module scripts with crossorigin load only from a secure, CORS-enabled scheme.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, "bare");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "bare");
  } else {
    addScript(content, kFirstFrameScript);
    webkit_user_content_manager_register_script_message_handler(content, kFirstFrameHandler);
    g_signal_connect(content, (std::string("script-message-received::") + kFirstFrameHandler).c_str(),
                     G_CALLBACK(onFirstFrame), window);
    // Module scripts from file:// need file access across the folder.
    webkit_settings_set_allow_file_access_from_file_urls(settings, TRUE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, TRUE);
  }
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                            content, "settings", settings, nullptr));
  g_object_unref(settings);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(box), view, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  gtk_widget_show_all(window);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), serve ? "bare://localhost/" : argv[1]);
  gtk_main();
  return 0;
}
