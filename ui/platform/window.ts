// The host window as the page's own title bar uses it. Outside the desktop host the browser owns
// its window: the actions do nothing and the queries answer false.
import { isDesktopHost } from './desktopHost';
import { invoke, listen } from './hostBridge';

export const CLOSE_REQUESTED_EVENT = 'window:close_requested';

async function act(cmd: string, args: Record<string, unknown> = {}): Promise<void> {
  if (!isDesktopHost()) return;
  await invoke(cmd, args);
}

async function ask(cmd: string): Promise<boolean> {
  if (!isDesktopHost()) return false;
  return (await invoke<boolean>(cmd)) === true;
}

export const minimizeWindow = () => act('window.minimize');
export const toggleMaximizeWindow = () => act('window.toggle_maximize');
/** Asks the window to close; a close-request listener may hold it back. */
export const closeWindow = () => act('window.close');
/** Closes the window without asking. */
export const destroyWindow = () => act('window.destroy');
/** Moves the window with the pointer; call from a press in a drag region. */
export const startDragging = () => act('window.start_dragging');
export const setWindowSize = (width: number, height: number) => act('window.set_size', { width, height });

export async function setWindowTitle(title: string): Promise<void> {
  if (!isDesktopHost()) {
    if (typeof document !== 'undefined') document.title = title;
    return;
  }
  await invoke('window.set_title', { title });
}

export const isFullscreen = () => ask('window.is_fullscreen');
export const isMaximized = () => ask('window.is_maximized');
export const isMinimized = () => ask('window.is_minimized');

/**
 * Holds back every close of the window and calls `handler` instead; the handler destroys the
 * window when closing may go on. Returns the function that ends the hold.
 */
export async function onCloseRequested(handler: () => void): Promise<() => void> {
  if (!isDesktopHost()) return () => {};
  const stop = listen(CLOSE_REQUESTED_EVENT, () => handler());
  await invoke('event.listen', { event: CLOSE_REQUESTED_EVENT });
  let active = true;
  return () => {
    if (!active) return;
    active = false;
    stop();
    void invoke('event.unlisten', { event: CLOSE_REQUESTED_EVENT }).catch(() => {});
  };
}
