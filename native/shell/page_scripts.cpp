/*
 * Produces the scripts injected into each page. The bridge script freezes an invoke function onto
 * a window global that sends commands to native code. Helper scripts reach the same global to
 * route link clicks and alert/confirm through commands. The bridge is built from a template whose
 * @…@ markers are filled with the origin, the page key, the message handler name, the IPC path and
 * two header names. pageScriptsInOrder puts the bridge first and then each command set's own page
 * script, so that scripts added later can find the global.
 */
#include "shell/page_scripts.h"

#include <utility>

#include "shell/app_scheme.h"

namespace shell {

std::string bridgeScript(std::string_view pageKey) {
  // The page's own scripts run later and may replace globals: everything is captured first.
  std::string script = R"js((() => {
  // A frame of another origin (a sandboxed one is "null") gets no bridge and never sees the key.
  if (window.origin !== '@ORIGIN@' || window.__QUORVEX_IPC__) return;
  const key = '@KEY@';
  const channel = window.webkit.messageHandlers.@HANDLER@;
  const post = channel.postMessage.bind(channel);
  const send = window.fetch.bind(window);
  const parse = JSON.parse;
  const stringify = JSON.stringify;
  const assign = Object.assign;
  const toText = String;
  const wellFormed = String.prototype.toWellFormed;
  // A lone surrogate has no UTF-8 form; as U+FFFD the name reaches the table and is refused there.
  const nameOf = (command) => (wellFormed ? wellFormed.call(toText(command)) : toText(command));
  const asText = (failure) =>
    typeof failure === 'string' ? failure
      : toText(failure !== null && typeof failure === 'object' && 'message' in failure ? failure.message : failure);
  const settle = (text) => {
    let answer;
    try { answer = parse(text); } catch (failure) { throw asText(failure); }
    if (answer.ok) return answer.value;
    throw answer.error;
  };
  const refuse = (failure) => { throw asText(failure); };
  const bytesOf = (args) => {
    if (args instanceof ArrayBuffer) return new Uint8Array(args);
    if (ArrayBuffer.isView(args)) return new Uint8Array(args.buffer, args.byteOffset, args.byteLength);
    return null;
  };
  const invoke = (command, args, options) => {
    try {
      const headers = (options && options.headers) || {};
      const bytes = bytesOf(args);
      if (bytes === null) {
        const payload = stringify({ args: args === undefined ? {} : args, headers });
        return post({ command: nameOf(command), payload, key }).then(settle, refuse);
      }
      return send('@ORIGIN@@IPC_PATH@' + encodeURIComponent(nameOf(command)), {
        method: 'POST',
        body: bytes,
        headers: assign({}, headers, {
          'Content-Type': 'application/octet-stream',
          '@BODY_SIZE@': toText(bytes.byteLength),
          '@KEY_HEADER@': key,
        }),
      }).then((response) => response.text()).then(settle, refuse);
    } catch (failure) {
      return Promise.reject(asText(failure));
    }
  };
  Object.defineProperty(window, '__QUORVEX_IPC__', {
    value: Object.freeze({ invoke }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
)js";
  // The fills are applied in array order, so the adjoining "@ORIGIN@@IPC_PATH@" becomes the
  // origin, then the path, over two passes.
  const std::pair<std::string_view, std::string_view> fills[] = {
      {"@ORIGIN@", kAppOrigin}, {"@KEY@", pageKey}, {"@HANDLER@", kMessageHandlerName}, {"@IPC_PATH@", kIpcPath},
      {"@BODY_SIZE@", kBodySizeHeader}, {"@KEY_HEADER@", kPageKeyHeader}};
  // The search resumes just past the inserted value, so a value is never rescanned. Replacing
  // "@KEY@" found at 10 with a 32-character key continues the search at 42.
  for (const auto& [mark, value] : fills)
    for (auto at = script.find(mark); at != std::string::npos; at = script.find(mark, at + value.size()))
      script.replace(at, mark.size(), value);
  return script;
}

// Does nothing without the bridge, so it must run after the bridge script. It acts only on
// primary-button clicks with no meta or alt key that no handler has prevented. The link must be an
// anchor found along composedPath, so links inside shadow roots count, and its target must be
// _blank or ctrl/shift must be held. The resolved URL must use http, https, mailto or tel. Such a
// click is cancelled and handed to the opener command; all others keep their default. For SVG
// links, href is an object whose baseVal addressOf reads.
std::string_view linkInterceptionScript() {
  return R"js((() => {
  const ipc = window.__QUORVEX_IPC__;
  if (!ipc) return;
  const handedOver = ['http:', 'https:', 'mailto:', 'tel:'];
  const addressOf = (link) => {
    const href = link.href;
    if (typeof href === 'string') return href;
    return href && typeof href.baseVal === 'string' ? href.baseVal : '';
  };
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.composedPath().find(
      (node) => node && typeof node.nodeName === 'string' && node.nodeName.toUpperCase() === 'A');
    if (!link) return;
    const address = addressOf(link);
    if (!address) return;
    const target = typeof link.target === 'string' ? link.target : link.target && link.target.baseVal;
    if (!(target === '_blank' || event.ctrlKey || event.shiftKey)) return;
    let url;
    try { url = new URL(address, document.baseURI); } catch { return; }
    if (!handedOver.includes(url.protocol)) return;
    event.preventDefault();
    ipc.invoke('plugin:opener|open_url', { url: url.href });
  });
})();
)js";
}

// Both functions turn the message into a String. alert returns without waiting, while confirm now
// returns the command's promise rather than a boolean.
std::string_view dialogReplacementScript() {
  return R"js((() => {
  const ipc = window.__QUORVEX_IPC__;
  if (!ipc) return;
  window.alert = function alert(message) {
    ipc.invoke('plugin:dialog|message', { message: String(message) });
  };
  window.confirm = async function confirm(message) {
    return ipc.invoke('plugin:dialog|confirm', { message: String(message) });
  };
})();
)js";
}

// The bridge is always first; sets without a pageScript add nothing, and the others follow in the
// order of sets.
std::vector<std::string> pageScriptsInOrder(const std::vector<CommandSet>& sets, std::string_view pageKey) {
  std::vector<std::string> scripts{bridgeScript(pageKey)};
  for (const CommandSet& set : sets)
    if (set.pageScript) scripts.push_back(*set.pageScript);
  return scripts;
}

}  // namespace shell
