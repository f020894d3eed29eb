// Whether the host window is in full screen. One follower serves every component
// that asks: it asks the window once, then follows the event until the last one leaves.
import { useSyncExternalStore } from 'react';
import { hostBridge, invoke, listen } from './hostBridge';

/** Shell command that answers whether the host window is in full screen. */
export const WINDOW_IS_FULLSCREEN_COMMAND = 'window.is_fullscreen';
export const FULLSCREEN_EVENT = 'window:fullscreen';

let fullscreen = false;
const watchers = new Set<{ onChange: () => void }>();
let stopFollowing: (() => void) | null = null;

function setFullscreen(value: boolean): void {
  if (value === fullscreen) return;
  fullscreen = value;
  for (const watcher of [...watchers]) watcher.onChange();
}

function followHost(): () => void {
  let active = true;
  let unlisten: (() => void) | null = null;
  void (async () => {
    try {
      const value = await invoke<unknown>(WINDOW_IS_FULLSCREEN_COMMAND);
      if (active && typeof value === 'boolean') setFullscreen(value);
    } catch {
      // keep the last known state
    }
    if (!active) return;
    unlisten = listen(FULLSCREEN_EVENT, (payload) => {
      if (active && typeof payload === 'boolean') setFullscreen(payload);
    });
  })();
  return () => {
    active = false;
    unlisten?.();
  };
}

/** Calls `onChange` on every change of the full-screen state; returns the unsubscriber. */
export function subscribeFullscreen(onChange: () => void): () => void {
  const watcher = { onChange };
  watchers.add(watcher);
  if (watchers.size === 1 && hostBridge() !== null) stopFollowing = followHost();
  return () => {
    if (!watchers.delete(watcher) || watchers.size > 0) return;
    stopFollowing?.();
    stopFollowing = null;
    fullscreen = false;
  };
}

/** The full-screen state as last known; false while nobody follows it. */
export function isFullscreen(): boolean {
  return fullscreen;
}

/** Whether the host window is in full screen; always false outside the desktop host. */
export function useFullscreen(): boolean {
  return useSyncExternalStore(subscribeFullscreen, isFullscreen, () => false);
}
