#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <ctime>
#include <memory>

#include "shell/window/caller_window.h"
#include "shell/testing/test_hooks.h"

namespace shell::testing {
namespace {

constexpr const char* kHandler = "quorvexFirstFrame";

// The second animation frame after DOMContentLoaded runs once the first one has been drawn.
constexpr const char* kScript = R"js((() => {
  const report = () => requestAnimationFrame(() => requestAnimationFrame(() =>
    window.webkit.messageHandlers.quorvexFirstFrame.postMessage(0)));
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', report, { once: true });
  else report();
})();
)js";

struct FirstFrameState {
  bool closeWindow = false;
  bool reported = false;
  GtkWindow* window = nullptr;
};

void onFirstFrame(WebKitUserContentManager*, JSCValue*, gpointer data) {
  auto& state = *static_cast<FirstFrameState*>(data);
  if (state.reported) return;
  state.reported = true;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::printf("first-frame %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  std::fflush(stdout);
  if (state.closeWindow && state.window) gtk_window_close(state.window);
}

}  // namespace

void reportFirstFrame(brellin_lib::StartupOverrides& overrides, bool closeWindow) {
  auto state = std::make_shared<FirstFrameState>();
  state->closeWindow = closeWindow;
  ShellHooks& hooks = overrides.hooks;
  hooks.extraPageScripts.emplace_back(kScript);
  auto previousManager = std::move(hooks.contentManagerCreated);
  hooks.contentManagerCreated = [state, previousManager](WebKitUserContentManager* manager) {
    if (previousManager) previousManager(manager);
    webkit_user_content_manager_register_script_message_handler(manager, kHandler);
    g_signal_connect(manager, (std::string("script-message-received::") + kHandler).c_str(), G_CALLBACK(onFirstFrame),
                     state.get());
  };
  auto previousWindow = std::move(hooks.windowCreated);
  hooks.windowCreated = [state, previousWindow](CallerWindow& window) {
    if (previousWindow) previousWindow(window);
    state->window = window.window;
  };
}

}  // namespace shell::testing
