import { isDesktopHost } from '../platform/desktopHost';
import { invoke } from '../platform/hostBridge';

/** Writes text to the system clipboard (the host's inside the desktop host). */
export async function writeClipboardText(text: string): Promise<void> {
  if (isDesktopHost()) {
    await invoke('clipboard.write_text', { text });
    return;
  }
  const clipboard = globalThis.navigator?.clipboard;
  if (!clipboard) throw new Error('clipboard unavailable');
  await clipboard.writeText(text);
}

export async function readClipboardText(): Promise<string> {
  if (isDesktopHost()) {
    const text = await invoke<string | null>('clipboard.read_text');
    return typeof text === 'string' ? text : '';
  }
  const clipboard = globalThis.navigator?.clipboard;
  if (!clipboard) throw new Error('clipboard unavailable');
  return clipboard.readText();
}
