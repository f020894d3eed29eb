// The object clipboard's cipher key comes from the build configuration. Every
// copy of the program must share it so copy and paste work between windows;
// it only keeps the clipboard opaque to other programs and proves nothing about
// the content, which is checked record by record on paste.

/** The configured key of this product line (base64 of 32 bytes). */
const CONFIGURED_CLIPBOARD_KEY = '+IpX61i6DxnF6eScv8jR8GNYWEopNYHRylFaU1/xSy8=';

function decodedLength(base64: string): number {
  try {
    return atob(base64).length;
  } catch {
    return -1;
  }
}

/** The key from a configuration value: base64 of 32 bytes, else the configured default. */
export function configuredClipboardKey(value: unknown): string {
  if (typeof value === 'string' && value.trim() !== '') {
    const key = value.trim();
    if (decodedLength(key) === 32) return key;
    console.warn('VITE_CLIPBOARD_KEY is not base64 of 32 bytes; the configured default is used');
  }
  return CONFIGURED_CLIPBOARD_KEY;
}

export const CLIPBOARD_KEY_BASE64: string = configuredClipboardKey(import.meta.env?.VITE_CLIPBOARD_KEY);
export const CLIPBOARD_APP_TAG = 'varnel-v4';
export const CLIPBOARD_BODY_VERSION = 1;
export const CLIPBOARD_MAX_AGE_MINUTES = 30;
