/*
 * Routes each bridge call through a permission check, a handler lookup and a hand-off to the
 * thread the handler asks for. `dispatch` asks the permission authority first, then searches
 * `sets_` (filled by `addCommandSet` at start-up and only read afterwards), then posts a task to
 * one of the three executors. Request decoding and the handler both run inside that task. Every
 * path ends in exactly one answer through the responder.
 */
#include "shell/bridge/command_dispatcher.h"

#include <utility>

namespace shell {

// Only a reference to the authority is kept, so it must stay alive as long as the dispatcher does.
CommandDispatcher::CommandDispatcher(const context::PermissionAuthority& authority, Executors executors)
    : authority_(authority), executors_(std::move(executors)) {}

void CommandDispatcher::addCommandSet(const CommandSet& set) {
  // A set name seen before is merged into its existing map, and a repeated command replaces the
  // earlier handler.
  auto& handlers = sets_[set.name];
  for (const auto& [command, handler] : set.handlers) handlers[command] = handler;
}

// "plugin:<set>|<command>" names the set and the command; anything else names no handler.
const CommandHandler* CommandDispatcher::findHandler(std::string_view identifier, CommandCall& call) const {
  constexpr std::string_view kPrefix = "plugin:";
  if (!identifier.starts_with(kPrefix)) return nullptr;
  std::string_view rest = identifier.substr(kPrefix.size());
  auto bar = rest.find('|');
  if (bar == std::string_view::npos) return nullptr;
  // The transparent `std::less<>` comparators let both lookups search with string_view slices,
  // without building strings.
  auto set = sets_.find(rest.substr(0, bar));
  if (set == sets_.end()) return nullptr;
  auto handler = set->second.find(rest.substr(bar + 1));
  if (handler == set->second.end()) return nullptr;
  // For example, "plugin:sql|select" gives a rest of "sql|select", with the bar at 3, the set
  // "sql" and the command "select". For "plugin:sql|select|x", the command is "select|x" and is
  // not found.
  call.commandSet = set->first;
  call.command = handler->first;
  return &handler->second;
}

void CommandDispatcher::dispatch(InvokeRequest request, const Caller& caller, Responder responder) const {
  // The table is asked before any handler lookup, so an identifier the table refuses reports "not
  // allowed by ACL" even when no handler exists.
  auto admitted = authority_.resolveAccess(request.identifier, caller.window, caller.webview, caller.origin);
  // Refusals are answered on the caller's thread, before anything is posted.
  if (!admitted) return responder.answer(CommandResult::error(admitted.error()));

  CommandCall call;
  call.identifier = request.identifier;
  call.admittedBy = std::move(admitted).value();
  call.window = caller.handle;
  const CommandHandler* handler = findHandler(request.identifier, call);
  if (!handler) return responder.answer(CommandResult::error(context::commandNotFoundMessage(request.identifier)));

  // Any `runsOn` other than the two worker values goes to the main loop.
  auto& post = handler->runsOn == RunsOn::kWorker           ? executors_.worker
               : handler->runsOn == RunsOn::kBlockingWorker ? executors_.blocking
                                                            : executors_.mainThread;
  // The task takes ownership of the request, call and responder by move. `mutable` lets it move
  // them on again into the decoder and the handler.
  post([run = handler->run, request = std::move(request), call = std::move(call),
        responder = std::move(responder)]() mutable {
    // Decoding runs inside the task, so parsing a payload of up to kMaxRequestBytes never holds up
    // the thread that called `dispatch`.
    if (auto decoded = decodeInvokeRequest(std::move(request), call); !decoded)
      return responder.answer(CommandResult::error(decoded.error()));
    try {
      run(std::move(call), std::move(responder));
    } catch (...) {
      // Keeps a worker alive; the responder went down with the handler and has answered.
    }
  });
}

}  // namespace shell
