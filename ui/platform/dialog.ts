// Native dialogs of the desktop host. A chosen path is admitted to the host's file-system
// scope, so the page may then read or write it. Outside the host the dialogs do not exist:
// they answer null, and callers use a file input or a download link instead (below).
import { isDesktopHost } from './desktopHost';
import { invoke } from './hostBridge';

export interface DialogFilter {
  name: string;
  /** Extensions without the dot, e.g. "tarvo4". */
  extensions: string[];
}

export interface OpenDialogOptions {
  title?: string;
  filters?: DialogFilter[];
  defaultPath?: string;
  multiple?: boolean;
  /** Choose a folder instead of files. */
  directory?: boolean;
}

export interface SaveDialogOptions {
  title?: string;
  filters?: DialogFilter[];
  defaultPath?: string;
}

export type MessageKind = 'info' | 'warning' | 'error';

/** One path, several paths (with `multiple`), or null when cancelled or outside the host. */
export async function open(options: OpenDialogOptions = {}): Promise<string | string[] | null> {
  if (!isDesktopHost()) return null;
  return invoke<string | string[] | null>('dialog.open', { ...options });
}

/** The chosen path, or null when cancelled or outside the host. */
export async function save(options: SaveDialogOptions = {}): Promise<string | null> {
  if (!isDesktopHost()) return null;
  return invoke<string | null>('dialog.save', { ...options });
}

/** Shows a message and waits until it is closed. */
export async function message(text: string, options: { title?: string; kind?: MessageKind } = {}): Promise<void> {
  if (!isDesktopHost()) {
    if (typeof window !== 'undefined' && typeof window.alert === 'function') window.alert(text);
    return;
  }
  await invoke('dialog.message', { message: text, ...options });
}

// ---- browser means ----

/** Offers bytes or text as a download through a temporary link. */
export function downloadInBrowser(fileName: string, data: Uint8Array | string, mimeType = 'application/octet-stream'): void {
  const part: BlobPart = typeof data === 'string' ? data : new Uint8Array(data);
  const url = URL.createObjectURL(new Blob([part], { type: mimeType }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

/** The extensions of the filters as the file input's accept text (".png,.jpg"). */
export function acceptFromFilters(filters: DialogFilter[] = []): string {
  return filters
    .flatMap((f) => f.extensions)
    .filter((e) => e !== '*')
    .map((e) => `.${e}`)
    .join(',');
}

/** Lets the user pick files through a file input; null when nothing was chosen. */
export function pickFilesInBrowser(options: { filters?: DialogFilter[]; multiple?: boolean } = {}): Promise<File[] | null> {
  return new Promise((resolve) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = acceptFromFilters(options.filters);
    input.multiple = options.multiple ?? false;
    input.style.display = 'none';
    let settled = false;
    const finish = (files: File[] | null) => {
      if (settled) return;
      settled = true;
      input.remove();
      resolve(files && files.length > 0 ? files : null);
    };
    input.addEventListener('change', () => finish(input.files ? Array.from(input.files) : null));
    input.addEventListener('cancel', () => finish(null));
    document.body.appendChild(input);
    input.click();
  });
}
