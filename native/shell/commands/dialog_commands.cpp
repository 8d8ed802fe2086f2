/*
 * Builds the "dialog" command set, whose handlers run on the main thread and answer only after a
 * platform panel closes. Each handler checks its arguments first and answers any error at once.
 * Save stores the chosen path in the shared SavePanelPaths before answering with it. Message and
 * confirm share one handler that differs only in whether the box asks yes or no and whether the
 * answer carries that boolean.
 */
#include "shell/commands/dialog_commands.h"

#include "shell/bridge/command_args.h"
#include "shell/bridge/page_scripts.h"

namespace shell {
namespace {

CommandHandler saveHandler(SavePanel panel, std::shared_ptr<SavePanelPaths> returned) {
  return onMainThreadLater([panel, returned](CommandCall call, Responder responder) {
    auto request = parseSaveRequest(call.args);
    if (!request) return responder.answer(CommandResult::error(request.error()));
    // The Responder moves into shared ownership so the completion callback, which the panel may
    // call after this handler has returned, can still answer.
    auto pending = std::make_shared<Responder>(std::move(responder));
    panel(request.value(), call.window, [returned, pending](std::optional<std::string> chosen) {
      // Cancelling answers ok with no value, and nothing is remembered.
      if (!chosen) return pending->answer(CommandResult::ok());
      // The path the person chose may be written, also outside the standing folders.
      returned->remember(*chosen);
      pending->answer(CommandResult::ok(nlohmann::json(*chosen)));
    });
  });
}

CommandHandler messageHandler(MessageBox box, bool asksYesOrNo) {
  return onMainThreadLater([box, asksYesOrNo](CommandCall call, Responder responder) {
    auto message = requiredText(call, "message");
    if (!message) return responder.answer(CommandResult::error(message.error()));
    auto title = optionalText(call, "title");
    if (!title) return responder.answer(CommandResult::error(title.error()));
    auto pending = std::make_shared<Responder>(std::move(responder));
    box({message.value(), title.value(), asksYesOrNo}, call.window, [pending, asksYesOrNo](bool ok) {
      // A plain message answers ok without a value even though the box reports a boolean.
      pending->answer(asksYesOrNo ? CommandResult::ok(nlohmann::json(ok)) : CommandResult::ok());
    });
  });
}

}  // namespace

CommandSet dialogCommandSet(SavePanel panel, MessageBox box, std::shared_ptr<SavePanelPaths> returned) {
  CommandSet set{"dialog", {}, std::string(dialogReplacementScript()), nullptr, nullptr};
  set.handlers["save"] = saveHandler(std::move(panel), std::move(returned));
  set.handlers["message"] = messageHandler(box, false);
  set.handlers["confirm"] = messageHandler(box, true);
  return set;
}

}  // namespace shell
