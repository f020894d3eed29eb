// Backups of the open document in the application's data folder, written every few minutes by
// the autosave timer and kept in generations per document within a total size.
import { isDesktopHost } from '../platform/desktopHost';
import { exists, mkdir, readDir, readTextFile, remove, stat, writeTextFile } from '../platform/fs';
import { appDataDir, join } from '../platform/path';
import { projectFingerprint, serializeProjectWithThumbnail, type PlainSource } from './projectFile';
import { PROJECT_FILE_EXTENSION } from './projectTypes';

export const AUTOSAVE_FOLDER = 'autosave';
export const UNSAVED_KEY = 'unsaved';
export const UNSAVED_MAX_GENERATIONS = 20;

const SUFFIX = PROJECT_FILE_EXTENSION;
const SEPARATOR = '__';

export interface AutoSaveResult {
  skipped: boolean;
  /** The backup written; null when skipped or outside the host. */
  path: string | null;
  fingerprint: string;
}

export interface BackupEntry {
  key: string;
  path: string;
  /** Milliseconds since the epoch. */
  mtime: number;
  /** Bytes; 0 when unknown. */
  size: number;
  /** The time in the file's name: orders backups written within one clock tick. */
  timestamp?: number;
}

export interface BackupItem {
  path: string;
  key: string;
  timestamp: number;
  /** Filled in later; "" at first. */
  thumbnail: string;
  size: number;
}

export interface PrunePlanOptions {
  maxGenerations: number;
  maxSizeBytes: number;
  unsavedKey?: string;
  unsavedMaxGenerations?: number;
  /** A backup never deleted (the one just written). */
  keepPath?: string;
}

/** The document's parts autosave needs; tests give their own. */
export interface AutoSaveWriter {
  fingerprint: (models: readonly PlainSource[]) => string;
  serialize: (models: readonly PlainSource[]) => { json: string };
}

const projectWriter: AutoSaveWriter = { fingerprint: projectFingerprint, serialize: serializeProjectWithThumbnail };

// ---- names ----

/** "unsaved" for an unbound document, else the djb2 hash of its path in hexadecimal. */
export function autoSaveKey(path: string | null): string {
  if (!path) return UNSAVED_KEY;
  let h = 5381;
  for (let i = 0; i < path.length; i++) h = ((h << 5) + h + path.charCodeAt(i)) | 0;
  return (h >>> 0).toString(16);
}

export function autoSaveFileName(key: string, timestamp: number): string {
  return `${key}${SEPARATOR}${timestamp}${SUFFIX}`;
}

/** Key and timestamp of a backup's file name; null for any other name. */
export function parseAutoSaveFileName(name: string): { key: string; timestamp: number } | null {
  if (!name.endsWith(SUFFIX)) return null;
  const stem = name.slice(0, -SUFFIX.length);
  const cut = stem.lastIndexOf(SEPARATOR);
  if (cut <= 0) return null;
  const digits = stem.slice(cut + SEPARATOR.length);
  const timestamp = Number(digits);
  if (digits.trim() === '' || !Number.isFinite(timestamp)) return null;
  return { key: stem.slice(0, cut), timestamp };
}

// ---- pruning ----

/** The backups to delete: generations per document first, then the oldest beyond the size limit. */
export function planAutoSavePrune(entries: readonly BackupEntry[], options: PrunePlanOptions): string[] {
  const generations = Math.max(1, Math.floor(options.maxGenerations));
  const limit = Math.max(0, options.maxSizeBytes);
  const unsavedGenerations = Math.max(1, Math.floor(options.unsavedMaxGenerations ?? generations));
  const kept = (e: BackupEntry) => e.path === options.keepPath;
  const older = (a: BackupEntry, b: BackupEntry) => a.mtime - b.mtime || (a.timestamp ?? 0) - (b.timestamp ?? 0);
  const marked = new Set<string>();

  const groups = new Map<string, BackupEntry[]>();
  for (const entry of entries) groups.set(entry.key, [...(groups.get(entry.key) ?? []), entry]);
  for (const [key, group] of groups) {
    const allowance = key === options.unsavedKey ? unsavedGenerations : generations;
    // The kept backup is the newest of its document whatever the clock says.
    const newestFirst = [...group].sort((a, b) => Number(kept(b)) - Number(kept(a)) || older(b, a));
    for (const entry of newestFirst.slice(allowance)) marked.add(entry.path);
  }

  const remaining = entries.filter((e) => !marked.has(e.path)).sort(older);
  let total = remaining.reduce((sum, e) => sum + e.size, 0);
  for (const entry of remaining) {
    if (total <= limit) break;
    if (kept(entry)) continue;
    marked.add(entry.path);
    total -= entry.size;
  }
  return [...marked];
}

