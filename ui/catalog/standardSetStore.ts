// Every standard set of the running program and the active one. The built-in sets come first and
// never change; the user's sets are editable. Writing sets to disk is the callers' business.
import { createStore } from 'zustand/vanilla';
import { t } from '../foundation/i18n';
import { readPreference, writePreference } from '../model/preferenceStorage';
import { builtinStandardSets } from './builtinStandardSets';
import {
  basicStandardSetIdOf,
  isPresetStandardSetId,
  newUserStandardId,
  type Standard,
  type StandardCategory,
  type StandardSet,
} from './standardTypes';

export const ACTIVE_STANDARD_SET_KEY = 'tarvo4.standard.activeSetId';

export interface StandardSetState {
  sets: StandardSet[];
  activeSetId: string;
  setActiveSet(id: string): void;
  restoreSets(sets: readonly StandardSet[], activeId?: string): void;
  addSet(set: StandardSet): void;
  deleteSet(id: string): void;
  updateSetMeta(id: string, meta: { name?: string; version?: string }): void;
  addStandard(setId: string, standard: Standard): void;
  updateStandard(setId: string, standard: Standard): void;
  deleteStandard(setId: string, standardId: string): void;
  /** The new standard's id, or undefined when nothing was duplicated. */
  duplicateStandard(setId: string, standardId: string): string | undefined;
  getStandard(setId: string, standardId: string): Standard | undefined;
  getStandardsByCategory(category: StandardCategory): Standard[];
  getActiveSet(): StandardSet | undefined;
  syncActiveSetWithLanguage(region: string): void;
}

/** The stored active id when it names a built-in set, else the Japanese basic set. */
export function initialActiveSetId(): string {
  const stored = readPreference(ACTIVE_STANDARD_SET_KEY);
  return stored !== null && isPresetStandardSetId(stored) ? stored : 'preset.basic';
}

const isExtrude = (s: Standard) => s.targetType === 'extrude';

export function createStandardSetStore() {
  return createStore<StandardSetState>()((set, get) => {
    const activate = (id: string) => {
      writePreference(ACTIVE_STANDARD_SET_KEY, id);
      set({ activeSetId: id });
    };
    const editableSet = (id: string) => get().sets.find((s) => s.id === id && s.editable);
    const replaceSet = (id: string, change: (s: StandardSet) => StandardSet) => {
      set({ sets: get().sets.map((s) => (s.id === id ? change(s) : s)) });
    };

    return {
      sets: builtinStandardSets(),
      activeSetId: initialActiveSetId(),

      setActiveSet(id) {
        if (get().sets.some((s) => s.id === id)) activate(id);
      },

      restoreSets(sets, activeId) {
        if (sets.length === 0) return;
        const has = (id: string | null | undefined) => id != null && sets.some((s) => s.id === id);
        const stored = readPreference(ACTIVE_STANDARD_SET_KEY);
        const active = has(activeId) ? activeId! : has(stored) ? stored! : sets[0].id;
        set({ sets: [...sets] });
        activate(active);
      },

      addSet(added) {
        if (get().sets.some((s) => s.id === added.id)) return;
        const copy = structuredClone(added);
        copy.standards = copy.standards.filter((s) => !isExtrude(s));
        copy.editable = true;
        set({ sets: [...get().sets, copy] });
      },

      deleteSet(id) {
        const { sets, activeSetId } = get();
        const target = sets.find((s) => s.id === id);
        if (!target?.editable || sets.length <= 1) return;
        const rest = sets.filter((s) => s.id !== id);
        set({ sets: rest });
        if (activeSetId === id) {
          const basic = basicStandardSetIdOf(target.region);
          activate(rest.some((s) => s.id === basic) ? basic : rest[0].id);
        }
      },

      updateSetMeta(id, meta) {
        if (!editableSet(id)) return;
        const name = meta.name === undefined ? undefined : meta.name.trim();
        if (name === '') return;
        replaceSet(id, (s) => ({
          ...s,
          ...(name !== undefined ? { name } : {}),
          ...(meta.version !== undefined ? { version: meta.version } : {}),
        }));
      },

      addStandard(setId, standard) {
        const target = editableSet(setId);
        if (!target || isExtrude(standard) || target.standards.some((s) => s.id === standard.id)) return;
        replaceSet(setId, (s) => ({ ...s, standards: [...s.standards, structuredClone(standard)] }));
      },

      updateStandard(setId, standard) {
        const target = editableSet(setId);
        if (!target || isExtrude(standard) || !target.standards.some((s) => s.id === standard.id)) return;
        const copy = structuredClone(standard);
        replaceSet(setId, (s) => ({ ...s, standards: s.standards.map((x) => (x.id === standard.id ? copy : x)) }));
      },

      deleteStandard(setId, standardId) {
        const target = editableSet(setId)?.standards.find((s) => s.id === standardId);
        if (!target || isExtrude(target)) return;
        replaceSet(setId, (s) => ({ ...s, standards: s.standards.filter((x) => x.id !== standardId) }));
      },

      duplicateStandard(setId, standardId) {
        const source = editableSet(setId)?.standards.find((s) => s.id === standardId);
        if (!source || isExtrude(source)) return undefined;
        const copy: Standard = {
          ...structuredClone(source),
          id: newUserStandardId(source.category, source.targetType),
          name: t('catalog.duplicateNameTpl', { name: source.name }),
        };
        replaceSet(setId, (s) => ({ ...s, standards: [...s.standards, copy] }));
        return copy.id;
      },

      getStandard(setId, standardId) {
        return get()
          .sets.find((s) => s.id === setId)
          ?.standards.find((s) => s.id === standardId);
      },

      getStandardsByCategory(category) {
        return get().getActiveSet()?.standards.filter((s) => s.category === category) ?? [];
      },

      getActiveSet() {
        const { sets, activeSetId } = get();
        return sets.find((s) => s.id === activeSetId);
      },

      syncActiveSetWithLanguage(region) {
        const active = get().getActiveSet();
        if (active?.region === region) return;
        const basic = basicStandardSetIdOf(region);
        if (get().sets.some((s) => s.id === basic)) activate(basic);
      },
    };
  });
}

export const standardSetStore = createStandardSetStore();
