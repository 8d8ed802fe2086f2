// The one way from the interface to the native side. Everything else calls `invoke`.

export type InvokeArgs = Record<string, unknown> | Uint8Array | ArrayBuffer;

export interface InvokeOptions {
  headers?: Record<string, string>;
}

/** Sends a named command; rejects with the native error text, a plain string. */
export type InvokeTransport = (command: string, args?: InvokeArgs, options?: InvokeOptions) => Promise<unknown>;

declare global {
  interface Window {
    __QUORVEX_IPC__?: { invoke: InvokeTransport };
  }
}

const pageBridge: InvokeTransport = (command, args, options) => {
  const bridge = globalThis.window?.__QUORVEX_IPC__;
  if (!bridge) return Promise.reject(`native bridge unavailable for ${command}`);
  return bridge.invoke(command, args, options);
};

let transport: InvokeTransport = pageBridge;

/** Tests put their own transport here; null restores the page bridge. */
export function setInvokeTransport(next: InvokeTransport | null): void {
  transport = next ?? pageBridge;
}

export function invoke(command: string, args?: InvokeArgs, options?: InvokeOptions): Promise<unknown> {
  return transport(command, args, options);
}
