// Choosing a model file: the host's open dialog (which can also read the files beside it)
// or, in a browser, a file input.
import { t } from '../foundation/i18n';
import { notify } from '../foundation/notify';
import { pickFilesInBrowser } from '../platform/dialog';
import { isDesktopHost } from '../platform/desktopHost';
import { openMeshFileDialog } from '../project/fileDialogs';
import { MODEL_FILE_MAX_BYTES, type SidecarResolver } from './meshImport';

export interface ChosenModelFile {
  bytes: Uint8Array;
  fileName: string;
  sidecarResolver?: SidecarResolver;
}

export const MODEL_FILE_EXTENSIONS = ['stl', 'obj', 'gltf', 'glb'];

export function tooLargeMessage(): string {
  return `importMeshBytes: the file is larger than ${MODEL_FILE_MAX_BYTES / (1024 * 1024)} MB`;
}

/** A model file picked in the browser; null when cancelled or too large (with its toast). */
export async function chooseModelFileInBrowser(): Promise<ChosenModelFile | null> {
  const files = await pickFilesInBrowser({ filters: [{ name: '3D model', extensions: MODEL_FILE_EXTENSIONS }] });
  const file = files?.[0];
  if (!file) return null;
  if (file.size > MODEL_FILE_MAX_BYTES) {
    notify(t('dialog.fileReadFailed', { reason: tooLargeMessage() }), { severity: 'error', duration: 6000 });
    return null;
  }
  return { bytes: new Uint8Array(await file.arrayBuffer()), fileName: file.name };
}

/** A model file chosen by the user (the host's dialog, else a file input); null when cancelled. */
export async function chooseModelFile(): Promise<ChosenModelFile | null> {
  if (!isDesktopHost()) return chooseModelFileInBrowser();
  const file = await openMeshFileDialog();
  return file && { bytes: file.bytes, fileName: file.fileName, sidecarResolver: file.sidecarResolver };
}
