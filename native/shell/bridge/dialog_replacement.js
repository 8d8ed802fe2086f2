// The dialog set's page script: the page's alert and confirm go to the shell as commands.
(() => {
  const ipc = window.__QUORVEX_IPC__;
  if (!ipc) return;
  window.alert = function alert(message) {
    ipc.invoke('plugin:dialog|message', { message: String(message) });
  };
  window.confirm = async function confirm(message) {
    return ipc.invoke('plugin:dialog|confirm', { message: String(message) });
  };
})();
