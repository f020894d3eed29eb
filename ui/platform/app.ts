// Facts about the running application from the host.
import { isDesktopHost } from './desktopHost';
import { invoke } from './hostBridge';

/** The running version, or null outside the desktop host. */
export async function getAppVersion(): Promise<string | null> {
  if (!isDesktopHost()) return null;
  return invoke<string>('app.version');
}

export async function getAppName(): Promise<string | null> {
  if (!isDesktopHost()) return null;
  return invoke<string>('app.name');
}
