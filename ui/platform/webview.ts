// Web-view capabilities of the host window.
import { hostBridge, invoke } from './hostBridge';

/**
 * Sets the zoom factor of the page's web view. Outside the desktop host the
 * browser keeps its own zoom, so nothing happens. Failures are swallowed: the
 * zoom is cosmetic and callers never wait for it.
 */
export function setWebviewZoom(value: number): Promise<void> {
  if (hostBridge() === null || !Number.isFinite(value) || value <= 0) return Promise.resolve();
  return invoke('webview.set_zoom', { value }).then(
    () => undefined,
    () => undefined,
  );
}
