// The desktop host's file dialogs, one wrapper per kind of file: each fixes its title, filter and
// starting folder, and remembers the folder the user chose for the next dialog of its kind.
// Outside the host the dialogs answer null; callers use a download or a file input instead.
import { t } from '../foundation/i18n';
import { settingsStore } from '../foundation/settingsStore';
import { readPreference, writePreference } from '../model/preferenceStorage';
import { base64ToBytes } from '../platform/bytes';
import { isDesktopHost } from '../platform/desktopHost';
import { open, save, type DialogFilter } from '../platform/dialog';
import { readFile, readTextFile, writeFile, writeTextFile } from '../platform/fs';
import { join } from '../platform/path';
import { userDocumentsDir } from './projectFile';
import { PROJECT_FILE_EXTENSION } from './projectTypes';

// The extension without its dot, as dialog filters take it.
const PROJECT_EXTENSION = PROJECT_FILE_EXTENSION.replace(/^\./, '');

export interface OpenedFile {
  text: string;
  /** The name without folder. */
  fileName: string;
  path: string;
}

export interface OpenedBytes {
  bytes: Uint8Array;
  fileName: string;
  path: string;
}

export interface OpenedMeshFile extends OpenedBytes {
  /** The bytes of a file beside the model (a texture or buffer it names), or null. */
  sidecarResolver: (name: string) => Promise<Uint8Array | null>;
}

export type DialogFolderKind = 'project' | 'import' | 'appData' | 'export';

export const IMAGE_EXTENSIONS = ['png', 'jpg', 'jpeg', 'gif', 'bmp', 'webp'] as const;
export const MESH_EXTENSIONS = ['stl', 'obj', 'gltf', 'glb'] as const;

const LAST_DIR_PREFIX = 'tarvo4.lastDir.';

// ---- folders ----

/** The name after the last slash or backslash. */
export function baseNameOf(path: string): string {
  return path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
}

/** The part before the last slash or backslash; "" when there is none. */
function folderOf(path: string): string {
  return path.slice(0, Math.max(0, path.lastIndexOf('/'), path.lastIndexOf('\\')));
}

/** The folder a dialog of this kind starts in, or null for none. */
export async function defaultDialogDir(kind: DialogFolderKind): Promise<string | null> {
  if (!isDesktopHost()) return null;
  const { defaultDirMode, customDefaultDir } = settingsStore.getState();
  if (defaultDirMode === 'custom' && customDefaultDir !== '') return customDefaultDir;
  if (defaultDirMode === 'last') {
    const remembered = readPreference(LAST_DIR_PREFIX + kind);
    if (remembered) return remembered;
  }
  try {
    return await userDocumentsDir();
  } catch (error) {
    console.warn('[fileDialogs] documents folder unavailable:', error);
    return null;
  }
}

/** The default folder joined with `fileName`, or `fileName` alone. */
export async function defaultDialogPath(kind: DialogFolderKind, fileName: string): Promise<string> {
  // A suggested name comes from the document: separators in it must not lead to another folder.
  const name = fileName.replace(/[/\\]/g, '_');
  const dir = await defaultDialogDir(kind);
  if (!dir) return name;
  try {
    return await join(dir, name);
  } catch {
    return name;
  }
}

/** Remembers the folder of a chosen file for the next dialog of this kind. */
export function rememberLastDir(kind: DialogFolderKind, filePath: string): void {
  const folder = folderOf(filePath);
  if (folder !== '') writePreference(LAST_DIR_PREFIX + kind, folder);
}

/** Remembers a chosen folder itself. */
export function rememberLastDirExact(kind: DialogFolderKind, folder: string): void {
  if (folder !== '') writePreference(LAST_DIR_PREFIX + kind, folder);
}

// ---- dialog plumbing ----

function filter(nameKey: string, extensions: readonly string[]): DialogFilter[] {
  return [{ name: t(nameKey), extensions: [...extensions] }];
}

/** One chosen path, or null when cancelled or when the answer is anything else. */
async function openOne(titleKey: string, filters: DialogFilter[], kind: DialogFolderKind): Promise<string | null> {
  const defaultPath = (await defaultDialogDir(kind)) ?? undefined;
  const chosen = await open({ title: t(titleKey), filters, defaultPath, multiple: false });
  if (typeof chosen !== 'string' || chosen === '') return null;
  rememberLastDir(kind, chosen);
  return chosen;
}

