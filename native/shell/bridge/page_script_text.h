#pragma once

#include <string_view>

// The page scripts as their files under native/shell/bridge/ hold them, compiled in by the build.
// The bridge's still has its marks to fill (see bridgeScript).
namespace shell::page_script_text {

std::string_view bridge();             // bridge_script.js
std::string_view linkInterception();   // link_interception.js
std::string_view dialogReplacement();  // dialog_replacement.js

}  // namespace shell::page_script_text
