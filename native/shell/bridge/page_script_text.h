#pragma once

#include <string_view>

// The page scripts as their files under native/shell/bridge/ hold them, compiled in by the build.
// The bridge's and the key count's still have their marks to fill (see bridgeScript, keyCountScript).
namespace shell::page_script_text {

std::string_view bridge();             // bridge_script.js
std::string_view linkInterception();   // link_interception.js
std::string_view dialogReplacement();  // dialog_replacement.js
std::string_view keyCount();           // key_count.js

}  // namespace shell::page_script_text
