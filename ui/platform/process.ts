// Starting the application again. Outside the desktop host the page reloads instead.
import { isDesktopHost } from './desktopHost';
import { invoke } from './hostBridge';

export async function relaunch(): Promise<void> {
  if (!isDesktopHost()) {
    if (typeof location !== 'undefined') location.reload();
    return;
  }
  await invoke('process.relaunch');
}
