// One stack of Escape handlers for dialogs and popups. Only the topmost layer sees
// Escape, and it sees it before any other key handling of the page.

export type EscapeHandler = (event: KeyboardEvent) => void;

interface Layer {
  id: number;
  onEscape: EscapeHandler | null;
}

const layers: Layer[] = [];
let nextLayerId = 1;
let installedOn: Window | null = null;

function onKeyDown(event: KeyboardEvent): void {
  if (event.key !== 'Escape' && event.key !== 'Esc') return;
  // Escape during text composition only cancels the composition.
  if (event.isComposing) return;
  const top = layers[layers.length - 1];
  if (!top) return;
  event.stopPropagation();
  event.stopImmediatePropagation();
  event.preventDefault();
  top.onEscape?.(event);
}

function ensureListener(): void {
  if (typeof window === 'undefined' || installedOn === window) return;
  installedOn?.removeEventListener('keydown', onKeyDown, true);
  window.addEventListener('keydown', onKeyDown, true);
  installedOn = window;
}

/**
 * Puts a layer on top of the stack. `onEscape` null makes a layer that swallows
 * Escape without acting (a dialog that must not be escaped). Returns the remover.
 */
export function pushKeyLayer(onEscape: EscapeHandler | null): () => void {
  ensureListener();
  const layer: Layer = { id: nextLayerId++, onEscape };
  layers.push(layer);
  return () => {
    const index = layers.findIndex((entry) => entry.id === layer.id);
    if (index >= 0) layers.splice(index, 1);
  };
}

export function keyLayerCount(): number {
  return layers.length;
}

// Install at load so this listener runs before handlers that other modules add later.
ensureListener();
