// The host calls the shell makes, on the platform's capability calls: window operations of the
// title bar, the close request, the command line, the version and the clipboard picture.
import { getAppVersion as hostAppVersion } from '../platform/app';
import { getMatches, type CliMatches } from '../platform/cli';
import { writeRgba } from '../platform/clipboard';
import * as hostWindow from '../platform/window';

export type { CliMatches };

async function quietly(action: () => Promise<void>): Promise<void> {
  try {
    await action();
  } catch {
    // a failing window call is not reported to the user
  }
}

export const minimizeWindow = () => quietly(hostWindow.minimizeWindow);
export const toggleMaximizeWindow = () => quietly(hostWindow.toggleMaximizeWindow);
/** Asks the window to close; the application root's guard answers the close request. */
export const closeWindow = () => quietly(hostWindow.closeWindow);
export const startWindowDrag = () => quietly(hostWindow.startDragging);

export async function isWindowMaximized(): Promise<boolean> {
  try {
    return await hostWindow.isMaximized();
  } catch {
    return false;
  }
}

/** Destroys the window at once (no close request); rejects when the host cannot. */
export const destroyWindow = (): Promise<void> => hostWindow.destroyWindow();
/** Closes the window; with the hold on close requests released it closes without asking again. */
export const forceCloseWindow = (): Promise<void> => hostWindow.closeWindow();

/** Holds the window's close requests and hands them to `handler`; returns the release. */
export function subscribeCloseRequests(handler: () => void): () => void {
  let released = false;
  let release: (() => void) | null = null;
  void hostWindow
    .onCloseRequested(handler)
    .then((stop) => {
      if (released) stop();
      else release = stop;
    })
    .catch((error) => console.warn('[App] close requests cannot be held:', error));
  return () => {
    released = true;
    release?.();
  };
}

export const getCliMatches = getMatches;

/** The project path given on the command line: a non-empty text, else null. */
export function cliFileArgument(matches: CliMatches | null | undefined): string | null {
  const value = matches?.args?.file?.value;
  return typeof value === 'string' && value.length > 0 ? value : null;
}

export async function getAppVersion(): Promise<string | null> {
  try {
    const version = await hostAppVersion();
    return typeof version === 'string' && version.length > 0 ? version : null;
  } catch {
    return null;
  }
}

/** Hands RGBA pixels to the host clipboard as a picture. */
export async function writeClipboardPicture(rgba: Uint8ClampedArray, width: number, height: number): Promise<void> {
  await writeRgba(new Uint8Array(rgba.buffer, rgba.byteOffset, rgba.byteLength), width, height);
}
