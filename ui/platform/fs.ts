// File access. Inside the desktop host every call goes to the host, which allows only paths of
// the file-system scope; outside it the files live in an in-memory store for the page's life.
import { isDesktopHost } from './desktopHost';
import { base64ToBytes, bytesToBase64 } from './bytes';
import { hostBridge, invoke } from './hostBridge';
import { MEMORY_APP_DATA_DIR, MEMORY_DOCUMENT_DIR, dirnameLocal } from './path';

export interface DirEntry {
  name: string;
  isDirectory: boolean;
  isFile: boolean;
  isSymlink: boolean;
}

export interface FileInfo {
  isFile: boolean;
  isDirectory: boolean;
  isSymlink: boolean;
  size: number;
  /** Milliseconds since the epoch, null when unknown. */
  mtime: number | null;
  atime: number | null;
  birthtime: number | null;
  readonly: boolean;
}

// ---- the in-memory store ----

interface MemoryFile {
  bytes: Uint8Array;
  mtime: number;
}

const memoryFiles = new Map<string, MemoryFile>();
const memoryDirs = new Set<string>();
// The store starts with its two known folders, as a real system has them.
function seedMemoryDirs(): void {
  for (const dir of ['/', '/memory', MEMORY_APP_DATA_DIR, MEMORY_DOCUMENT_DIR]) memoryDirs.add(dir);
}
seedMemoryDirs();

function normalise(path: string): string {
  const parts: string[] = [];
  for (const part of path.split('/')) {
    if (part === '' || part === '.') continue;
    if (part === '..') parts.pop();
    else parts.push(part);
  }
  return `/${parts.join('/')}`;
}

function parentOf(path: string): string {
  return path === '/' ? '/' : dirnameLocal(path);
}

function missing(path: string): Error {
  return new Error(`no such file or folder: ${path}`);
}

/** Forgets every file of the in-memory store (for tests). */
export function resetMemoryStore(): void {
  memoryFiles.clear();
  memoryDirs.clear();
  seedMemoryDirs();
}

const memory = {
  exists(path: string): boolean {
    const p = normalise(path);
    return memoryFiles.has(p) || memoryDirs.has(p);
  },
  mkdir(path: string, recursive: boolean): void {
    const p = normalise(path);
    if (memoryFiles.has(p)) throw new Error(`cannot make the folder ${p}: a file is in the way`);
    if (memoryDirs.has(p)) {
      if (recursive) return;
      throw new Error(`cannot make the folder ${p}: it exists`);
    }
    const parent = parentOf(p);
    if (!memoryDirs.has(parent)) {
      if (!recursive) throw missing(parent);
      memory.mkdir(parent, true);
    }
    memoryDirs.add(p);
  },
  readDir(path: string): DirEntry[] {
    const p = normalise(path);
    if (!memoryDirs.has(p)) throw missing(p);
    const prefix = p === '/' ? '/' : `${p}/`;
    const entries: DirEntry[] = [];
    const direct = (q: string) => q.startsWith(prefix) && q !== p && !q.slice(prefix.length).includes('/');
    for (const d of memoryDirs) if (direct(d)) entries.push({ name: d.slice(prefix.length), isDirectory: true, isFile: false, isSymlink: false });
    for (const f of memoryFiles.keys()) if (direct(f)) entries.push({ name: f.slice(prefix.length), isDirectory: false, isFile: true, isSymlink: false });
    return entries;
  },
  read(path: string): Uint8Array {
    const file = memoryFiles.get(normalise(path));
    if (!file) throw missing(path);
    return file.bytes.slice();
  },
  write(path: string, bytes: Uint8Array): void {
    const p = normalise(path);
    if (memoryDirs.has(p)) throw new Error(`cannot write ${p}: it is a folder`);
    if (!memoryDirs.has(parentOf(p))) throw missing(parentOf(p));
    memoryFiles.set(p, { bytes: bytes.slice(), mtime: Date.now() });
  },
  remove(path: string, recursive: boolean): void {
    const p = normalise(path);
    if (memoryFiles.delete(p)) return;
    if (!memoryDirs.has(p) || p === '/') throw missing(p);
    const prefix = `${p}/`;
    const inside = [...memoryFiles.keys(), ...memoryDirs].some((q) => q.startsWith(prefix));
    if (inside && !recursive) throw new Error(`cannot remove ${p}: the folder is not empty`);
    for (const f of [...memoryFiles.keys()]) if (f.startsWith(prefix)) memoryFiles.delete(f);
    for (const d of [...memoryDirs]) if (d.startsWith(prefix)) memoryDirs.delete(d);
    memoryDirs.delete(p);
  },
  stat(path: string): FileInfo {
    const p = normalise(path);
    const file = memoryFiles.get(p);
    if (file) return { isFile: true, isDirectory: false, isSymlink: false, size: file.bytes.length, mtime: file.mtime, atime: null, birthtime: null, readonly: false };
    if (memoryDirs.has(p)) return { isFile: false, isDirectory: true, isSymlink: false, size: 0, mtime: null, atime: null, birthtime: null, readonly: false };
    throw missing(p);
  },
};

