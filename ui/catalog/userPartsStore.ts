import { createStore } from 'zustand/vanilla';
import type { DmeshData } from '../geometry/dmesh';

/** A mesh the user imported as a part. */
export interface UserPart {
  id: string;
  label: string;
  sourceFileName: string;
  /** The folder; empty for the default folder. */
  category?: string;
  remarks?: string;
  sourceFormat?: 'stl' | 'obj' | 'gltf' | 'mqo' | 'dmesh';
  /** PNG data address, or empty. */
  thumbnailDataUrl?: string;
  createdAt: string;
  mesh: DmeshData;
  noOutline?: boolean;
  [key: string]: unknown;
}

export interface UserPartsState {
  parts: UserPart[];
  restoreParts(parts: readonly UserPart[]): void;
  addPart(part: UserPart): void;
  removePart(id: string): void;
  updatePartMeta(id: string, patch: Partial<UserPart>): void;
  getPart(id: string): UserPart | undefined;
}

export const userPartsStore = createStore<UserPartsState>()((set, get) => ({
  parts: [],
  restoreParts: (parts) => {
    const sorted = [...parts].sort((a, b) => (String(a.createdAt) < String(b.createdAt) ? -1 : String(a.createdAt) > String(b.createdAt) ? 1 : 0));
    set({ parts: sorted });
  },
  addPart: (part) => {
    const parts = get().parts;
    const i = parts.findIndex((p) => p.id === part.id);
    set({ parts: i >= 0 ? parts.map((p, k) => (k === i ? part : p)) : [...parts, part] });
  },
  removePart: (id) => set({ parts: get().parts.filter((p) => p.id !== id) }),
  updatePartMeta: (id, patch) => set({ parts: get().parts.map((p) => (p.id === id ? { ...p, ...patch } : p)) }),
  getPart: (id) => get().parts.find((p) => p.id === id),
}));

export function newUserPartId(): string {
  return `up_${Date.now().toString(36)}_${Math.floor(Math.random() * 16777215).toString(36)}`;
}

export function userModelName(id: string): string {
  return `User/${id}.dmesh`;
}

export function isUserModelName(name: string): boolean {
  return name.startsWith('User/') && name.endsWith('.dmesh');
}

export function userPartIdFromModelName(name: string): string | null {
  if (!isUserModelName(name) || name.length < 'User/'.length + '.dmesh'.length) return null;
  return name.slice('User/'.length, name.length - '.dmesh'.length);
}
