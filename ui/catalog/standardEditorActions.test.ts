import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setUiLanguage } from '../foundation/i18n';
import { createToastStore, registerToastStore, type ToastStore } from '../foundation/notify';
import {
  addGroup,
  addSize,
  applyGroupChange,
  applyGroupWeight,
  applySizeChange,
  deleteSizes,
  duplicateSize,
  type StandardEditorContext,
} from './standardEditorActions';
import { groupDraftOf, groupsOfCategory, setGroupField, sizesOfGroup } from './standardEditorModel';
import { createStandardSaveQueue, reportStandardSaveFailure, STANDARD_SAVE_DELAY_MS } from './standardSaveQueue';
import { createStandardSetStore } from './standardSetStore';
import type { Standard, StandardSet } from './standardTypes';

const tube = (id: string, name: string, thickness: number, x = 0.02): Standard => ({
  id,
  name,
  category: 'diyMaterial',
  targetType: 'tube',
  size: { x, y: x, z: 1 },
  tubeSubType: 'pvc',
  tubeThickness: thickness,
  specificGravity: 0.82,
});

const mine = (): StandardSet => ({
  id: 'user.mine',
  name: 'Mine',
  version: '4.0',
  editable: true,
  region: 'ja-JP',
  standards: [tube('t1', 'Pipe', 0.001), tube('t2', 'Pipe', 0.002, 0.03), tube('t3', 'Hose', 0.001)],
});

let toasts: ToastStore;
let unregister: () => void;
let writes: StandardSet[];
let failWrites: boolean;

function context(): StandardEditorContext {
  const store = createStandardSetStore();
  store.getState().addSet(mine());
  const queue = createStandardSaveQueue({
    read: (id) => store.getState().sets.find((s) => s.id === id),
    write: async (set) => {
      if (failWrites) throw new Error('disk full');
      writes.push(structuredClone(set));
    },
    onFailure: reportStandardSaveFailure,
  });
  return { store, queue };
}

const setOf = (ctx: StandardEditorContext, id = 'user.mine') => ctx.store.getState().sets.find((s) => s.id === id)!;
const toastTexts = () => toasts.getState().items.map((toast) => [toast.severity, toast.message]);

