// The page side of the desktop host's bridge. The host defines `window.__VARNEL_HOST__`
// by a script that runs before any of the page's own scripts; a plain browser has none.

export type HostEventHandler = (payload: unknown) => void;

export interface HostBridge {
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: HostEventHandler): () => void;
}

declare global {
  interface Window {
    __VARNEL_HOST__?: HostBridge;
  }
}

export function hostBridge(): HostBridge | null {
  if (typeof window === 'undefined') return null;
  const bridge = window.__VARNEL_HOST__;
  return bridge && typeof bridge.invoke === 'function' ? bridge : null;
}

/** Calls a shell capability or host command; rejects with the host's error text. */
export function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const bridge = hostBridge();
  if (!bridge) return Promise.reject(new Error(`invoke: not running in the desktop host (${cmd})`));
  return bridge.invoke(cmd, args) as Promise<T>;
}

/** Subscribes to a host event; outside the host nothing is ever delivered. */
export function listen(event: string, handler: HostEventHandler): () => void {
  const bridge = hostBridge();
  if (!bridge) return () => {};
  return bridge.listen(event, handler);
}
