#include "shell/bridge/command_result.h"

namespace shell {

CommandResult CommandResult::okJson(std::string json, std::unique_ptr<HeldMemory> held) {
  // In place: a buffer with room for these few bytes moves its text up instead of copying it.
  json.insert(0, R"({"ok":true,"value":)");
  json += '}';
  return CommandResult(true, std::move(json), std::move(held));
}

CommandResult CommandResult::error(const std::string& text) {
  nlohmann::ordered_json answer = {{"ok", false}, {"error", text}};
  return CommandResult(false, answer.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), nullptr);
}

}  // namespace shell
