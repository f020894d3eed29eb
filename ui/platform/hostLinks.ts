// Hands the base layer what only the host knows. The page entry loads this module
// once, right after the preferences.
import { settingsStore } from '../foundation/settingsStore';
import { isMacUserAgent } from '../foundation/userAgent';
import { provideWindowButtons } from '../foundation/windowButtonCorner';
import { hostBridge } from './hostBridge';
import { isFullscreen, subscribeFullscreen } from './useFullscreen';
import { followZoomPreference } from './webview';

followZoomPreference(settingsStore);

// The macOS window buttons sit over the page in the host window, except in full screen.
provideWindowButtons({
  shown: () => hostBridge() !== null && isMacUserAgent() && !isFullscreen(),
  subscribe: subscribeFullscreen,
});