async function saveTo(titleKey: string, filters: DialogFilter[], kind: DialogFolderKind, fileName: string): Promise<string | null> {
  const defaultPath = await defaultDialogPath(kind, fileName);
  const chosen = await save({ title: t(titleKey), filters, defaultPath });
  if (typeof chosen !== 'string' || chosen === '') return null;
  rememberLastDir(kind, chosen);
  return chosen;
}

async function openText(titleKey: string, filters: DialogFilter[], kind: DialogFolderKind): Promise<OpenedFile | null> {
  const path = await openOne(titleKey, filters, kind);
  if (path === null) return null;
  return { text: await readTextFile(path), fileName: baseNameOf(path), path };
}

async function openBytes(titleKey: string, filters: DialogFilter[], kind: DialogFolderKind): Promise<OpenedBytes | null> {
  const path = await openOne(titleKey, filters, kind);
  if (path === null) return null;
  return { bytes: await readFile(path), fileName: baseNameOf(path), path };
}

// ---- projects ----

/** Asks where to save a project named `title`; null when cancelled. */
export function showSaveProjectDialog(title: string): Promise<string | null> {
  return saveTo('dialog.fileSaveAsTitle', filter('dialog.fileFilterProject', [PROJECT_EXTENSION]), 'project', `${title}.${PROJECT_EXTENSION}`);
}

export function openProjectDialog(): Promise<OpenedFile | null> {
  return openText('dialog.fileOpenProjectTitle', filter('dialog.fileFilterProjectLegacy', [PROJECT_EXTENSION, 'tarvo', 'json']), 'project');
}

export function writeProjectFile(path: string, text: string): Promise<void> {
  return writeTextFile(path, text);
}

/** The file at `path`, or null when it does not exist or cannot be read. */
export async function readProjectFileAtPath(path: string): Promise<OpenedFile | null> {
  try {
    return { text: await readTextFile(path), fileName: baseNameOf(path), path };
  } catch {
    return null;
  }
}

// ---- pictures and models ----

export function openImageDialog(): Promise<OpenedBytes | null> {
  return openBytes('dialog.fileOpenImageTitle', filter('dialog.fileFilterImage', IMAGE_EXTENSIONS), 'import');
}

/** Up to `max` pictures; a file that cannot be read is named in `errors` and skipped. */
export async function openImagesDialog(max: number): Promise<{ images: OpenedBytes[]; errors: string[] } | null> {
  const defaultPath = (await defaultDialogDir('import')) ?? undefined;
  const chosen = await open({ title: t('dialog.fileOpenImageTitle'), filters: filter('dialog.fileFilterImage', IMAGE_EXTENSIONS), defaultPath, multiple: true });
  const paths = (typeof chosen === 'string' ? [chosen] : (chosen ?? [])).filter((p) => typeof p === 'string' && p !== '');
  if (paths.length === 0) return null;
  rememberLastDir('import', paths[0]);
  const images: OpenedBytes[] = [];
  const errors: string[] = [];
  for (const path of paths.slice(0, Math.max(0, Math.floor(max)))) {
    try {
      images.push({ bytes: await readFile(path), fileName: baseNameOf(path), path });
    } catch (error) {
      console.warn('[openImagesDialog] cannot read', path, error);
      errors.push(baseNameOf(path));
    }
  }
  return { images, errors };
}

/** Reads files beside `modelPath` by their bare name; a name never leads out of that folder. */
export function sidecarResolverFor(modelPath: string): (name: string) => Promise<Uint8Array | null> {
  const folder = folderOf(modelPath);
  return async (name: string) => {
    const base = baseNameOf(name);
    if (base === '' || base === '.' || base === '..') return null;
    try {
      return await readFile(await join(folder, base));
    } catch (error) {
      console.warn(`[sidecarResolver] cannot read ${base} beside the model:`, error);
      return null;
    }
  };
}

export async function openMeshFileDialog(): Promise<OpenedMeshFile | null> {
  const file = await openBytes('dialog.fileOpen3dModelTitle', filter('dialog.fileFilter3dModel', MESH_EXTENSIONS), 'import');
  return file && { ...file, sidecarResolver: sidecarResolverFor(file.path) };
}

// ---- standard sets and paint shelves ----