let warnedKeptOverLimit = false;

async function backupFolder(): Promise<string> {
  return join(await appDataDir(), AUTOSAVE_FOLDER);
}

async function listBackupEntries(): Promise<BackupEntry[]> {
  const folder = await backupFolder();
  if (!(await exists(folder))) return [];
  const entries: BackupEntry[] = [];
  for (const entry of await readDir(folder)) {
    try {
      const parsed = parseAutoSaveFileName(entry.name);
      if (!parsed || entry.isDirectory) continue;
      const path = await join(folder, entry.name);
      let size = 0;
      let mtime = parsed.timestamp;
      try {
        const info = await stat(path);
        size = info.size;
        mtime = info.mtime ?? parsed.timestamp;
      } catch {
        // the name's timestamp stands in
      }
      entries.push({ key: parsed.key, path, mtime, size, timestamp: parsed.timestamp });
    } catch (error) {
      console.warn('[autoSave] エントリの処理に失敗 (スキップ):', entry.name, error);
    }
  }
  return entries;
}

/** Deletes the backups beyond the limits; `keepPath` (the one just written) stays. */
export async function pruneAutoSaves(maxGenerations: number, maxSizeBytes: number, keepPath?: string): Promise<void> {
  const entries = await listBackupEntries();
  const doomed = planAutoSavePrune(entries, {
    maxGenerations,
    maxSizeBytes,
    unsavedKey: UNSAVED_KEY,
    unsavedMaxGenerations: UNSAVED_MAX_GENERATIONS,
    keepPath,
  });
  const left = entries.filter((e) => !doomed.includes(e.path)).reduce((sum, e) => sum + e.size, 0);
  if (keepPath !== undefined && left > Math.max(0, maxSizeBytes) && !warnedKeptOverLimit) {
    warnedKeptOverLimit = true;
    console.warn(`[autoSave] the newest backup alone exceeds the size limit of ${maxSizeBytes} bytes; it is kept`);
  }
  for (const path of doomed) {
    try {
      await remove(path);
    } catch {
      // a backup that cannot be deleted stays until the next prune
    }
  }
}

// ---- writing ----

/** Writes a backup of the document unless nothing changed since the previous one. */
export async function writeAutoSave(
  models: readonly PlainSource[],
  lastSavedPath: string | null,
  nowMs: number,
  maxGenerations: number,
  maxSizeBytes: number,
  lastFingerprint: string | null,
  onStart?: () => void,
  writer: AutoSaveWriter = projectWriter,
): Promise<AutoSaveResult> {
  const fingerprint = writer.fingerprint(models);
  if (!isDesktopHost()) return { skipped: false, path: null, fingerprint };
  if (lastFingerprint !== null && lastFingerprint === fingerprint) return { skipped: true, path: null, fingerprint };
  onStart?.();
  const { json } = writer.serialize(models);
  const folder = await backupFolder();
  await mkdir(folder, { recursive: true });
  const path = await join(folder, autoSaveFileName(autoSaveKey(lastSavedPath), nowMs));
  await writeTextFile(path, json);
  try {
    await pruneAutoSaves(maxGenerations, maxSizeBytes, path);
  } catch (error) {
    console.warn('[autoSave] pruning failed:', error);
  }
  return { skipped: false, path, fingerprint };
}

// ---- the backup panel's calls ----

/** The backups, newest first; empty outside the host. */
export async function listAutoSaves(): Promise<BackupItem[]> {
  if (!isDesktopHost()) return [];
  const entries = await listBackupEntries();
  return entries
    .sort((a, b) => b.mtime - a.mtime)
    .map((e) => ({ path: e.path, key: e.key, timestamp: e.mtime, thumbnail: '', size: e.size }));
}

/** The thumbnail a backup holds; "" when it has none or cannot be read. */
export async function readAutoSaveThumbnail(path: string): Promise<string> {
  try {
    const value: unknown = JSON.parse(await readTextFile(path));
    const thumbnail = typeof value === 'object' && value !== null ? (value as { thumbnail?: unknown }).thumbnail : undefined;
    return typeof thumbnail === 'string' ? thumbnail : '';
  } catch {
    return '';
  }
}

export async function deleteAutoSave(path: string): Promise<void> {
  try {
    await remove(path);
  } catch {
    // already gone or not removable: the list shows what is left
  }
}
