// The yardstick for the shell's start-up: a plain GTK window with a web view that loads a page
// from a file:// URL, reports its first drawn frame like the test target does
// ("first-frame <CLOCK_MONOTONIC ns>") and closes.
//
//   bare-window <file:// URL of index.html>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <ctime>

namespace {

constexpr const char* kFirstFrameScript = R"js((() => {
  const report = () => requestAnimationFrame(() => requestAnimationFrame(() =>
    window.webkit.messageHandlers.quorvexFirstFrame.postMessage(0)));
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', report, { once: true });
  else report();
})();
)js";

void onFirstFrame(WebKitUserContentManager*, JSCValue*, gpointer window) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::printf("first-frame %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  std::fflush(stdout);
  gtk_window_close(GTK_WINDOW(window));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bare-window <file:// URL>\n");
    return 2;
  }
  gtk_init(nullptr, nullptr);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  WebKitUserScript* script = webkit_user_script_new(kFirstFrameScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  webkit_user_content_manager_register_script_message_handler(content, "quorvexFirstFrame");
  g_signal_connect(content, "script-message-received::quorvexFirstFrame", G_CALLBACK(onFirstFrame), window);

  // Module scripts from file:// need file access across the folder.
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_allow_file_access_from_file_urls(settings, TRUE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, TRUE);
  GtkWidget* view =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, "settings", settings, nullptr));
  g_object_unref(settings);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(box), view, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  gtk_widget_show_all(window);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
  gtk_main();
  return 0;
}
