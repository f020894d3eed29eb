// Store values the bars read, as hooks.
import { useStore } from 'zustand';
import { appModeStore } from '../model/appModeStore';
import { editorStore } from '../model/editorStore';
import { historyStore } from '../model/historyStore';
import { objectStore } from '../model/objectStore';
import { settingsStore } from '../foundation/settingsStore';
import { disabledItems, selectionFacts, type EditFacts } from './selectionFacts';
import { useMemo } from 'react';

export const useAppMode = () => useStore(appModeStore, (s) => s.appMode);
export const useToolMode = () => useStore(editorStore, (s) => s.toolMode);

/** Selection, document and history facts that enable menu items and toolbar buttons. */
export function useEditFacts(): EditFacts {
  const objects = useStore(objectStore, (s) => s.objects);
  const selected = useStore(editorStore, (s) => s.selectedObjectIds);
  const canUndo = useStore(historyStore, (s) => s.undoStack.length > 0);
  const canRedo = useStore(historyStore, (s) => s.redoStack.length > 0);
  return useMemo(() => ({ ...selectionFacts(objects, selected), canUndo, canRedo }), [objects, selected, canUndo, canRedo]);
}

export function useDisabledItems(): Record<string, boolean> {
  const facts = useEditFacts();
  return useMemo(() => disabledItems(facts), [facts]);
}

/** Re-renders when the user reassigns keys, so shown keys are never stale. */
export function useShortcutOverrides() {
  return useStore(settingsStore, (s) => s.shortcutOverrides);
}
