#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "context/permission_table.h"
#include "shell/bridge/command_set.h"
#include "shell/bridge/invoke_request.h"
#include "shell/bridge/task.h"

namespace shell {

// Who is calling: the labels the permission table matches and the page's origin.
struct Caller {
  std::string window = "main";
  std::string webview = "main";
  context::CallOrigin origin;
  CallerWindow* handle = nullptr;
};

// Where work goes: `worker` runs a task on the worker pool, `blocking` on the pool for work that
// may wait long, `mainThread` queues it on the main loop. All may be called from any thread.
struct Executors {
  std::function<void(Task)> worker;
  std::function<void(Task)> blocking;
  std::function<void(Task)> mainThread;
};

// Takes each call from the bridge through the permission check to its handler.
class CommandDispatcher {
 public:
  // `authority` must outlive the dispatcher.
  CommandDispatcher(const context::PermissionAuthority& authority, Executors executors);

  // Adds the handlers of `set`. Start-up only, before the first dispatch.
  void addCommandSet(const CommandSet& set);

  // The check in order: the permission table (refusal: "Command <cmd> not allowed by ACL"), then
  // the handler ("Command <cmd> not found"); then the request is decoded and the handler runs on
  // its thread. Never runs a handler inline and never blocks. Any thread.
  void dispatch(InvokeRequest request, const Caller& caller, Responder responder) const;

 private:
  const CommandHandler* findHandler(std::string_view identifier, CommandCall& call) const;

  const context::PermissionAuthority& authority_;
  Executors executors_;
  std::map<std::string, std::map<std::string, CommandHandler, std::less<>>, std::less<>> sets_;
};

}  // namespace shell
