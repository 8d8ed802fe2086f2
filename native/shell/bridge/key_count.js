// Tells the shell how many keys the page has taken, as each one reaches it, so that a click the
// shell holds back goes on only once the keys given before it have arrived.
(() => {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers['@HANDLER@'];
  if (!channel) return;
  const post = channel.postMessage.bind(channel);
  let taken = 0;
  window.addEventListener(
    'keydown',
    (event) => {
      if (!event.isTrusted) return;
      taken += 1;
      post(taken);
    },
    true,
  );
})();
