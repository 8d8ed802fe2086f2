#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/bridge/command_set.h"

namespace shell {

// Defines window.__QUORVEX_IPC__.invoke(command, args?, options?) -> Promise in frames of the
// application's origin only. `args` is an object sent as JSON, or a Uint8Array / ArrayBuffer /
// typed array whose bytes are sent as they are; `options.headers` travels beside them. The
// promise resolves with the command's JSON answer or rejects with its error text, a plain
// string. The interface's transport module relies on this name and signature. Every call carries
// `pageKey`, which no frame of another origin (a sandboxed one among them) can read: the shell
// refuses calls without it. REQUIRES: `pageKey` holds only letters and digits.
std::string bridgeScript(std::string_view pageKey);

// The link opener's script: a primary-button click on a link to http:, https:, mailto: or tel:
// that opens a new window (target "_blank", or Ctrl or Shift held) is handed to the system.
std::string_view linkInterceptionScript();

// The dialog set's script: alert() sends "plugin:dialog|message" and returns nothing; confirm()
// sends "plugin:dialog|confirm" and returns its promise.
std::string_view dialogReplacementScript();

// The top frame's script that posts to the handler kKeyCountHandlerName the running count of
// trusted key presses (keydown) the page has taken, a number, as each one reaches the page.
std::string keyCountScript();

// What every frame runs before its own scripts, in order: the bridge, then the scripts of the
// command sets in registration order. Without the bridge (another origin) the others do nothing.
std::vector<std::string> pageScriptsInOrder(const std::vector<CommandSet>& sets, std::string_view pageKey);

}  // namespace shell
