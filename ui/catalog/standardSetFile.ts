// The exchange file of a standard set (JSON) and the choice between it and the legacy XML form.
// zod checks the file's outer shape; each standard then goes through `normalizeStandard`.
import { z } from 'zod';
import { parseLegacyStandardXml } from './legacyStandardXml';
import { guessStandardRegion, type StandardRegionGuess } from './standardRegion';
import { STANDARD_SET_TOO_LARGE } from './standardSetBytes';
import {
  IMPORTED_SET_NAME,
  MAX_STANDARD_SET_FILE_BYTES,
  STANDARD_SET_SCHEMA,
  STANDARD_SET_SCHEMA_VERSION,
  isStandardRegion,
  newUserStandardSetId,
  type Standard,
  type StandardImportResult,
  type StandardRegion,
  type StandardSet,
  type StandardSetFile,
} from './standardTypes';
import { normalizeStandard } from './standardValidation';

const MESSAGES = {
  json: 'JSON の解析に失敗しました',
  structure: 'JSON 構造が不正です',
  schema: `schema が一致しません (期待値: ${STANDARD_SET_SCHEMA})`,
  set: 'set フィールドが欠落しています',
  standards: 'standards が配列ではありません',
  region: 'region フィールドが欠落しているか不正です ("ja-JP" / "en-US" のみ対応)',
  empty: '有効な規格が 1 件もありません (standards の内容を確認してください)',
  format: 'インポート形式を判別できません (対応: .tarvo_std.json / .tarvo_std / .stdtarvo / .json)',
};

const FileRecord = z.looseObject({});
const FileSchema = z.looseObject({ schema: z.literal(STANDARD_SET_SCHEMA) });
const FileSet = z.looseObject({ set: z.looseObject({}) });
const FileStandards = z.looseObject({ standards: z.array(z.unknown()) });

export function serializeStandardSet(set: StandardSet, pretty = true): string {
  const file: StandardSetFile = { schema: STANDARD_SET_SCHEMA, version: STANDARD_SET_SCHEMA_VERSION, set };
  return pretty ? JSON.stringify(file, null, 2) : JSON.stringify(file);
}

function parseJson(text: string): unknown {
  try {
    return JSON.parse(text) as unknown;
  } catch {
    throw new Error(MESSAGES.json);
  }
}

function text(value: unknown): value is string {
  return typeof value === 'string' && value.length > 0;
}

/** The valid standards of a list, first of each id kept. */
export function normalizeStandardList(list: readonly unknown[]): Standard[] {
  const seen = new Set<string>();
  const kept: Standard[] = [];
  for (const item of list) {
    const standard = normalizeStandard(item);
    if (!standard || seen.has(standard.id)) continue;
    seen.add(standard.id);
    kept.push(standard);
  }
  return kept;
}

function readJsonSet(source: string, fallbackRegion?: StandardRegion): { set: StandardSet; entries: number } {
  const root = parseJson(source);
  const record = FileRecord.safeParse(root);
  if (!record.success) throw new Error(MESSAGES.structure);
  if (!FileSchema.safeParse(root).success) throw new Error(MESSAGES.schema);
  const withSet = FileSet.safeParse(root);
  if (!withSet.success) throw new Error(MESSAGES.set);
  const fileSet = withSet.data.set;
  const withStandards = FileStandards.safeParse(fileSet);
  if (!withStandards.success) throw new Error(MESSAGES.standards);
  const region = isStandardRegion(fileSet.region) ? fileSet.region : fallbackRegion;
  if (!region) throw new Error(MESSAGES.region);
  const entries = withStandards.data.standards;
  const standards = normalizeStandardList(entries);
  if (standards.length === 0) throw new Error(MESSAGES.empty);
  const set: StandardSet = {
    id: text(fileSet.id) ? fileSet.id : newUserStandardSetId(),
    name: text(fileSet.name) ? fileSet.name : IMPORTED_SET_NAME,
    version: typeof fileSet.version === 'string' ? fileSet.version : STANDARD_SET_SCHEMA_VERSION,
    editable: true,
    region,
    standards,
  };
  return { set, entries: entries.length };
}

/** A set from the text of a `.tarvo_std.json` file; throws a message for the user. */
export function parseStandardSetJson(source: string, fallbackRegion?: StandardRegion): StandardSet {
  return readJsonSet(source, fallbackRegion).set;
}

/** The region to ask about for a JSON set that names none; null when there is nothing to ask. */
export function detectStandardSetRegion(source: string, fallbackRegion: StandardRegion): StandardRegionGuess | null {
  let root: unknown;
  try {
    root = JSON.parse(source);
  } catch {
    return null;
  }
  const withSet = FileSet.safeParse(root);
  if (!withSet.success) return null;
  const fileSet = withSet.data.set;
  if (isStandardRegion(fileSet.region)) return null;
  const withStandards = FileStandards.safeParse(fileSet);
  if (!withStandards.success) return null;
  return guessStandardRegion(normalizeStandardList(withStandards.data.standards), fallbackRegion);
}

/** JSON or legacy XML, by the file name's ending, else by the first character of the text. */
export function standardSetFormatOf(fileName: string, source: string): 'json' | 'xml' {
  const name = fileName.toLowerCase();
  if (name.endsWith('.tarvo_std.json') || name.endsWith('.json')) return 'json';
  if (name.endsWith('.tarvo_std') || name.endsWith('.stdtarvo')) return 'xml';
  const first = source.trimStart()[0];
  if (first === '{') return 'json';
  if (first === '<') return 'xml';
  throw new Error(MESSAGES.format);
}

export function importStandardSetFromText(fileName: string, source: string, fallbackRegion?: StandardRegion): StandardImportResult {
  // a character takes at least one byte: a longer text came from a file above the cap
  if (source.length > MAX_STANDARD_SET_FILE_BYTES) throw new Error(STANDARD_SET_TOO_LARGE);
  const format = standardSetFormatOf(fileName, source);
  if (format === 'json') {
    const { set, entries } = readJsonSet(source, fallbackRegion);
    return { set, skippedDiyMaterial: 0, skippedInvalid: entries - set.standards.length, format };
  }
  const { set, skippedDiyMaterial, skippedInvalid } = parseLegacyStandardXml(source);
  return { set, skippedDiyMaterial, skippedInvalid, format };
}