/** Turns the bytes of a picked standard-set file into its text. */
export type StandardSetDecoder = (bytes: Uint8Array, fileName: string) => string;

const utf8Text: StandardSetDecoder = (bytes) => new TextDecoder().decode(bytes);

export async function exportStandardSetDialog(text: string, name: string): Promise<string | null> {
  const path = await saveTo('dialog.fileExportStandardSetTitle', filter('dialog.fileFilterStandardSetJson', ['tarvo_std.json', 'json']), 'appData', `${name}.tarvo_std.json`);
  if (path !== null) await writeTextFile(path, text);
  return path;
}

/** `decode` is the standard-set file decoder (legacy files are compressed UTF-16). */
export async function importStandardSetDialog(decode: StandardSetDecoder = utf8Text): Promise<OpenedFile | null> {
  const file = await openBytes(
    'dialog.fileImportStandardSetTitle',
    filter('dialog.fileFilterStandardSet', ['tarvo_std.json', 'tarvo_std', 'stdtarvo', 'json']),
    'appData',
  );
  return file && { text: decode(file.bytes, file.fileName), fileName: file.fileName, path: file.path };
}

export async function exportPaintShelfDialog(text: string, name: string): Promise<string | null> {
  const path = await saveTo('dialog.fileExportPaintShelfTitle', filter('dialog.fileFilterPaintShelfJson', ['tarvo_paint.json', 'json']), 'appData', `${name}.tarvo_paint.json`);
  if (path !== null) await writeTextFile(path, text);
  return path;
}

export function importPaintShelfDialog(): Promise<OpenedFile | null> {
  return openText('dialog.fileImportPaintShelfTitle', filter('dialog.fileFilterPaintShelf', ['tarvo_paint.json', 'json']), 'appData');
}

// ---- exports ----

export async function savePdfDialog(bytes: Uint8Array, name: string): Promise<string | null> {
  const path = await saveTo('dialog.fileSavePdfTitle', filter('dialog.fileFilterPdf', ['pdf']), 'export', `${name}.pdf`);
  if (path !== null) await writeFile(path, bytes);
  return path;
}

async function saveExport(operation: string, name: string, filterName: string, extensions: readonly string[]): Promise<string | null> {
  if (extensions.length === 0) throw new Error(`${operation}: extensions が空です`);
  return saveTo('dialog.fileSaveAsTitle', [{ name: filterName, extensions: [...extensions] }], 'export', `${name}.${extensions[0]}`);
}

export async function saveBinaryFileDialog(bytes: Uint8Array, name: string, filterName: string, extensions: readonly string[]): Promise<string | null> {
  const path = await saveExport('saveBinaryFileDialog', name, filterName, extensions);
  if (path !== null) await writeFile(path, bytes);
  return path;
}

export async function saveTextFileDialog(text: string, name: string, filterName: string, extensions: readonly string[]): Promise<string | null> {
  const path = await saveExport('saveTextFileDialog', name, filterName, extensions);
  if (path !== null) await writeTextFile(path, text);
  return path;
}

export async function selectFolderDialog(remember = true): Promise<string | null> {
  const defaultPath = (await defaultDialogDir('import')) ?? undefined;
  const chosen = await open({ title: t('dialog.folderSelectTitle'), defaultPath, directory: true, multiple: false });
  if (typeof chosen !== 'string' || chosen === '') return null;
  if (remember) rememberLastDirExact('import', chosen);
  return chosen;
}

// ---- files without dialogs ----

const PNG_DATA_URL_PREFIX = 'data:image/png;base64,';

/** Writes a PNG data address as folder/name.png and gives the path. */
export async function writePngToFolder(folder: string, name: string, dataUrl: string): Promise<string> {
  if (!dataUrl.startsWith(PNG_DATA_URL_PREFIX)) throw new Error('writePngToFolder: the text is not a PNG data URL');
  // The name may come from a document: it stays a name inside the folder.
  const base = baseNameOf(name);
  if (base === '' || base === '.' || base === '..') throw new Error(`writePngToFolder: ${JSON.stringify(name)} is not a file name`);
  const bytes = base64ToBytes(dataUrl.slice(PNG_DATA_URL_PREFIX.length));
  const path = await join(folder, `${base}.png`);
  await writeFile(path, bytes);
  return path;
}
