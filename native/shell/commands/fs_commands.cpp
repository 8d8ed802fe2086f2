/*
 * Provides the "fs" command set: whole-file writes and staged writes, where a large file is begun,
 * appended to, then committed or discarded by number. All handlers run on workers and share one
 * FsState. The setup must compile the path scope before any handler runs, because every path is
 * admitted through it. Page loads and program exit drop every staged file.
 */
#include "shell/commands/fs_commands.h"

#include <charconv>
#include <optional>

#include "shell/bridge/command_args.h"
#include "shell/commands/staged_writes.h"

namespace shell {
namespace {

// A few exports or saves at a time; each holds a file open.
constexpr std::size_t kMaxStagedFiles = 4;

// Filled by the setup before any call; only read afterwards, but for the staged files.
struct FsState {
  std::shared_ptr<SavePanelPaths> returned;
  ScopeFolders folders;
  // Stays empty until setup succeeds; admittedPath dereferences it without checking.
  std::optional<PathScope> scope;
  StagedWrites staged{kMaxStagedFiles};
};

// The scope's answer for the request's `path` header.
context::Result<std::string> admittedPath(const FsState& state, const CommandCall& call) {
  auto path = call.headers.find("path");
  // The path comes from a header, since the request body carries the file's bytes.
  if (path == call.headers.end()) return context::Error{call.command + " expects the header `path`"};
  return state.scope->admit(path->second);
}

CommandResult stageFile(FsState& state, const CommandCall& call) {
  if (!call.body) return CommandResult::error("stage_file expects the file's first bytes as the request body");
  auto admitted = admittedPath(state, call);
  if (!admitted) return CommandResult::error(admitted.error());
  // The answered number names this staged file in later append, commit and discard calls.
  auto number = state.staged.begin(admitted.value(), *call.body);
  return number ? CommandResult::ok(nlohmann::json(number.value())) : CommandResult::error(number.error());
}

// The `stage` header: the decimal number that stage_file answered.
std::optional<std::uint64_t> stageHeader(const CommandCall& call) {
  auto header = call.headers.find("stage");
  // A missing or empty header gives nullopt, which appendStaged reports as its own error.
  if (header == call.headers.end() || header->second.empty()) return std::nullopt;
  const char* const end = header->second.data() + header->second.size();
  std::uint64_t number = 0;
  auto [stop, failure] = std::from_chars(header->second.data(), end, number);
  // from_chars must consume the whole header, so "12x" stops at 'x' and is refused. A sign, or a
  // value past the uint64 range, is refused too.
  if (failure != std::errc() || stop != end) return std::nullopt;
  return number;
}

CommandResult appendStaged(FsState& state, const CommandCall& call) {
  if (!call.body) return CommandResult::error("append_staged expects the bytes as the request body");
  auto number = stageHeader(call);
  if (!number) return CommandResult::error("append_staged expects the header `stage`, the number of the file");
  auto appended = state.staged.append(*number, *call.body);
  return appended ? CommandResult::ok() : CommandResult::error(appended.error());
}

CommandResult writeFile(const FsState& state, const CommandCall& call) {
  if (!call.body) return CommandResult::error("write_file expects the file's bytes as the request body");
  auto admitted = admittedPath(state, call);
  if (!admitted) return CommandResult::error(admitted.error());
  auto options = call.headers.find("options");
  WriteOptions writeOptions = parseWriteOptions(
      options == call.headers.end() ? std::nullopt : std::optional<std::string_view>(options->second));
  auto written = writeFileBytes(admitted.value(), *call.body, writeOptions);
  return written ? CommandResult::ok() : CommandResult::error(written.error());
}

}  // namespace

CommandSet fsCommandSet(std::shared_ptr<SavePanelPaths> returned, ScopeFolders folders) {
  // One state is shared by every handler, onEvent and setup, so staged files persist across calls
  // until they are committed, discarded or dropped by an event.
  auto state = std::make_shared<FsState>();
  state->returned = std::move(returned);
  state->folders = std::move(folders);
  CommandSet set{"fs", {}, std::nullopt, nullptr, nullptr};
  set.handlers["write_file"] = onWorker([state](const CommandCall& call) { return writeFile(*state, call); });
  set.handlers["stage_file"] = onWorker([state](const CommandCall& call) { return stageFile(*state, call); });
  set.handlers["append_staged"] = onWorker([state](const CommandCall& call) { return appendStaged(*state, call); });
  set.handlers["commit_staged"] = onWorker([state](const CommandCall& call) {
    // Unlike append_staged, commit and discard read `stage` from the call's arguments through
    // requiredWholeNumber, not from a header.
    auto number = requiredWholeNumber(call, "stage");
    if (!number) return CommandResult::error(number.error());
    auto committed = state->staged.commit(number.value());
    return committed ? CommandResult::ok() : CommandResult::error(committed.error());
  });
  set.handlers["discard_staged"] = onWorker([state](const CommandCall& call) {
    auto number = requiredWholeNumber(call, "stage");
    if (!number) return CommandResult::error(number.error());
    // The answer is ok whatever the number named, since discard reports nothing.
    state->staged.discard(number.value());
    return CommandResult::ok();
  });
  // A page that has gone, or a program that ends, leaves no temporary file of its own behind.
  set.onEvent = [state](RunEvent event) {
    if (event == RunEvent::kPageLoad || event == RunEvent::kExit) state->staged.discardAll();
  };
  set.setup = [state](const SetupContext& setup) -> context::Status {
    // With no "fs" entry in the permission table, an empty default scope is compiled instead of
    // failing.
    auto scope = PathScope::create(setup.application.authority.globalScope("fs").value_or(context::CommandSetScope{}),
                                   state->folders, *state->returned);
    if (!scope) return context::Error{"the file-system scope is invalid: " + scope.error()};
    // The scope is filled only after it compiled, so a failed setup leaves it empty.
    state->scope.emplace(std::move(scope).value());
    return context::okStatus();
  };
  return set;
}

}  // namespace shell
