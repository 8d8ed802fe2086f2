#pragma once

#include <string_view>

namespace quorvex {

// Reverse-domain identifier of the application. It names the per-user configuration directory
// that holds the database, so changing it would make existing users lose sight of their data.
inline constexpr std::string_view kApplicationIdentifier = "za.co.quorvex.app";

}  // namespace quorvex
