// Whether the import panel is open.
import { createStore } from 'zustand/vanilla';

export interface ImportPanelState {
  open: boolean;
  openPanel(): void;
  closePanel(): void;
}

export const importPanelStore = createStore<ImportPanelState>()((set) => ({
  open: false,
  openPanel: () => set({ open: true }),
  closePanel: () => set({ open: false }),
}));
