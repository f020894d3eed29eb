import { isMacUserAgent } from './userAgent';

const MAC_GLYPHS: Record<string, string> = { Ctrl: '⌘', Cmd: '⌘', Shift: '⇧', Alt: '⌥', Option: '⌥' };

/** The caps of a shortcut text ("Ctrl+Shift+S"); modifiers become glyphs on macOS. */
export function shortcutCaps(shortcut: string, mac: boolean = isMacUserAgent()): string[] {
  const parts = shortcut.split('+').map((part) => part.trim());
  // "Ctrl++" names the plus key itself
  const caps: string[] = [];
  for (let i = 0; i < parts.length; i++) {
    if (parts[i] === '' && i === parts.length - 1 && caps.length > 0) caps.push('+');
    else if (parts[i] !== '') caps.push(mac ? MAC_GLYPHS[parts[i]] ?? parts[i] : parts[i]);
  }
  return caps;
}

export function KeyCaps({ shortcut, joiner = ' ' }: { shortcut: string; joiner?: string }) {
  const caps = shortcutCaps(shortcut);
  return (
    <span className="vk-keycaps">
      {caps.map((cap, i) => (
        <span key={i}>
          {i > 0 && joiner}
          <kbd className="vk-keycap">{cap}</kbd>
        </span>
      ))}
    </span>
  );
}
