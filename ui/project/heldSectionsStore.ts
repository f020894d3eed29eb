// Sections of a document whose editors are not part of this build: mechanisms, slides, the cut
// list and the paint snapshot. They are kept as read and written back, so opening and saving a
// project loses nothing.
import { createStore } from 'zustand/vanilla';
import type { LegacyBaseOverride, StoredCutList, StoredMovableGroup, StoredPaintShelf, StoredSnap } from './projectTypes';

export interface HeldSections {
  movableGroups: StoredMovableGroup[];
  snaps: StoredSnap[];
  cutList: StoredCutList | null;
  paintSnapshot: StoredPaintShelf | null;
  /** Custom stock lengths of a legacy import, kept until the cut list resolves them. */
  legacyBaseOverrides: LegacyBaseOverride[] | null;
}

interface HeldSectionsState extends HeldSections {
  replace(sections: HeldSections): void;
  clear(): void;
}

const EMPTY: HeldSections = { movableGroups: [], snaps: [], cutList: null, paintSnapshot: null, legacyBaseOverrides: null };

export const heldSectionsStore = createStore<HeldSectionsState>()((set) => ({
  ...EMPTY,
  replace: (sections) => set({ ...sections }),
  clear: () => set({ ...EMPTY }),
}));
