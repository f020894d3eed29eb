// The files opened or saved lately, newest first, kept in the preferences.
import { createStore } from 'zustand/vanilla';
import { readPreference, writePreference } from '../model/preferenceStorage';
import { fileNameOf } from './fileNames';

export const RECENT_FILES_KEY = 'tarvo4.recentFiles';
export const RECENT_FILES_LIMIT = 12;

export interface RecentFile {
  path: string;
  name: string;
  /** Milliseconds since the epoch. */
  openedAt: number;
  /** A "data:image/" URL. */
  thumbnail?: string;
}

export interface RecentFilesState {
  list: RecentFile[];
  addRecentFile(path: string, name?: string, thumbnail?: string): void;
  removeRecentFile(path: string): void;
  clearRecentFiles(): void;
}

const isImageUrl = (value: unknown): value is string => typeof value === 'string' && value.startsWith('data:image/');

function readEntry(value: unknown): RecentFile | null {
  if (typeof value !== 'object' || value === null) return null;
  const { path, name, openedAt, thumbnail } = value as Record<string, unknown>;
  if (typeof path !== 'string' || typeof name !== 'string' || typeof openedAt !== 'number') return null;
  const entry: RecentFile = { path, name, openedAt };
  if (isImageUrl(thumbnail)) entry.thumbnail = thumbnail;
  return entry;
}

/** The stored list: well-formed entries only, at most the limit; anything unreadable gives []. */
export function loadRecentFiles(): RecentFile[] {
  try {
    const parsed: unknown = JSON.parse(readPreference(RECENT_FILES_KEY) ?? '[]');
    if (!Array.isArray(parsed)) return [];
    return parsed
      .map(readEntry)
      .filter((entry): entry is RecentFile => entry !== null)
      .slice(0, RECENT_FILES_LIMIT);
  } catch {
    return [];
  }
}

function store(list: RecentFile[]): void {
  writePreference(RECENT_FILES_KEY, JSON.stringify(list));
}

export const recentFilesStore = createStore<RecentFilesState>()((set, get) => ({
  list: loadRecentFiles(),
  addRecentFile(path, name, thumbnail) {
    if (path === '') return;
    const previous = get().list.find((entry) => entry.path === path);
    const entry: RecentFile = { path, name: name ?? fileNameOf(path), openedAt: Date.now() };
    const picture = isImageUrl(thumbnail) ? thumbnail : previous?.thumbnail;
    if (picture) entry.thumbnail = picture;
    const list = [entry, ...get().list.filter((e) => e.path !== path)].slice(0, RECENT_FILES_LIMIT);
    set({ list });
    store(list);
  },
  removeRecentFile(path) {
    const list = get().list.filter((entry) => entry.path !== path);
    set({ list });
    store(list);
  },
  clearRecentFiles() {
    set({ list: [] });
    store([]);
  },
}));
