#include "shell/window/main_window.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "shell/bridge/app_scheme.h"
#include "shell/window/menu_bar.h"
#include "shell/window/menu_model.h"

namespace shell {
namespace {

GdkPixbuf* iconPixbuf(const context::DefaultWindowIcon& icon) {
  GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  GdkPixbuf* pixbuf =
      gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon.kWidth, icon.kHeight, icon.kWidth * 4);
  g_bytes_unref(bytes);
  return pixbuf;
}

const char* navigationUri(WebKitPolicyDecision* decision) {
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  return webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
}

// Every frame stays on the application's pages; the one window opens no other, and nothing is
// downloaded. External links reach the system only through the link opener.
gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
      if (isNavigationAllowed(navigationUri(decision))) return FALSE;
      webkit_policy_decision_ignore(decision);
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
      if (webkit_response_policy_decision_is_mime_type_supported(WEBKIT_RESPONSE_POLICY_DECISION(decision)))
        return FALSE;
      webkit_policy_decision_ignore(decision);
      return TRUE;
  }
  return FALSE;
}

// No frame raises WebKit's own modal box, which would freeze the page under the application's
// name. The page scripts replace alert and confirm in the application's frames; what is left (a
// prompt, a sandboxed frame's boxes) is answered unseen: no text, not confirmed. Leaving a page
// goes ahead, so no frame can hold the window on a question no one sees.
gboolean dismissScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer) {
  const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
  if (type == WEBKIT_SCRIPT_DIALOG_CONFIRM || type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
    webkit_script_dialog_confirm_set_confirmed(dialog, type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM);
  return TRUE;
}

// The address switches when a load starts, before the new page commits: until the commit, no
// page counts as the application's.
void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto& window = *static_cast<CallerWindow*>(data);
  if (event == WEBKIT_LOAD_STARTED) window.committedUri.reset();
  if (event == WEBKIT_LOAD_COMMITTED) {
    const char* uri = webkit_web_view_get_uri(view);
    window.committedUri = uri ? uri : "";
  }
}

WebKitWebView* createWebView(const MainWindowParts& parts) {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", parts.webContext,
                                            "user-content-manager", parts.contentManager, "settings", settings,
                                            "is-controlled-by-automation", parts.controlledByAutomation, nullptr));
  g_object_unref(settings);
  return view;
}

}  // namespace

context::Result<std::unique_ptr<CallerWindow>> createMainWindow(const MainWindowParts& parts) {
  auto window = std::make_unique<CallerWindow>();
  window->settings = parts.settings;
  const context::WindowSettings& settings = window->settings;

  GdkPixbuf* icon = iconPixbuf(parts.icon);
  if (!icon) return context::Error{"the window icon could not be made"};
  window->window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window->window, settings.title.c_str());
  gtk_window_set_default_size(window->window, static_cast<int>(settings.innerSize.width),
                              static_cast<int>(settings.innerSize.height));
  gtk_window_set_resizable(window->window, settings.resizable);
  gtk_window_set_decorated(window->window, settings.decorations);
  gtk_window_set_deletable(window->window, settings.closable);
  gtk_window_set_keep_above(window->window, settings.alwaysOnTop);
  gtk_window_set_icon(window->window, icon);
  g_object_unref(icon);

  window->view = createWebView(parts);
  g_signal_connect(window->view, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
  g_signal_connect(window->view, "load-changed", G_CALLBACK(onLoadChanged), window.get());
  g_signal_connect(window->view, "script-dialog", G_CALLBACK(dismissScriptDialog), nullptr);

  GtkAccelGroup* accelerators = gtk_accel_group_new();
  gtk_window_add_accel_group(window->window, accelerators);
  GtkWidget* menu = buildMenuBar(defaultMenu(parts.package.name), *window, parts.package, accelerators, parts.quit);
  g_object_unref(accelerators);

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(box), menu, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(window->view), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window->window), box);

  if (settings.maximized) gtk_window_maximize(window->window);
  if (settings.fullscreen) gtk_window_fullscreen(window->window);
  // GTK 3 leaves the web view hidden unless the whole tree is shown.
  if (settings.visible) gtk_widget_show_all(GTK_WIDGET(window->window));
  if (settings.focused) gtk_window_present(window->window);
  gtk_widget_grab_focus(GTK_WIDGET(window->view));
  return window;
}

}  // namespace shell
