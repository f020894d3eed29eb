import type { Patch } from 'immer';
import { createStore } from 'zustand/vanilla';
import type { LayerRecord } from './types';

export const HISTORY_LIMIT = 100;

/** One undo step: whole-record patches by index, with selections and folders around it. */
export interface HistoryEntry {
  patches: Patch[];
  inversePatches: Patch[];
  selectedIdsBefore: string[];
  selectedIdsAfter: string[];
  layersBefore: LayerRecord[];
  layersAfter: LayerRecord[];
}

export interface HistoryState {
  undoStack: HistoryEntry[];
  redoStack: HistoryEntry[];
  pushEntry(entry: HistoryEntry): void;
  popUndo(): HistoryEntry | null;
  popRedo(): HistoryEntry | null;
  clearHistory(): void;
  canUndo(): boolean;
  canRedo(): boolean;
}

export const historyStore = createStore<HistoryState>()((set, get) => ({
  undoStack: [],
  redoStack: [],
  pushEntry(entry) {
    const undoStack = [...get().undoStack, entry];
    if (undoStack.length > HISTORY_LIMIT) undoStack.splice(0, undoStack.length - HISTORY_LIMIT);
    set({ undoStack, redoStack: [] });
  },
  popUndo() {
    const { undoStack, redoStack } = get();
    const entry = undoStack[undoStack.length - 1];
    if (!entry) return null;
    set({ undoStack: undoStack.slice(0, -1), redoStack: [...redoStack, entry] });
    return entry;
  },
  popRedo() {
    const { undoStack, redoStack } = get();
    const entry = redoStack[redoStack.length - 1];
    if (!entry) return null;
    set({ redoStack: redoStack.slice(0, -1), undoStack: [...undoStack, entry] });
    return entry;
  },
  clearHistory() {
    set({ undoStack: [], redoStack: [] });
  },
  canUndo: () => get().undoStack.length > 0,
  canRedo: () => get().redoStack.length > 0,
}));
