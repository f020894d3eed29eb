// The host's self-updater: the check, and the download and install with progress. Outside the
// desktop host there are no updates.
import { isDesktopHost } from './desktopHost';
import { invoke, listen } from './hostBridge';

export const UPDATER_PROGRESS_EVENT = 'updater:progress';

export type DownloadEvent =
  | { event: 'Started'; data: { contentLength: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

export interface Update {
  version: string;
  currentVersion: string;
  /** Release notes of the manifest, when it has any. */
  body: string | null;
  date: string | null;
  /** Downloads, checks the signature, installs and starts the new version. */
  downloadAndInstall(onEvent?: (event: DownloadEvent) => void): Promise<void>;
}

interface UpdateRecord {
  version: string;
  currentVersion: string;
  body: string | null;
  date: string | null;
}

/** The newer version the manifest offers, or null when there is none (always null outside the host). */
export async function check(): Promise<Update | null> {
  if (!isDesktopHost()) return null;
  const found = await invoke<UpdateRecord | null>('updater.check');
  if (!found) return null;
  return {
    version: found.version,
    currentVersion: found.currentVersion,
    body: found.body ?? null,
    date: found.date ?? null,
    async downloadAndInstall(onEvent) {
      const stop = onEvent ? listen(UPDATER_PROGRESS_EVENT, (payload) => onEvent(payload as DownloadEvent)) : () => {};
      try {
        await invoke('updater.download_and_install');
      } finally {
        stop();
      }
    },
  };
}
