/*
 * Turns on WebKit automation through the start-up hooks. The context hook enables it and, for each
 * session, reports the package's name and version. The window hook supplies the view a session
 * drives. Both hooks share one AutomationState, which the signal handlers reach by raw pointer
 * while the hook lambdas keep it alive.
 */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "shell/testing/test_hooks.h"
#include "shell/window/caller_window.h"

namespace shell::testing {
namespace {

struct AutomationState {
  CallerWindow* window = nullptr;
  std::string name;
  context::SemanticVersion version;
};

// Answers a session's request for a view with the window's own view, so no second view is made.
// Before the window hook has run there is no view to give, and it returns null.
WebKitWebView* onCreateWebView(WebKitAutomationSession*, gpointer data) {
  auto& state = *static_cast<AutomationState*>(data);
  if (!state.window) g_printerr("automation asked for the view before the window existed\n");
  return state.window ? state.window->view : nullptr;
}

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto& state = *static_cast<AutomationState*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, state.name.c_str());
  // WebKit takes the version as three 64-bit parts, so each is cast; for 1.4.2 the session reports
  // 1, 4, 2.
  webkit_application_info_set_version(info, static_cast<guint64>(state.version.major),
                                      static_cast<guint64>(state.version.minor),
                                      static_cast<guint64>(state.version.patch));
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(onCreateWebView), data);
}

}  // namespace

void allowAutomation(brellin_lib::StartupOverrides& overrides) {
  auto state = std::make_shared<AutomationState>();
  ShellHooks& hooks = overrides.hooks;
  hooks.controlledByAutomation = true;
  // The earlier hook is moved out and called first, so several installers chain instead of
  // replacing each other.
  auto previousContext = std::move(hooks.contextCreated);
  hooks.contextCreated = [state, previousContext](WebKitWebContext* webContext,
                                                  const context::ApplicationContext& application) {
    if (previousContext) previousContext(webContext, application);
    state->name = application.packageInfo.name;
    state->version = application.packageInfo.version;
    webkit_web_context_set_automation_allowed(webContext, TRUE);
    g_signal_connect(webContext, "automation-started", G_CALLBACK(onAutomationStarted), state.get());
  };
  auto previousWindow = std::move(hooks.windowCreated);
  hooks.windowCreated = [state, previousWindow](CallerWindow& window) {
    if (previousWindow) previousWindow(window);
    state->window = &window;
    // The driver ends a session by closing its view; that ends the program like the close button.
    g_signal_connect_swapped(window.view, "close", G_CALLBACK(gtk_widget_destroy), window.window);
  };
}

void writeConsoleToStdout(brellin_lib::StartupOverrides& overrides) {
  auto previous = std::move(overrides.hooks.windowCreated);
  overrides.hooks.windowCreated = [previous](CallerWindow& window) {
    if (previous) previous(window);
    // Only the window hook is extended, so the setting is applied to each created window's own
    // view settings.
    webkit_settings_set_enable_write_console_messages_to_stdout(webkit_web_view_get_settings(window.view), TRUE);
  };
}

}  // namespace shell::testing
