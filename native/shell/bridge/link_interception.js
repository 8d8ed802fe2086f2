// The link opener's page script: a primary-button click on a web, mail or telephone link that
// would open a new window is handed to the system, and the window stays where it is.
(() => {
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
    const link = event
      .composedPath()
      .find((node) => node && typeof node.nodeName === 'string' && node.nodeName.toUpperCase() === 'A');
    if (!link) return;
    const address = addressOf(link);
    if (!address) return;
    const target = typeof link.target === 'string' ? link.target : link.target && link.target.baseVal;
    if (!(target === '_blank' || event.ctrlKey || event.shiftKey)) return;
    let url;
    try {
      url = new URL(address, document.baseURI);
    } catch {
      return;
    }
    if (!handedOver.includes(url.protocol)) return;
    event.preventDefault();
    ipc.invoke('plugin:opener|open_url', { url: url.href });
  });
})();
