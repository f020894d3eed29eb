// Paths: the host resolves its folders and joins paths; outside it the same rules run here on
// the in-memory store's folders.
import { isDesktopHost } from './desktopHost';
import { invoke } from './hostBridge';

/** Folders of the in-memory store used outside the desktop host. */
export const MEMORY_APP_DATA_DIR = '/memory/app-data';
export const MEMORY_DOCUMENT_DIR = '/memory/documents';

/** The application's data folder. */
export function appDataDir(): Promise<string> {
  if (!isDesktopHost()) return Promise.resolve(MEMORY_APP_DATA_DIR);
  return invoke<string>('path.app_data_dir');
}

/** The user's documents folder. */
export function documentDir(): Promise<string> {
  if (!isDesktopHost()) return Promise.resolve(MEMORY_DOCUMENT_DIR);
  return invoke<string>('path.document_dir');
}

/** Joins path parts with "/"; an absolute part starts over, empty parts are skipped. */
export function joinLocal(...parts: string[]): string {
  let out = '';
  for (const part of parts) {
    if (part === '') continue;
    if (part.startsWith('/') || out === '') out = part;
    else out = out.endsWith('/') ? out + part : `${out}/${part}`;
  }
  return out;
}

/** The folder part of a path; fails for a path without one. */
export function dirnameLocal(path: string): string {
  const trimmed = path.length > 1 ? path.replace(/\/+$/, '') : path;
  const cut = trimmed.lastIndexOf('/');
  if (cut < 0 || trimmed === '/') throw new Error(`path ${path} has no folder part`);
  return cut === 0 ? '/' : trimmed.slice(0, cut);
}

export function join(...parts: string[]): Promise<string> {
  if (!isDesktopHost()) return Promise.resolve(joinLocal(...parts));
  return invoke<string>('path.join', { paths: parts });
}

export function dirname(path: string): Promise<string> {
  if (!isDesktopHost()) {
    try {
      return Promise.resolve(dirnameLocal(path));
    } catch (e) {
      return Promise.reject(e);
    }
  }
  return invoke<string>('path.dirname', { path });
}
