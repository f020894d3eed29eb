// The system clipboard: the host's (GTK) inside the desktop host, the browser's elsewhere.
import { isDesktopHost } from './desktopHost';
import { bytesToBase64 } from './bytes';
import { invoke } from './hostBridge';

function browserClipboard(): Clipboard {
  const clipboard = globalThis.navigator?.clipboard;
  if (!clipboard) throw new Error('clipboard unavailable');
  return clipboard;
}

/** The clipboard's text; "" when it holds none. */
export async function readText(): Promise<string> {
  if (isDesktopHost()) {
    const text = await invoke<string | null>('clipboard.read_text');
    return typeof text === 'string' ? text : '';
  }
  return browserClipboard().readText();
}

export async function writeText(text: string): Promise<void> {
  if (isDesktopHost()) {
    await invoke('clipboard.write_text', { text });
    return;
  }
  await browserClipboard().writeText(text);
}

/** Puts a PNG picture on the clipboard. */
export async function writePng(png: Uint8Array): Promise<void> {
  if (isDesktopHost()) {
    await invoke('clipboard.write_image', { png: bytesToBase64(png) });
    return;
  }
  const blob = new Blob([new Uint8Array(png)], { type: 'image/png' });
  await browserClipboard().write([new ClipboardItem({ 'image/png': blob })]);
}

/** Puts a picture given as RGBA pixels (4 bytes a pixel, rows top down) on the host's clipboard. */
export async function writeRgba(rgba: Uint8Array, width: number, height: number): Promise<void> {
  if (rgba.length !== width * height * 4) throw new Error('the pixels do not match the size');
  if (!isDesktopHost()) throw new Error('raw pixels go to the clipboard only inside the desktop host');
  await invoke('clipboard.write_image', { rgba: bytesToBase64(rgba), width, height });
}
