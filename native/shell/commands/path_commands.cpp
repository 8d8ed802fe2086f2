/*
 * Provides the "path" command set, whose one worker handler answers the application's
 * configuration directory for the given identifier. It accepts only the argument
 * {"directory":"appConfig"}.
 */
#include "shell/commands/path_commands.h"

#include "schema/sql_command_set.h"
#include "shell/bridge/command_args.h"

namespace shell {
namespace {

constexpr const char* kAppConfig = "appConfig";

context::Status checkArguments(const CommandCall& call) {
  // Any other argument is refused before `directory` is read, e.g.
  // {"directory":"appConfig","x":1}.
  for (const auto& [name, value] : call.args.items())
    if (name != "directory") return invalidArgument(call, "unexpected argument `" + name + "`");
  auto directory = requiredText(call, "directory");
  if (!directory) return context::Error{directory.error()};
  // Only the exact text "appConfig" passes; any other directory name is refused.
  if (directory.value() != kAppConfig)
    return invalidArgument(call, "`directory` must be \"" + std::string(kAppConfig) + "\"");
  return context::okStatus();
}

}  // namespace

CommandSet pathCommandSet(std::string identifier) {
  CommandSet set{"path", {}, std::nullopt, nullptr, nullptr};
  set.handlers["resolve_directory"] = onWorker([identifier = std::move(identifier)](const CommandCall& call) {
    if (auto checked = checkArguments(call); !checked) return CommandResult::error(checked.error());
    // The folder the database load uses; the load creates it, a question about it must not.
    auto directory = sql::locateUserConfigDirectory(identifier);
    if (!directory) return CommandResult::error(directory.error());
    return CommandResult::ok(nlohmann::json(directory.value().string()));
  });
  return set;
}

}  // namespace shell
