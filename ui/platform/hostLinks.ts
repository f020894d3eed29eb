// Hands the base layer what only the host knows; the composition root calls it once, before
// the first render.
import { settingsStore } from '../foundation/settingsStore';
import { isMacUserAgent } from '../foundation/userAgent';
import { provideWindowButtons } from '../foundation/windowButtonCorner';
import { hostBridge } from './hostBridge';
import { isFullscreen, subscribeFullscreen } from './useFullscreen';
import { followZoomPreference } from './webview';

export function linkHost(): void {
  followZoomPreference(settingsStore);
  // The macOS window buttons sit over the page in the host window, except in full screen.
  provideWindowButtons({
    shown: () => hostBridge() !== null && isMacUserAgent() && !isFullscreen(),
    subscribe: subscribeFullscreen,
  });
}
