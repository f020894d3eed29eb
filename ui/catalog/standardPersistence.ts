// The user's standard sets on disk: one file per set in the app-data folder `standards`. Inside
// the desktop host the host writes each file atomically; outside it the platform keeps the files
// in memory for the page's life.
import { exists, mkdir, readDir, readTextFile, remove, stat, writeTextFile } from '../platform/fs';
import { appDataDir, join } from '../platform/path';
import { normalizeStandardList, serializeStandardSet } from './standardSetFile';
import {
  MAX_STANDARD_SET_FILE_BYTES,
  STANDARD_SET_FILE_SUFFIX,
  STANDARD_SET_SCHEMA,
  STANDARD_SET_SCHEMA_VERSION,
  isPresetStandardSetId,
  isStandardRegion,
  type StandardSet,
} from './standardTypes';

export const STANDARDS_FOLDER = 'standards';

/** The file name of a set: its id with anything but letters, digits, ".", "_" and "-" as "_". */
export function standardSetFileName(id: string): string {
  return `${id.replace(/[^A-Za-z0-9._-]/g, '_')}${STANDARD_SET_FILE_SUFFIX}`;
}

async function standardsDir(): Promise<string> {
  const dir = await join(await appDataDir(), STANDARDS_FOLDER);
  await mkdir(dir, { recursive: true });
  return dir;
}

/** Writes the set's file, replacing it; returns its path. */
export async function saveUserSet(set: StandardSet): Promise<string> {
  const path = await join(await standardsDir(), standardSetFileName(set.id));
  await writeTextFile(path, serializeStandardSet(set, true));
  return path;
}

export async function deleteUserSetFile(id: string): Promise<void> {
  const path = await join(await standardsDir(), standardSetFileName(id));
  if (await exists(path)) await remove(path);
}

type Rec = Record<string, unknown>;
const isRecord = (v: unknown): v is Rec => typeof v === 'object' && v !== null && !Array.isArray(v);

// One stored set as the program can use it: checked standards, no printable parts, editable.
function readStoredSet(raw: Rec, fileName: string): StandardSet | null {
  const { id, name, version, region, currency, remarks, standards } = raw;
  if (typeof id !== 'string' || id === '' || !isStandardRegion(region) || !Array.isArray(standards)) {
    console.warn(`[standardPersistence] set の内容が不正でスキップ: ${fileName}`);
    return null;
  }
  const kept = normalizeStandardList(standards).filter((s) => s.targetType !== 'extrude');
  if (kept.length < standards.length) {
    console.warn(`[standardPersistence] 不正な規格 ${standards.length - kept.length} 件を除外: ${fileName}`);
  }
  return {
    id,
    name: typeof name === 'string' && name.trim() !== '' ? name : id,
    version: typeof version === 'string' ? version : STANDARD_SET_SCHEMA_VERSION,
    editable: true,
    region,
    ...(typeof currency === 'string' ? { currency } : {}),
    ...(typeof remarks === 'string' ? { remarks } : {}),
    standards: kept,
  };
}

/** The user's sets in folder order; a file that cannot be used is logged and skipped. */
export async function loadUserSets(): Promise<StandardSet[]> {
  const dir = await standardsDir();
  const entries = await readDir(dir);
  const sets: StandardSet[] = [];
  const taken = new Set<string>();
  for (const entry of entries) {
    if (!entry.isFile || !entry.name.endsWith(STANDARD_SET_FILE_SUFFIX)) continue;
    const fileName = entry.name;
    try {
      const path = await join(dir, fileName);
      if ((await stat(path)).size > MAX_STANDARD_SET_FILE_BYTES) {
        console.warn(`[standardPersistence] ファイルが大きすぎるためスキップ: ${fileName}`);
        continue;
      }
      const parsed = JSON.parse(await readTextFile(path)) as unknown;
      if (!isRecord(parsed) || parsed.schema !== STANDARD_SET_SCHEMA) {
        console.warn(`[standardPersistence] schema 不一致でスキップ: ${fileName}`);
        continue;
      }
      if (!isRecord(parsed.set)) {
        console.warn(`[standardPersistence] set フィールドが欠落: ${fileName}`);
        continue;
      }
      if (parsed.version !== STANDARD_SET_SCHEMA_VERSION) {
        console.warn(`[standardPersistence] バージョン差 (${String(parsed.version)} ≠ ${STANDARD_SET_SCHEMA_VERSION}) が検出されましたが読み込みを続行: ${fileName}`);
      }
      const set = readStoredSet(parsed.set, fileName);
      if (!set) continue;
      if (isPresetStandardSetId(set.id) || taken.has(set.id)) {
        console.warn(`[standardPersistence] 組み込みまたは読み込み済みの id のためスキップ (${set.id}): ${fileName}`);
        continue;
      }
      taken.add(set.id);
      sets.push(set);
    } catch (error) {
      console.warn(`[standardPersistence] 読み込み失敗でスキップ: ${fileName}`, error);
    }
  }
  return sets;
}
