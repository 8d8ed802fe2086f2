#include "shell/bridge/page_scripts.h"

#include <utility>

#include "shell/bridge/app_scheme.h"

namespace shell {

std::string bridgeScript(std::string_view pageKey) {
  // The page's own scripts run later and may replace globals or put setters and getters on the
  // prototypes: everything is captured first, and what holds the key (the message, the request
  // and its headers) has no prototype, so no page code is called with it or can look it up.
  std::string script = R"js((() => {
  // A frame of another origin (a sandboxed one is "null") gets no bridge and never sees the key.
  if (window.origin !== '@ORIGIN@' || window.__QUORVEX_IPC__) return;
  const key = '@KEY@';
  const channel = window.webkit.messageHandlers.@HANDLER@;
  const post = channel.postMessage.bind(channel);
  const send = window.fetch.bind(window);
  const parse = JSON.parse;
  const stringify = JSON.stringify;
  const bare = Object.create.bind(Object, null);
  const namesOf = Object.keys;
  const toText = String;
  const encode = encodeURIComponent;
  const rejected = Promise.reject.bind(Promise);
  const Bytes = Uint8Array;
  const Buffer = ArrayBuffer;
  const isView = ArrayBuffer.isView;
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
    if (args instanceof Buffer) return new Bytes(args);
    if (isView(args)) return new Bytes(args.buffer, args.byteOffset, args.byteLength);
    return null;
  };
  const binaryHeaders = (given, bytes) => {
    const headers = bare();
    const names = namesOf(given);
    for (let i = 0; i < names.length; i += 1) headers[names[i]] = toText(given[names[i]]);
    headers['Content-Type'] = 'application/octet-stream';
    headers['@BODY_SIZE@'] = toText(bytes.byteLength);
    headers['@KEY_HEADER@'] = key;
    return headers;
  };
  const invoke = (command, args, options) => {
    try {
      const headers = (options && options.headers) || {};
      const bytes = bytesOf(args);
      if (bytes === null) {
        const message = bare();
        message.command = nameOf(command);
        message.payload = stringify({ args: args === undefined ? {} : args, headers });
        message.key = key;
        return post(message).then(settle, refuse);
      }
      const request = bare();
      request.method = 'POST';
      request.body = bytes;
      request.headers = binaryHeaders(headers, bytes);
      return send('@ORIGIN@@IPC_PATH@' + encode(nameOf(command)), request)
        .then((response) => response.text()).then(settle, refuse);
    } catch (failure) {
      return rejected(asText(failure));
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
  const std::pair<std::string_view, std::string_view> fills[] = {
      {"@ORIGIN@", kAppOrigin},           {"@KEY@", pageKey},
      {"@HANDLER@", kMessageHandlerName}, {"@IPC_PATH@", kIpcPath},
      {"@BODY_SIZE@", kBodySizeHeader},   {"@KEY_HEADER@", kPageKeyHeader}};
  for (const auto& [mark, value] : fills)
    for (auto at = script.find(mark); at != std::string::npos; at = script.find(mark, at + value.size()))
      script.replace(at, mark.size(), value);
  return script;
}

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

std::vector<std::string> pageScriptsInOrder(const std::vector<CommandSet>& sets, std::string_view pageKey) {
  std::vector<std::string> scripts{bridgeScript(pageKey)};
  for (const CommandSet& set : sets)
    if (set.pageScript) scripts.push_back(*set.pageScript);
  return scripts;
}

}  // namespace shell
