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

/** True for an http or https address that parses: the only ones the page opens outside itself. */
export function isWebAddress(address: string): boolean {
  try {
    const { protocol } = new URL(address);
    return protocol === 'http:' || protocol === 'https:';
  } catch {
    return false;
  }
}

/**
 * Opens a web address with the system handler in the host, else in a new browser window.
 * Anything but an http or https address is ignored with a log line.
 */
export async function openExternal(address: string): Promise<void> {
  if (!isWebAddress(address)) {
    console.warn('[openExternal] not a web address, ignored:', address);
    return;
  }
  await openWithSystem(address);
}
