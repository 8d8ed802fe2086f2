#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "context/app_configuration.h"
#include "context/permission_table.h"
#include "context/result.h"
#include "shell/bridge/command_result.h"

namespace shell {

// The window a call came from. Defined by the GTK layer; only handlers that run on the main
// thread may look inside.
struct CallerWindow;

// One admitted command call, decoded.
struct CommandCall {
  std::string identifier;  // as sent, e.g. "plugin:fs|write_file"
  std::string commandSet;  // "fs"
  std::string command;     // "write_file"
  // A JSON request's arguments, keys in the page's order: an object bound as SQL text keeps it.
  nlohmann::ordered_json args = nlohmann::ordered_json::object();
  std::optional<std::vector<std::uint8_t>> body;     // a binary request's bytes
  std::map<std::string, std::string> headers;        // names in lower case
  std::vector<context::PermissionEntry> admittedBy;  // the entries that admitted the call
  CallerWindow* window = nullptr;
};

// The one answer to a call. Move-only; answer() may be called from any thread, and the sink
// takes the answer to the page on the main thread. A responder dropped unanswered (a task
// discarded at exit, a handler's mistake) answers with an error, so no promise waits forever.
class Responder {
 public:
  using Sink = std::function<void(CommandResult)>;

  Responder(std::string identifier, Sink sink);
  Responder(Responder&& other) noexcept;
  Responder& operator=(Responder&& other) noexcept;
  ~Responder();

  // At most once; later calls are ignored.
  void answer(CommandResult result);

 private:
  std::string identifier_;
  Sink sink_;
};

// kWorker: the shared worker pool (assets, files, the system). kBlockingWorker: a pool of its own
// for work that may wait long on locks (the database), so that it never holds up the others.
// kMainThread: the GTK main loop.
enum class RunsOn { kWorker, kBlockingWorker, kMainThread };

struct CommandHandler {
  RunsOn runsOn = RunsOn::kWorker;
  std::function<void(CommandCall, Responder)> run;
};

// A handler that answers at once, on a worker (disk, D-Bus), on a blocking worker (the database)
// or on the main thread (anything that touches GTK; it must not block).
CommandHandler onWorker(std::function<CommandResult(const CommandCall&)> handler);
CommandHandler onBlockingWorker(std::function<CommandResult(const CommandCall&)> handler);
CommandHandler onMainThread(std::function<CommandResult(const CommandCall&)> handler);
// A main-thread handler that answers later, e.g. when a panel closes.
CommandHandler onMainThreadLater(std::function<void(CommandCall, Responder)> handler);

// kReady: the window is open. kPageLoad: a page load has begun; what the page before held (open
// cursors, files half written) is of no use any more. kExitRequested: the loop has ended and the
// commands still running are about to be waited for; a set stops its long work here. kExit: no
// command runs any more.
enum class RunEvent { kReady, kPageLoad, kExitRequested, kExit };

struct SetupContext {
  const context::ApplicationContext& application;
};

// A named group of commands, addressed by the page as "plugin:<name>|<command>".
struct CommandSet {
  std::string name;
  std::map<std::string, CommandHandler, std::less<>> handlers;
  std::optional<std::string> pageScript;  // run in every page after the bridge script
  // Runs once on the main thread when the application is built; a failure stops the start.
  std::function<context::Status(const SetupContext&)> setup;
  // Receives the run events on the main thread; kExit blocks the exit until it returns.
  std::function<void(RunEvent)> onEvent;
};

}  // namespace shell
