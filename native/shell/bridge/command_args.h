#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "context/result.h"
#include "shell/bridge/command_set.h"

namespace shell {

// Argument readers for handlers. Failures name the command and the argument, e.g.
// "invalid arguments for command plugin:sql|select: `query` must be text".
context::Error invalidArgument(const CommandCall& call, const std::string& why);

context::Result<std::string> requiredText(const CommandCall& call, const char* name);
// Missing or null gives nullopt; anything else that is not text fails.
context::Result<std::optional<std::string>> optionalText(const CommandCall& call, const char* name);
// A whole number from 0 up, such as a number the native side handed out.
context::Result<std::uint64_t> requiredWholeNumber(const CommandCall& call, const char* name);

}  // namespace shell
