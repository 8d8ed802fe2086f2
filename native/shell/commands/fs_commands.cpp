#include "shell/commands/fs_commands.h"

#include <optional>

namespace shell {
namespace {

// Filled by the setup before any call; only read afterwards.
struct FsState {
  std::shared_ptr<SavePanelPaths> returned;
  ScopeFolders folders;
  std::optional<PathScope> scope;
};

CommandResult writeFile(const FsState& state, const CommandCall& call) {
  if (!call.body) return CommandResult::error("write_file expects the file's bytes as the request body");
  auto path = call.headers.find("path");
  if (path == call.headers.end()) return CommandResult::error("write_file expects the header `path`");
  auto admitted = state.scope->admit(path->second);
  if (!admitted) return CommandResult::error(admitted.error());
  auto options = call.headers.find("options");
  WriteOptions writeOptions = parseWriteOptions(
      options == call.headers.end() ? std::nullopt : std::optional<std::string_view>(options->second));
  auto written = writeFileBytes(admitted.value(), *call.body, writeOptions);
  return written ? CommandResult::ok() : CommandResult::error(written.error());
}

}  // namespace

CommandSet fsCommandSet(std::shared_ptr<SavePanelPaths> returned, ScopeFolders folders) {
  auto state = std::make_shared<FsState>(FsState{std::move(returned), std::move(folders), std::nullopt});
  CommandSet set{"fs", {}, std::nullopt, nullptr, nullptr};
  set.handlers["write_file"] = onWorker([state](const CommandCall& call) { return writeFile(*state, call); });
  set.setup = [state](const SetupContext& setup) -> context::Status {
    auto scope = PathScope::create(setup.application.authority.globalScope("fs").value_or(context::CommandSetScope{}),
                                   state->folders, *state->returned);
    if (!scope) return context::Error{"the file-system scope is invalid: " + scope.error()};
    state->scope.emplace(std::move(scope).value());
    return context::okStatus();
  };
  return set;
}

}  // namespace shell
