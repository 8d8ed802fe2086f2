// The page's one way to the shell: window.__QUORVEX_IPC__.invoke. The shell fills in the marks
// (the origin, the page key, the handler's name, the call path and the header names) before it
// runs the script in a frame.
(() => {
  // A frame of another origin (a sandboxed one is "null") gets no bridge and never sees the key.
  if (window.origin !== '@ORIGIN@' || window.__QUORVEX_IPC__) return;
  // The page's own scripts run later and may replace globals or put setters and getters on the
  // prototypes: everything is captured first, and what holds the key (the message, the request
  // and its headers) has no prototype, so no page code is called with it or can look it up.
  const key = '@KEY@';
  const channel = window.webkit.messageHandlers['@HANDLER@'];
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
    typeof failure === 'string'
      ? failure
      : toText(failure !== null && typeof failure === 'object' && 'message' in failure ? failure.message : failure);
  const settle = (text) => {
    let answer;
    try {
      answer = parse(text);
    } catch (failure) {
      throw asText(failure);
    }
    if (answer.ok) return answer.value;
    throw answer.error;
  };
  const refuse = (failure) => {
    throw asText(failure);
  };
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
        .then((response) => response.text())
        .then(settle, refuse);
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
