#pragma once

#include <webkit2/webkit2.h>

#include "shell/bridge/command_dispatcher.h"
#include "shell/bridge/memory_return.h"
#include "shell/window/caller_window.h"

namespace shell {

// Carries calls from the page to the dispatcher and answers back: JSON calls arrive through the
// script message handler, binary ones as POSTs to the application's scheme. Every call is
// checked against the origin of the page that committed last, and must carry the page key that
// only the bridge script in frames of the application's origin holds: a call without it counts
// as one from another origin, which the permission table refuses. Main thread only.
class IpcBridge {
 public:
  // `dispatcher` and `memory` must outlive the bridge; `memory` hears of every answered call.
  IpcBridge(const CommandDispatcher& dispatcher, MemoryReturn& memory);

  // Registers the page's message handler on `manager`. The manager must not outlive the bridge.
  void attach(WebKitUserContentManager* manager);
  // The window whose page may call. Calls before it is set, or from another view, are refused.
  void setWindow(CallerWindow* window) { window_ = window; }

  // Answers a POST of a binary call; the scheme handler passes it on. Keeps its own reference.
  void handlePost(WebKitURISchemeRequest* request);

  // Makes a new random key for bridgeScript() and answers it; only calls that carry it are
  // admitted from then on. The shell calls it as each page load starts, so that a key that
  // leaked from one page opens nothing after it.
  const std::string& renewPageKey();

 private:
  static gboolean onMessage(WebKitUserContentManager* manager, JSCValue* message, WebKitScriptMessageReply* reply,
                            gpointer self);
  void dispatchPost(WebKitURISchemeRequest* request, std::vector<std::uint8_t> body);
  Caller caller() const;

  const CommandDispatcher& dispatcher_;
  MemoryReturn& memory_;
  std::string pageKey_;
  CallerWindow* window_ = nullptr;
};

}  // namespace shell
