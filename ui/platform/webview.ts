// Web-view capabilities of the host window.
import type { SettingsStore } from '../foundation/settingsStore';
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

/**
 * Keeps the web view's zoom on the zoom preference: the stored value at once, then
 * every change. Returns the unsubscriber.
 */
export function followZoomPreference(
  store: SettingsStore,
  apply: (value: number) => Promise<void> | void = setWebviewZoom,
): () => void {
  const zoom = (value: number) => {
    try {
      void Promise.resolve(apply(value)).catch(() => undefined);
    } catch {
      // zoom is cosmetic
    }
  };
  return store.subscribe((state) => state.uiZoom, zoom, { fireImmediately: true });
}
