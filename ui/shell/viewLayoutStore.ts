// Open/closed flags of the view toolbar, its alignment row and the right panel, kept across starts.
import { createStore } from 'zustand/vanilla';
import { readPreference, writePreference } from '../model/preferenceStorage';

export const VIEW_LAYOUT_KEYS = {
  alignOpen: 'tarvo4.viewToolbar.alignOpen',
  viewToolbarOpen: 'tarvo4.viewToolbar.open',
  rightPanelOpen: 'tarvo4.rightPanel.open',
} as const;

type Flag = keyof typeof VIEW_LAYOUT_KEYS;

export interface ViewLayoutState {
  alignOpen: boolean;
  viewToolbarOpen: boolean;
  rightPanelOpen: boolean;
  toggleAlignOpen(): void;
  setAlignOpen(open: boolean): void;
  toggleViewToolbarOpen(): void;
  setViewToolbarOpen(open: boolean): void;
  toggleRightPanelOpen(): void;
  setRightPanelOpen(open: boolean): void;
}

const DEFAULTS: Record<Flag, boolean> = { alignOpen: false, viewToolbarOpen: true, rightPanelOpen: true };

function readFlag(flag: Flag): boolean {
  const stored = readPreference(VIEW_LAYOUT_KEYS[flag]);
  if (stored === 'true') return true;
  if (stored === 'false') return false;
  return DEFAULTS[flag];
}

export function createViewLayoutStore() {
  return createStore<ViewLayoutState>()((set, get) => {
    const put = (flag: Flag, value: boolean) => {
      writePreference(VIEW_LAYOUT_KEYS[flag], value ? 'true' : 'false');
      set({ [flag]: value } as Pick<ViewLayoutState, Flag>);
    };
    return {
      alignOpen: readFlag('alignOpen'),
      viewToolbarOpen: readFlag('viewToolbarOpen'),
      rightPanelOpen: readFlag('rightPanelOpen'),
      toggleAlignOpen: () => put('alignOpen', !get().alignOpen),
      setAlignOpen: (open) => put('alignOpen', open),
      toggleViewToolbarOpen: () => put('viewToolbarOpen', !get().viewToolbarOpen),
      setViewToolbarOpen: (open) => put('viewToolbarOpen', open),
      toggleRightPanelOpen: () => put('rightPanelOpen', !get().rightPanelOpen),
      setRightPanelOpen: (open) => put('rightPanelOpen', open),
    };
  });
}

export const viewLayoutStore = createViewLayoutStore();
