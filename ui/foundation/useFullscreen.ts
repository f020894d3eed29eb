import { useEffect, useState } from 'react';
import { hostBridge, invoke, listen } from '../platform/hostBridge';

/** Shell command that answers whether the host window is in full screen. */
export const WINDOW_IS_FULLSCREEN_COMMAND = 'window.is_fullscreen';
export const FULLSCREEN_EVENT = 'window:fullscreen';

/** Whether the host window is in full screen; always false outside the desktop host. */
export function useFullscreen(): boolean {
  const [fullscreen, setFullscreen] = useState(false);
  useEffect(() => {
    if (hostBridge() === null) return;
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
  }, []);
  return fullscreen;
}

/** True on macOS, judged from the user agent. */
export function isMacUserAgent(): boolean {
  if (typeof navigator === 'undefined') return false;
  return /Mac|iPhone|iPad/.test(navigator.platform ?? '') || /Mac OS X/.test(navigator.userAgent ?? '');
}
