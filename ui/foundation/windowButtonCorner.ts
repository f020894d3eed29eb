// The corner of the host window that holds the macOS window buttons. Tooltips keep
// out of it while the buttons show; the platform layer says when that is.
import { useSyncExternalStore } from 'react';
import { rectOf, type Rect } from './popupPlacement';

export const WINDOW_BUTTON_CORNER = rectOf(0, 0, 72, 48);

export interface WindowButtonsSource {
  /** Whether the window buttons show over the page now. */
  shown: () => boolean;
  /** Calls `onChange` whenever `shown` may have changed; returns the unsubscriber. */
  subscribe: (onChange: () => void) => () => void;
}

const NO_BUTTONS: WindowButtonsSource = { shown: () => false, subscribe: () => () => {} };
let source = NO_BUTTONS;

/** Sets where the answer comes from; null means the page has no window buttons over it. */
export function provideWindowButtons(next: WindowButtonsSource | null): void {
  source = next ?? NO_BUTTONS;
}

/** The corner to keep clear, or null while no window buttons show. */
export function useWindowButtonCorner(): Rect | null {
  const shown = useSyncExternalStore(source.subscribe, source.shown, () => false);
  return shown ? WINDOW_BUTTON_CORNER : null;
}
