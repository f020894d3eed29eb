// Keyboard-shortcut overrides as the preferences keep them: command id -> binding,
// or null for "no key". A command without an entry keeps its default key.

export interface KeyBinding {
  /** Physical key code of the keyboard event, e.g. "KeyS" or "F2". */
  code: string;
  /** Ctrl or Cmd; a binding never distinguishes the two. */
  ctrl?: boolean;
  shift?: boolean;
  alt?: boolean;
}

export type ShortcutOverrides = Record<string, KeyBinding | null>;

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** A binding built from `code` and the flags that are exactly true; null when the value is no binding. */
export function normalizeKeyBinding(value: unknown): KeyBinding | null {
  if (!isPlainObject(value)) return null;
  const code = value.code;
  if (typeof code !== 'string' || code.length === 0) return null;
  const binding: KeyBinding = { code };
  if (value.ctrl === true) binding.ctrl = true;
  if (value.shift === true) binding.shift = true;
  if (value.alt === true) binding.alt = true;
  return binding;
}

/** Keeps null entries, drops entries that are not bindings. */
export function normalizeShortcutOverrides(value: unknown): ShortcutOverrides {
  const result: ShortcutOverrides = {};
  if (!isPlainObject(value)) return result;
  for (const [id, entry] of Object.entries(value)) {
    // An own "__proto__" entry would replace the map's prototype on assignment.
    if (id === '__proto__') continue;
    if (entry === null) {
      result[id] = null;
      continue;
    }
    const binding = normalizeKeyBinding(entry);
    if (binding) result[id] = binding;
  }
  return result;
}

/** Reads the stored text; anything unreadable gives the empty map. */
export function parseShortcutOverrides(text: string | null | undefined): ShortcutOverrides {
  if (typeof text !== 'string' || text.length === 0) return {};
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return {};
  }
  return normalizeShortcutOverrides(parsed);
}

export function serializeShortcutOverrides(overrides: ShortcutOverrides): string {
  return JSON.stringify(overrides);
}

// The command registry owns the binding table; it hands its `applyShortcutOverrides`
// here at load so the preferences never import the registry (which reads them).
export type ShortcutOverridesConsumer = (overrides: ShortcutOverrides) => void;

let consumer: ShortcutOverridesConsumer | null = null;
let pending: ShortcutOverrides | null = null;

/**
 * Registers the function that rebuilds the registry's binding table.
 * A map pushed before registration is delivered at once; null unregisters.
 */
export function registerShortcutOverridesConsumer(fn: ShortcutOverridesConsumer | null): void {
  consumer = fn;
  if (!fn) pending = null;
  if (fn && pending) {
    const overrides = pending;
    pending = null;
    fn(overrides);
  }
}

/** Hands a new overrides map to the registry (kept until it registers). */
export function pushShortcutOverrides(overrides: ShortcutOverrides): void {
  if (consumer) {
    pending = null;
    consumer(overrides);
  } else {
    pending = overrides;
  }
}
