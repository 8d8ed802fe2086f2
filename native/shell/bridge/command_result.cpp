#include "shell/bridge/command_result.h"

namespace shell {

std::string CommandResult::envelope() const {
  if (ok_) return R"({"ok":true,"value":)" + text_ + "}";
  nlohmann::ordered_json answer = {{"ok", false}, {"error", text_}};
  return answer.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace shell
