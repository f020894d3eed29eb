import { createStore } from 'zustand/vanilla';
import { subscribeWithSelector } from 'zustand/middleware';
import { editorStore, toolGuideText } from './editorStore';

export const APP_MODES = ['design', 'movable', 'cutlist', 'print'] as const;
export type AppMode = (typeof APP_MODES)[number];

export interface AppModeState {
  appMode: AppMode;
  setAppMode(mode: AppMode): void;
  isMovableMode(): boolean;
  isCutListOrPrintMode(): boolean;
}

export const appModeStore = createStore<AppModeState>()(
  subscribeWithSelector((set, get) => ({
    appMode: 'design',
    setAppMode(mode) {
      if (get().appMode === mode) return;
      editorStore.setState({
        selectedObjectIds: [],
        primarySelectionId: null,
        maniLocate: 1,
        toolMode: 'move',
        statusMessage: toolGuideText('move'),
        pendingPictureData: null,
        picturePlacementRotationStep: 0,
      });
      set({ appMode: mode });
    },
    isMovableMode: () => get().appMode === 'movable',
    isCutListOrPrintMode: () => get().appMode === 'cutlist' || get().appMode === 'print',
  })),
);