// Runs a store operation as a promise, so both sides fail the same way.
function local<T>(work: () => T): Promise<T> {
  try {
    return Promise.resolve(work());
  } catch (e) {
    return Promise.reject(e);
  }
}

// ---- the calls ----

/** Above this many bytes a write goes as a request body of its own instead of base64 text. */
export const LARGE_FILE_BYTES = 4 * 1024 * 1024;

// The host's bridge also carries file contents as request bodies, so that no base64 or JSON
// text of them is made; the same checks apply as to the file commands.
interface ContentBridge {
  writeBytes?: (path: string, bytes: Uint8Array) => Promise<void>;
  readBytes?: (path: string) => Promise<Uint8Array>;
}

function contentBridge(): ContentBridge | null {
  return hostBridge() as ContentBridge | null;
}

export function exists(path: string): Promise<boolean> {
  if (!isDesktopHost()) return local(() => memory.exists(path));
  return invoke<boolean>('fs.exists', { path });
}

export function mkdir(path: string, options: { recursive?: boolean } = {}): Promise<void> {
  const recursive = options.recursive ?? false;
  if (!isDesktopHost()) return local(() => memory.mkdir(path, recursive));
  return invoke<void>('fs.mkdir', { path, recursive });
}

export function readDir(path: string): Promise<DirEntry[]> {
  if (!isDesktopHost()) return local(() => memory.readDir(path));
  return invoke<DirEntry[]>('fs.read_dir', { path });
}

export async function readFile(path: string): Promise<Uint8Array> {
  if (!isDesktopHost()) return local(() => memory.read(path));
  const bridge = contentBridge();
  if (bridge?.readBytes) return bridge.readBytes(path);
  return base64ToBytes(await invoke<string>('fs.read_file', { path }));
}

export function readTextFile(path: string): Promise<string> {
  if (!isDesktopHost()) return local(() => new TextDecoder().decode(memory.read(path)));
  return invoke<string>('fs.read_text_file', { path });
}

/** Writes the whole file; a failed write leaves the old one. */
export function writeFile(path: string, data: Uint8Array): Promise<void> {
  if (!isDesktopHost()) return local(() => memory.write(path, data));
  const bridge = contentBridge();
  if (bridge?.writeBytes && data.byteLength > LARGE_FILE_BYTES) return bridge.writeBytes(path, data);
  return invoke<void>('fs.write_file', { path, data: bytesToBase64(data) });
}

/** Writes the whole file as UTF-8; a failed write leaves the old one. */
export function writeTextFile(path: string, text: string): Promise<void> {
  if (!isDesktopHost()) return local(() => memory.write(path, new TextEncoder().encode(text)));
  return invoke<void>('fs.write_text_file', { path, text });
}

export function remove(path: string, options: { recursive?: boolean } = {}): Promise<void> {
  const recursive = options.recursive ?? false;
  if (!isDesktopHost()) return local(() => memory.remove(path, recursive));
  return invoke<void>('fs.remove', { path, recursive });
}

export function stat(path: string): Promise<FileInfo> {
  if (!isDesktopHost()) return local(() => memory.stat(path));
  return invoke<FileInfo>('fs.stat', { path });
}
