#include "shell/window/app_builder.h"

#include <gtk/gtk.h>
#include <malloc.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "shell/bridge/app_scheme.h"
#include "shell/bridge/command_dispatcher.h"
#include "shell/bridge/memory_return.h"
#include "shell/bridge/page_scripts.h"
#include "shell/bridge/worker_pool.h"
#include "shell/window/caller_window.h"
#include "shell/window/click_hold.h"
#include "shell/window/core_commands.h"
#include "shell/window/exit_deadline.h"
#include "shell/window/ipc_bridge.h"
#include "shell/window/main_thread.h"
#include "shell/window/main_window.h"
#include "shell/window/scheme_handler.h"

namespace shell {
namespace {

// How long the exit waits for the commands still running before the process ends regardless.
constexpr std::chrono::milliseconds kExitGrace{1500};

// Everything that lives while the loop runs, at a fixed address: handlers and GTK callbacks
// point into it.
struct Runtime {
  Runtime(context::ApplicationContext app, std::vector<CommandSet> commandSets, ShellHooks shellHooks)
      : application(std::move(app)),
        sets(std::move(commandSets)),
        hooks(std::move(shellHooks)),
        dispatcher(application.authority,
                   {[this](Task task) { workers.post(std::move(task)); },
                    [this](Task task) { blockingWorkers.post(std::move(task)); }, postToMainThread}),
        memory({postToMainThreadAfter, [this] { workers.post([] { malloc_trim(0); }); }}),
        bridge(dispatcher, memory) {}

