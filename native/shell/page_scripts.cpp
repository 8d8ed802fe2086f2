#include "shell/page_scripts.h"

namespace shell {

std::string_view bridgeScript() {
  // The page's own scripts run later and may replace globals: everything is captured first.
  return R"js((() => {
  if (window.__QUORVEX_IPC__) return;
  const channel = window.webkit.messageHandlers.quorvexIpc;
  const post = channel.postMessage.bind(channel);
  const send = window.fetch.bind(window);
  const parse = JSON.parse;
  const stringify = JSON.stringify;
  const asText = (failure) =>
    typeof failure === 'string' ? failure
      : String(failure !== null && typeof failure === 'object' && 'message' in failure ? failure.message : failure);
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
        return post({ command: String(command), payload }).then(settle, refuse);
      }
      return send('quorvex://localhost/__quorvex_ipc__/' + encodeURIComponent(String(command)), {
        method: 'POST',
        body: bytes,
        headers: Object.assign({}, headers, {
          'Content-Type': 'application/octet-stream',
          'Quorvex-Body-Size': String(bytes.byteLength),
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
}

std::string_view linkInterceptionScript() {
  return R"js((() => {
  const ipc = window.__QUORVEX_IPC__;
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
  window.alert = function alert(message) {
    ipc.invoke('plugin:dialog|message', { message: String(message) });
  };
  window.confirm = async function confirm(message) {
    return ipc.invoke('plugin:dialog|confirm', { message: String(message) });
  };
})();
)js";
}

std::vector<std::string> pageScriptsInOrder(const std::vector<CommandSet>& sets) {
  std::vector<std::string> scripts{std::string(bridgeScript())};
  for (const CommandSet& set : sets)
    if (set.pageScript) scripts.push_back(*set.pageScript);
  return scripts;
}

}  // namespace shell
