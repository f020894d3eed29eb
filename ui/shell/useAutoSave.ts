// The autosave timer of the desktop host: a backup of a changed document every few minutes.
import { useEffect, useRef } from 'react';
import { useStore } from 'zustand';
import { isDesktopHost } from '../platform/desktopHost';
import { settingsStore } from '../foundation/settingsStore';
import { editorStore } from '../model/editorStore';
import { objectStore } from '../model/objectStore';
import { writeAutoSave } from '../project/autoSave';
import { dialogVisibilityStore } from '../project/dialogVisibilityStore';

export const AUTOSAVE_INDICATOR_MIN_MS = 600;

const wait = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

/** `write` is the backup writer (tests give one over their own document parts). */
export function useAutoSave(write: typeof writeAutoSave = writeAutoSave): void {
  const enabled = useStore(settingsStore, (s) => s.autoSaveEnabled);
  const minutes = useStore(settingsStore, (s) => s.autoSaveIntervalMin);
  const fingerprint = useRef<string | null>(null);
  const running = useRef(false);

  useEffect(() => {
    if (!isDesktopHost() || !enabled) return;
    const tick = async () => {
      if (running.current || !editorStore.getState().isDirty) return;
      running.current = true;
      let startedAt: number | null = null;
      try {
        const settings = settingsStore.getState();
        const path = dialogVisibilityStore.getState().lastSavedPath;
        const result = await write(
          objectStore.getState().objects,
          path,
          Date.now(),
          settings.autoSaveMaxGenerations,
          settings.autoSaveMaxSizeMb * 1024 * 1024,
          fingerprint.current,
          () => {
            startedAt = Date.now();
            editorStore.getState().setAutoSaving(true);
          },
        );
        fingerprint.current = result.fingerprint;
      } catch (error) {
        console.warn('[App] auto-save failed', error);
      } finally {
        running.current = false;
        if (startedAt !== null) {
          const shown = Date.now() - startedAt;
          if (shown < AUTOSAVE_INDICATOR_MIN_MS) await wait(AUTOSAVE_INDICATOR_MIN_MS - shown);
          editorStore.getState().setAutoSaving(false);
        }
      }
    };
    const timer = setInterval(() => void tick(), minutes * 60 * 1000);
    return () => clearInterval(timer);
  }, [enabled, minutes, write]);
}
