/*
 * Reads typed arguments by name from a command call's JSON args, returning either the value or an
 * Error from invalidArgument that names the command and the argument.
 */
#include "shell/bridge/command_args.h"

namespace shell {

context::Error invalidArgument(const CommandCall& call, const std::string& why) {
  return {"invalid arguments for command " + call.identifier + ": " + why};
}

context::Result<std::string> requiredText(const CommandCall& call, const char* name) {
  auto value = call.args.find(name);
  // A missing name and a non-string value get the same message.
  if (value == call.args.end() || !value->is_string())
    return invalidArgument(call, std::string("`") + name + "` must be text");
  return value->get<std::string>();
}

context::Result<std::optional<std::string>> optionalText(const CommandCall& call, const char* name) {
  auto value = call.args.find(name);
  // Only a present, non-null value goes on to the type check.
  if (value == call.args.end() || value->is_null()) return std::optional<std::string>();
  if (!value->is_string()) return invalidArgument(call, std::string("`") + name + "` must be text");
  return std::optional<std::string>(value->get<std::string>());
}

context::Result<std::uint64_t> requiredWholeNumber(const CommandCall& call, const char* name) {
  auto value = call.args.find(name);
  // A negative integer fails here instead of wrapping into uint64. A float such as 3.0 also fails,
  // since only integer JSON kinds pass.
  const bool whole =
      value != call.args.end() && (value->is_number_unsigned() || (value->is_number_integer() && *value >= 0));
  if (!whole) return invalidArgument(call, std::string("`") + name + "` must be a whole number");
  return value->get<std::uint64_t>();
}

}  // namespace shell
