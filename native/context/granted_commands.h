#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace context {

// Internal to the permission table and its manifests.
struct CommandGroup {
  std::string_view set;  // "window" for "plugin:window|..."
  std::vector<std::string_view> commands;
};

// The commands granted to the window "main", by command set in name order.
const std::array<CommandGroup, 13>& grantedCommands();

}  // namespace context