beforeEach(() => {
  vi.useFakeTimers();
  setUiLanguage('en');
  toasts = createToastStore();
  unregister = registerToastStore(toasts);
  writes = [];
  failWrites = false;
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => {
  unregister();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('group changes', () => {
  it('renames every size, keeps each wall thickness and writes once after the pause', async () => {
    const ctx = context();
    const group = groupsOfCategory(setOf(ctx), 'diyMaterial')[0];
    let draft = groupDraftOf(group);
    for (const name of ['P', 'Pi', 'Pip', 'Pipes', 'Tubes']) {
      draft = { ...draft, name };
      const result = applyGroupChange(ctx, 'user.mine', draft);
      expect(result.problem).toBeNull();
      draft = { ...draft, key: result.key };
    }
    expect(draft.key).toBe('tube::Tubes');
    expect(sizesOfGroup(setOf(ctx), 'tube::Tubes').map((s) => [s.id, s.tubeThickness])).toEqual([
      ['t1', 0.001],
      ['t2', 0.002],
    ]);
    await vi.advanceTimersByTimeAsync(STANDARD_SAVE_DELAY_MS);
    expect(writes).toHaveLength(1);
    expect(writes[0].standards.filter((s) => s.name === 'Tubes')).toHaveLength(2);
  });

  it('refuses the name of another group of the same type and changes nothing', async () => {
    const ctx = context();
    const before = setOf(ctx);
    const group = groupsOfCategory(before, 'diyMaterial')[0];
    const result = applyGroupChange(ctx, 'user.mine', { ...setGroupField(groupDraftOf(group), 'brandName', 'B'), name: 'Hose' });
    expect(result).toEqual({ problem: 'groupNameDuplicate', key: 'tube::Pipe' });
    expect(setOf(ctx)).toBe(before);
    await vi.advanceTimersByTimeAsync(STANDARD_SAVE_DELAY_MS);
    expect(writes).toHaveLength(0);
  });
});

describe('size changes', () => {
  it('keeps an invalid size in the form with its message', async () => {
    const ctx = context();
    const copy = { ...tube('t1', 'Pipe', 0.001), size: { x: 0, y: 0.02, z: 1 } };
    expect(applySizeChange(ctx, 'user.mine', copy)).toEqual(['Size (x) must be greater than 0']);
    expect(setOf(ctx).standards[0].size.x).toBe(0.02);
    await vi.advanceTimersByTimeAsync(STANDARD_SAVE_DELAY_MS);
    expect(writes).toHaveLength(0);
  });

  it('writes a valid size after the pause', async () => {
    const ctx = context();
    const copy = { ...tube('t1', 'Pipe', 0.001), unitPrice: 120 };
    expect(applySizeChange(ctx, 'user.mine', copy)).toEqual([]);
    expect(setOf(ctx).standards[0].unitPrice).toBe(120);
    await vi.advanceTimersByTimeAsync(STANDARD_SAVE_DELAY_MS);
    expect(writes).toHaveLength(1);
  });

  it('sets the whole group gravity from a weight, and a weight of 0 removes it', () => {
    const ctx = context();
    const size = setOf(ctx).standards[0];
    // 0.02 × 0.02 × 1 m³ = 400 cm³
    applyGroupWeight(ctx, 'user.mine', size, 800);
    expect(sizesOfGroup(setOf(ctx), 'tube::Pipe').map((s) => s.specificGravity)).toEqual([2, 2]);
    expect(setOf(ctx).standards[2].specificGravity).toBe(0.82);
    applyGroupWeight(ctx, 'user.mine', size, 0);
    expect(sizesOfGroup(setOf(ctx), 'tube::Pipe').every((s) => !('specificGravity' in s))).toBe(true);
  });
});

describe('adding, copying and deleting', () => {
  it('names the second new lumber group "Untitled group 2" and writes at once', async () => {
    const ctx = context();
    const first = addGroup(ctx, 'user.mine', 'lumber');
    const second = addGroup(ctx, 'user.mine', 'lumber');
    expect([first?.name, second?.name]).toEqual(['Untitled group', 'Untitled group 2']);
    await ctx.queue.flush();
    expect(writes.at(-1)?.standards.filter((s) => s.targetType === 'lumber')).toHaveLength(2);
  });

  it('adds nothing to a built-in set and warns', () => {
    const ctx = context();
    expect(addGroup(ctx, 'preset.basic', 'lumber')).toBeNull();
    expect(toastTexts()).toEqual([['warning', 'Cannot add to a preset']]);
  });

  it('adds a size as a copy of the group last size with a fresh id', () => {
    const ctx = context();
    const added = addSize(ctx, 'user.mine', { key: 'tube::Pipe', targetType: 'tube', name: 'Pipe' });
    expect(added).toMatchObject({ name: 'Pipe', size: { x: 0.03 }, tubeThickness: 0.002 });
    expect(added?.id).not.toBe('t2');
    const empty = addSize(ctx, 'user.mine', { key: 'wireMesh::Net', targetType: 'wireMesh', name: 'Net' });
    expect(empty).toMatchObject({ name: 'Net', wireMeshSubType: 'hex' });
  });

  it('duplicates a size into a new group and deletes sizes', async () => {
    const ctx = context();
    const id = duplicateSize(ctx, 'user.mine', 't3');
    expect(ctx.store.getState().getStandard('user.mine', id!)?.name).toBe('Hose (Copy)');
    expect(toastTexts()).toEqual([['success', 'Size duplicated']]);
    deleteSizes(ctx, 'user.mine', ['t1', 't2']);
    await ctx.queue.flush();
    expect(writes.at(-1)?.standards.map((s) => s.id)).toEqual(['t3', id]);
    expect(duplicateSize(ctx, 'user.mine', 'missing')).toBeUndefined();
    expect(toastTexts().at(-1)).toEqual(['error', 'Duplicate failed']);
  });

  it('warns after a success toast when the write fails, and an edit failure shows "Save failed"', async () => {
    failWrites = true;
    const ctx = context();
    duplicateSize(ctx, 'user.mine', 't3');
    await ctx.queue.flush();
    expect(toastTexts()).toEqual([
      ['success', 'Size duplicated'],
      ['warning', 'Could not save standard set "Mine" (the change may be lost after a restart)'],
    ]);
    applySizeChange(ctx, 'user.mine', { ...tube('t1', 'Pipe', 0.001), unitPrice: 5 });
    await vi.advanceTimersByTimeAsync(STANDARD_SAVE_DELAY_MS);
    expect(toastTexts().at(-1)).toEqual(['error', 'Save failed']);
  });
});
