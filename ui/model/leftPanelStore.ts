import { createStore } from 'zustand/vanilla';
import { subscribeWithSelector } from 'zustand/middleware';
import { readPreference, writePreference } from './preferenceStorage';

export type LeftPanelTab = 'scene' | 'standard' | 'paint';
export type LeftPanelMode = 'expanded' | 'compact';
export const LEFT_PANEL_TAB_KEY = 'tarvo4.leftPanel.activeTab';
export const LEFT_PANEL_MODE_KEY = 'tarvo4.leftPanel.mode';

export interface LeftPanelState {
  activeTab: LeftPanelTab;
  mode: LeftPanelMode;
  preStandardSnapshot: { activeTab: LeftPanelTab; mode: LeftPanelMode } | null;
  activateTab(tab: LeftPanelTab): void;
  toggleMode(): void;
  setMode(mode: LeftPanelMode): void;
  restoreFromPreStandard(): void;
}

function readTab(): LeftPanelTab {
  const v = readPreference(LEFT_PANEL_TAB_KEY);
  return v === 'scene' || v === 'standard' || v === 'paint' ? v : 'scene';
}

function readMode(): LeftPanelMode {
  const v = readPreference(LEFT_PANEL_MODE_KEY);
  return v === 'expanded' || v === 'compact' ? v : 'expanded';
}

export function createLeftPanelStore() {
  return createStore<LeftPanelState>()(
    subscribeWithSelector((set, get) => {
      const storeTab = (tab: LeftPanelTab) => {
        set({ activeTab: tab });
        writePreference(LEFT_PANEL_TAB_KEY, tab);
      };
      const storeMode = (mode: LeftPanelMode) => {
        set({ mode });
        writePreference(LEFT_PANEL_MODE_KEY, mode);
      };
      return {
        activeTab: readTab(),
        mode: readMode(),
        preStandardSnapshot: null,
        activateTab(tab) {
          const { activeTab, mode } = get();
          if (tab === 'standard' && !(activeTab === 'standard' && mode === 'expanded')) {
            set({ preStandardSnapshot: { activeTab, mode } });
          }
          if (tab === activeTab) {
            if (mode === 'compact') storeMode('expanded');
            return;
          }
          storeTab(tab);
          if (mode === 'compact') storeMode('expanded');
        },
        toggleMode() {
          storeMode(get().mode === 'expanded' ? 'compact' : 'expanded');
        },
        setMode(mode) {
          if (get().mode !== mode) storeMode(mode);
        },
        restoreFromPreStandard() {
          const snap = get().preStandardSnapshot;
          if (!snap) return;
          storeTab(snap.activeTab);
          storeMode(snap.mode);
          set({ preStandardSnapshot: null });
        },
      };
    }),
  );
}

export const leftPanelStore = createLeftPanelStore();
