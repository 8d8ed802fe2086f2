/*
 * Reports the first drawn frame. A page script posts to a named message handler, which prints the
 * time once and may then close the window. The content-manager hook registers the handler and the
 * window hook records the window, both sharing one FirstFrameState.
 */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "shell/testing/first_frame_report.h"
#include "shell/testing/test_hooks.h"
#include "shell/window/caller_window.h"

namespace shell::testing {
namespace {

struct FirstFrameState {
  bool closeWindow = false;
  bool reported = false;
  GtkWindow* window = nullptr;
};

void onFirstFrame(WebKitUserContentManager*, JSCValue*, gpointer data) {
  auto& state = *static_cast<FirstFrameState*>(data);
  // Page scripts are installed again at each load start, so later pages post too; this flag keeps
  // the report to the first.
  if (state.reported) return;
  state.reported = true;
  printFirstFrameTime();
  // The close needs the window that the window hook stored; while it is unset the time is printed
  // without a close.
  if (state.closeWindow && state.window) gtk_window_close(state.window);
}

}  // namespace

void reportFirstFrame(brellin_lib::StartupOverrides& overrides, bool closeWindow) {
  auto state = std::make_shared<FirstFrameState>();
  state->closeWindow = closeWindow;
  ShellHooks& hooks = overrides.hooks;
  hooks.extraPageScripts.emplace_back(kFirstFrameScript);
  auto previousManager = std::move(hooks.contentManagerCreated);
  hooks.contentManagerCreated = [state, previousManager](WebKitUserContentManager* manager) {
    if (previousManager) previousManager(manager);
    webkit_user_content_manager_register_script_message_handler(manager, kFirstFrameHandler);
    g_signal_connect(manager, (std::string("script-message-received::") + kFirstFrameHandler).c_str(),
                     G_CALLBACK(onFirstFrame), state.get());
  };
  auto previousWindow = std::move(hooks.windowCreated);
  hooks.windowCreated = [state, previousWindow](CallerWindow& window) {
    if (previousWindow) previousWindow(window);
    state->window = window.window;
  };
}

}  // namespace shell::testing