  context::ApplicationContext application;
  std::vector<CommandSet> sets;
  ShellHooks hooks;
  WorkerPool workers;          // assets and the commands that answer soon
  WorkerPool blockingWorkers;  // the database's commands, which may wait seconds each
  CommandDispatcher dispatcher;
  MemoryReturn memory;  // after large answers and bodies, so the peak of an export does not stay
  IpcBridge bridge;
  ClickHold clickHold;  // a click on the view waits for the keys the page has not taken yet
  WebKitWebContext* webContext = nullptr;
  WebKitUserContentManager* contentManager = nullptr;
  std::unique_ptr<CallerWindow> window;
  int exitStatus = 0;
};

context::Status setUpCommandSets(Runtime& runtime) {
  for (const CommandSet& set : coreCommandSets(runtime.application)) runtime.dispatcher.addCommandSet(set);
  SetupContext setup{runtime.application};
  for (const CommandSet& set : runtime.sets) {
    if (set.setup) {
      if (auto done = set.setup(setup); !done)
        return context::Error{"the command set " + set.name + " could not be set up: " + done.error()};
    }
    runtime.dispatcher.addCommandSet(set);
  }
  return context::okStatus();
}

// Every frame of the application's origin gets the bridge and the sets' scripts (each looks at
// its own origin first); the key count and the test target's extras watch the top frame only. The
// bridge carries a new page key.
void installPageScripts(Runtime& runtime) {
  webkit_user_content_manager_remove_all_scripts(runtime.contentManager);
  auto add = [&runtime](const std::string& source, WebKitUserContentInjectedFrames frames) {
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), frames, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(runtime.contentManager, script);
    webkit_user_script_unref(script);
  };
  const std::string& key = runtime.bridge.renewPageKey();
  if (runtime.hooks.pageKeyIssued) runtime.hooks.pageKeyIssued(key);
  for (const std::string& source : pageScriptsInOrder(runtime.sets, key))
    add(source, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES);
  add(keyCountScript(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME);
  for (const std::string& source : runtime.hooks.extraPageScripts) add(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME);
}

void buildWebContent(Runtime& runtime) {
  runtime.webContext = webkit_web_context_new();
  // One local page: no need to keep pages or resources around for back and forward.
  webkit_web_context_set_cache_model(runtime.webContext, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  if (runtime.hooks.contextCreated) runtime.hooks.contextCreated(runtime.webContext, runtime.application);
  registerAppScheme(runtime.webContext, runtime.application.assets, runtime.workers, runtime.bridge);

  runtime.contentManager = webkit_user_content_manager_new();
  runtime.bridge.attach(runtime.contentManager);
  runtime.clickHold.attach(runtime.contentManager);
  installPageScripts(runtime);
  if (runtime.hooks.contentManagerCreated) runtime.hooks.contentManagerCreated(runtime.contentManager);
}

void sendEvent(Runtime& runtime, RunEvent event) {
  for (const CommandSet& set : runtime.sets)
    if (set.onEvent) set.onEvent(event);
}

// A load that starts has no document yet: it gets scripts with a key of its own. The scripts
// reach the web process before the page's first bytes, which the scheme sends only later.
void renewPageScriptsAsLoadsStart(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_STARTED) return;
  auto& runtime = *static_cast<Runtime*>(data);
  installPageScripts(runtime);
  sendEvent(runtime, RunEvent::kPageLoad);
}

// Closing the window ends the application exactly as Quit does.
void openMainWindow(Runtime& runtime) {
  const context::WindowSettings& settings = runtime.application.config.windows.front();
  auto window = createMainWindow({settings, runtime.application.defaultWindowIcon, runtime.application.packageInfo,
                                  runtime.webContext, runtime.contentManager, runtime.hooks.controlledByAutomation,
                                  [] { gtk_main_quit(); }});
  if (!window) {
    std::fprintf(stderr, "Failed to setup app: %s\n", window.error().c_str());
    runtime.exitStatus = 101;
    return gtk_main_quit();
  }
  runtime.window = std::move(window).value();
  g_signal_connect(runtime.window->window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_signal_connect(runtime.window->view, "load-changed", G_CALLBACK(renewPageScriptsAsLoadsStart), &runtime);
  runtime.bridge.setWindow(runtime.window.get());
  runtime.clickHold.watch(runtime.window->window, runtime.window->view);
  if (runtime.hooks.windowCreated) runtime.hooks.windowCreated(*runtime.window);
  const std::string& start = runtime.hooks.startUri;
  webkit_web_view_load_uri(runtime.window->view, start.empty() ? std::string(kEntryUri).c_str() : start.c_str());
  sendEvent(runtime, RunEvent::kReady);
}

}  // namespace

AppBuilder& AppBuilder::registerCommandSet(CommandSet set) {
  sets_.push_back(std::move(set));
  return *this;
}

context::Result<int> AppBuilder::run(context::ApplicationContext application, ShellHooks hooks) {
  if (application.config.windows.empty()) return context::Error{"the configuration has no window"};
  // Named before GTK starts, so the window's class and the web view's data folders carry it.
  g_set_prgname(application.packageInfo.crateName.c_str());
  g_set_application_name(application.packageInfo.name.c_str());
  if (!gtk_init_check(nullptr, nullptr)) return context::Error{"cannot open the display"};

  Runtime runtime(std::move(application), std::move(sets_), std::move(hooks));
  if (auto ready = setUpCommandSets(runtime); !ready) return context::Error{ready.error()};
  buildWebContent(runtime);
  watchExit(kExitGrace, [] { postToMainThread([] { gtk_main_quit(); }); });
  beginExitOnSignals();
  postToMainThread([&runtime] { openMainWindow(runtime); });
  gtk_main();

  // Commands still running finish first (a load may be migrating), so no pool opens after the
  // exit event has closed them; commands not yet started are dropped. Running statements are
  // interrupted before the wait. One that cannot be (a single long step of SQLite, an open()
  // that blocks) is cut short by the deadline.
  setExitStatus(runtime.exitStatus);
  beginExit();
  sendEvent(runtime, RunEvent::kExitRequested);
  runtime.blockingWorkers.shutdown();
  runtime.workers.shutdown();
  sendEvent(runtime, RunEvent::kExit);
  return runtime.exitStatus;
}

}  // namespace shell
