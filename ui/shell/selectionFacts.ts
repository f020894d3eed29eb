// What the menus and toolbars ask of the document to enable their items.
import { isMergeableType } from '../model/records';

export interface ObjectFacts {
  id: string;
  type: string;
  groupId: number;
  visible: boolean;
}

export interface SelectionFacts {
  selectedCount: number;
  mergeableSelected: number;
  anyMergedSelected: boolean;
  anyGroupedSelected: boolean;
  anyHidden: boolean;
}

export function selectionFacts(objects: readonly ObjectFacts[], selectedIds: readonly string[]): SelectionFacts {
  const selected = new Set(selectedIds);
  const facts: SelectionFacts = {
    selectedCount: selectedIds.length,
    mergeableSelected: 0,
    anyMergedSelected: false,
    anyGroupedSelected: false,
    anyHidden: false,
  };
  for (const object of objects) {
    if (!object.visible) facts.anyHidden = true;
    if (!selected.has(object.id)) continue;
    if (isMergeableType(object.type)) facts.mergeableSelected++;
    if (object.type === 'merged') facts.anyMergedSelected = true;
    if (object.groupId !== 0) facts.anyGroupedSelected = true;
  }
  return facts;
}

export interface EditFacts extends SelectionFacts {
  canUndo: boolean;
  canRedo: boolean;
}

/** Items of the Edit and Select menus (and their toolbar twins) that are disabled now. */
export function disabledItems(f: EditFacts): Record<string, boolean> {
  const none = f.selectedCount === 0;
  const mergeOff = f.mergeableSelected < 2;
  return {
    undo: !f.canUndo,
    redo: !f.canRedo,
    copy: none,
    cut: none,
    group: f.selectedCount < 2,
    ungroup: !f.anyGroupedSelected,
    mergeUnion: mergeOff,
    mergeDifference: mergeOff,
    mergeIntersection: mergeOff,
    unmerge: !f.anyMergedSelected,
    hideSelected: none,
    showAll: !f.anyHidden,
    focusSelection: none,
    resetRotation: none,
    copyForPartsFigure: none,
  };
}

/** Recent projects open only inside the host and only with entries. */
export function recentMenuDisabled(desktopHost: boolean, recentCount: number): boolean {
  return !desktopHost || recentCount === 0;
}
