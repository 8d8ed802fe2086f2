/*
 * Provides the one-shot answer channel and the adapters that turn plain handlers into dispatchable
 * ones. A `Responder` owns a sink until its first `answer`. Moving a responder transfers the sink,
 * and dropping one that still holds a sink sends an error, so every call gets exactly one answer.
 * The three "answer at once" adapters wrap a function returning `CommandResult` and catch its
 * exceptions. `onMainThreadLater` hands the responder itself to the handler so it can answer
 * later.
 */
#include "shell/bridge/command_set.h"

#include <exception>
#include <utility>

namespace shell {

Responder::Responder(std::string identifier, Sink sink) : identifier_(std::move(identifier)), sink_(std::move(sink)) {}

Responder::Responder(Responder&& other) noexcept
    : identifier_(std::move(other.identifier_)), sink_(std::exchange(other.sink_, nullptr)) {}

Responder& Responder::operator=(Responder&& other) noexcept {
  if (this != &other) {
    // A responder still waiting on its own call answers that call with an error before taking over
    // the other one.
    if (sink_) answer(CommandResult::error("Command " + identifier_ + " ended without an answer"));
    identifier_ = std::move(other.identifier_);
    sink_ = std::exchange(other.sink_, nullptr);
  }
  return *this;
}

Responder::~Responder() {
  if (sink_) answer(CommandResult::error("Command " + identifier_ + " ended without an answer"));
}

void Responder::answer(CommandResult result) {
  if (!sink_) return;
  // The sink is cleared before it is called, so any later call finds it empty and is ignored.
  Sink sink = std::exchange(sink_, nullptr);
  sink(std::move(result));
}

namespace {

CommandHandler answeringAtOnce(RunsOn runsOn, std::function<CommandResult(const CommandCall&)> handler) {
  return {runsOn, [handler = std::move(handler)](CommandCall call, Responder responder) {
            try {
              // Only `std::exception` is caught here. For example, a handler throwing "disk on
              // fire" for "plugin:fs|write_file" answers "Command plugin:fs|write_file failed:
              // disk on fire".
              responder.answer(handler(call));
            } catch (const std::exception& failure) {
              responder.answer(CommandResult::error("Command " + call.identifier + " failed: " + failure.what()));
            }
          }};
}

}  // namespace

CommandHandler onWorker(std::function<CommandResult(const CommandCall&)> handler) {
  return answeringAtOnce(RunsOn::kWorker, std::move(handler));
}

CommandHandler onBlockingWorker(std::function<CommandResult(const CommandCall&)> handler) {
  return answeringAtOnce(RunsOn::kBlockingWorker, std::move(handler));
}

CommandHandler onMainThread(std::function<CommandResult(const CommandCall&)> handler) {
  return answeringAtOnce(RunsOn::kMainThread, std::move(handler));
}

CommandHandler onMainThreadLater(std::function<void(CommandCall, Responder)> handler) {
  // The handler receives the responder and may keep it. If it drops the responder unanswered, the
  // destructor sends the error.
  return {RunsOn::kMainThread, std::move(handler)};
}

}  // namespace shell
