/*
 * Provides the "opener" command set, with handlers for opening addresses and revealing files that
 * run on workers. Both use injected UriLauncher and ItemRevealer functions held in a shared
 * OpenerState. Setup compiles the URL scope from the permission table before any call, because
 * open_url admits every address through it. The page script injected with the set is the
 * link-interception script.
 */
#include "shell/commands/opener_commands.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "shell/bridge/command_args.h"
#include "shell/bridge/page_scripts.h"
#include "shell/scopes/url_scope.h"

namespace shell {
namespace {

struct OpenerState {
  UriLauncher launch;
  ItemRevealer reveal;
  std::optional<UrlScope> scope;  // filled by the setup before any call
};

CommandResult openUrl(const OpenerState& state, const CommandCall& call) {
  auto url = requiredText(call, "url");
  if (!url) return CommandResult::error(url.error());
  // What gets launched is the scope's admitted value, not the raw argument.
  auto admitted = state.scope->admit(url.value());
  if (!admitted) return CommandResult::error(admitted.error());
  auto launched = state.launch(admitted.value());
  return launched ? CommandResult::ok() : CommandResult::error(launched.error());
}

context::Result<std::vector<std::string>> itemsOf(const CommandCall& call) {
  std::vector<std::string> paths;
  // `path` and `paths` may both be given, and their strings join in that order. Entries of `paths`
  // that are not text are skipped silently.
  if (auto path = call.args.find("path"); path != call.args.end() && path->is_string()) paths.push_back(*path);
  if (auto list = call.args.find("paths"); list != call.args.end() && list->is_array())
    for (const auto& path : *list)
      if (path.is_string()) paths.push_back(path);
  // This fails only when no text was found at all, e.g. {"paths":[1]} or {}.
  if (paths.empty()) return invalidArgument(call, "`path` must be text");
  return paths;
}

CommandResult revealItems(const OpenerState& state, const CommandCall& call) {
  auto paths = itemsOf(call);
  if (!paths) return CommandResult::error(paths.error());
  for (const std::string& path : paths.value()) {
    std::error_code error;
    // The error_code overload keeps exists from throwing and counts an error as missing. Relative
    // paths are refused before the file system is asked.
    if (!std::filesystem::path(path).is_absolute() || !std::filesystem::exists(path, error))
      return CommandResult::error("no such item: " + path);
    // Items are revealed one at a time, and the first failure ends the loop. Earlier items stay
    // revealed even though the answer is that error.
    auto revealed = state.reveal(path);
    if (!revealed) return CommandResult::error(revealed.error());
  }
  return CommandResult::ok();
}

}  // namespace

CommandSet openerCommandSet(UriLauncher launch, ItemRevealer reveal) {
  auto state = std::make_shared<OpenerState>(OpenerState{std::move(launch), std::move(reveal), std::nullopt});
  CommandSet set{"opener", {}, std::string(linkInterceptionScript()), nullptr, nullptr};
  set.handlers["open_url"] = onWorker([state](const CommandCall& call) { return openUrl(*state, call); });
  set.handlers["reveal_item_in_dir"] = onWorker([state](const CommandCall& call) { return revealItems(*state, call); });
  set.setup = [state](const SetupContext& setup) -> context::Status {
    auto scope =
        UrlScope::create(setup.application.authority.globalScope("opener").value_or(context::CommandSetScope{}));
    if (!scope) return context::Error{"the link opener's scope is invalid: " + scope.error()};
    state->scope.emplace(std::move(scope).value());
    return context::okStatus();
  };
  return set;
}

}  // namespace shell
