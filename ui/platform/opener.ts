// Opening an address (or a file) with the system's handler. The host opens http, https and
// mailto addresses and files inside its scope; outside the host a new browser window opens.
import { isDesktopHost } from './desktopHost';
import { invoke } from './hostBridge';

const BROWSER_SCHEMES = ['http:', 'https:', 'mailto:'];

/** True for the addresses a browser window may open. */
export function isOpenableAddress(target: string): boolean {
  try {
    return BROWSER_SCHEMES.includes(new URL(target).protocol);
  } catch {
    return false;
  }
}

export async function openWithSystem(target: string): Promise<void> {
  if (isDesktopHost()) {
    await invoke('opener.open', { path: target });
    return;
  }
  if (!isOpenableAddress(target)) throw new Error(`not allowed to open ${target}`);
  window.open(target, '_blank', 'noopener,noreferrer');
}
