// User parts on disk: one compact JSON file per part in the app-data folder "parts". Outside
// the desktop host the file calls go to the page's in-memory store, so parts last as long
// as the page.
import { exists, mkdir, readDir, readFile, remove, writeFile } from '../platform/fs';
import { appDataDir, join } from '../platform/path';
import { readUserPart } from './userPartRecord';
import type { UserPart } from './userPartsStore';

export const USER_PARTS_DIR = 'parts';
export const USER_PART_SCHEMA = 'tarvo4-user-part';
export const USER_PART_VERSION = '4.0';

export interface UserPartFile {
  schema: typeof USER_PART_SCHEMA;
  version: typeof USER_PART_VERSION;
  part: UserPart;
}

/** The file name of a part: its id with every unsafe character replaced, plus ".json". */
export function userPartFileName(id: string): string {
  return `${id.replace(/[^A-Za-z0-9._-]/g, '_')}.json`;
}

async function partsDir(): Promise<string> {
  const dir = await join(await appDataDir(), USER_PARTS_DIR);
  await mkdir(dir, { recursive: true });
  return dir;
}

/** Writes the part's file and returns its path. */
export async function saveUserPart(part: UserPart): Promise<string> {
  const path = await join(await partsDir(), userPartFileName(part.id));
  const file: UserPartFile = { schema: USER_PART_SCHEMA, version: USER_PART_VERSION, part };
  // bytes, not text: a large part goes to the host as a request body of its own
  await writeFile(path, new TextEncoder().encode(JSON.stringify(file)));
  return path;
}

/** Removes the part's file when there is one. */
export async function deleteUserPart(id: string): Promise<void> {
  const path = await join(await partsDir(), userPartFileName(id));
  if (await exists(path)) await remove(path);
}

function isRecord(v: unknown): v is Record<string, unknown> {
  return typeof v === 'object' && v !== null && !Array.isArray(v);
}

/** Every readable part of the folder; files that cannot be used are skipped with a warning. */
export async function loadUserParts(): Promise<UserPart[]> {
  const dir = await partsDir();
  const parts: UserPart[] = [];
  const taken = new Set<string>();
  for (const entry of await readDir(dir)) {
    if (entry.isDirectory || !entry.name.endsWith('.json')) continue;
    const name = entry.name;
    let raw: unknown;
    try {
      raw = JSON.parse(new TextDecoder().decode(await readFile(await join(dir, name))));
    } catch (error) {
      console.warn(`[userPartsPersistence] 読み込み失敗でスキップ: ${name}`, error);
      continue;
    }
    if (!isRecord(raw) || raw.schema !== USER_PART_SCHEMA) {
      console.warn(`[userPartsPersistence] schema 不一致でスキップ: ${name}`);
      continue;
    }
    if (!isRecord(raw.part)) {
      console.warn(`[userPartsPersistence] part フィールド欠落: ${name}`);
      continue;
    }
    if (raw.version !== USER_PART_VERSION) {
      console.warn(`[userPartsPersistence] バージョン差 (${String(raw.version)} ≠ ${USER_PART_VERSION}) を検出: ${name}`);
    }
    const read = readUserPart(raw.part);
    if ('error' in read) {
      console.warn(`[userPartsPersistence] 読み込み失敗でスキップ: ${name} (${read.error})`);
      continue;
    }
    if (taken.has(read.part.id)) {
      console.warn(`[userPartsPersistence] 読み込み失敗でスキップ: ${name} (id ${read.part.id} は既にあります)`);
      continue;
    }
    taken.add(read.part.id);
    parts.push(read.part);
  }
  return parts;
}
