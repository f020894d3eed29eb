// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { answerConfirm, registerConfirmHost, type ConfirmRequest } from '../foundation/confirmDialog';
import { i18n } from '../foundation/i18n';
import { createToastStore, registerToastStore, type ToastStore } from '../foundation/notify';
import { editorStore } from '../model/editorStore';
import { applyUndo, objectStore } from '../model/objectStore';
import type { LayerRecord } from '../model/types';
import { EditorEngine } from '../viewport/EditorEngine';
import { addPart, freshEngine } from '../viewport/testEngine';
import { checkOverlap, findOverlappingObjects, type OverlapCandidate } from './overlapCheck';

function part(id: string, extra: Partial<OverlapCandidate> = {}): OverlapCandidate {
  return {
    id,
    type: 'board',
    position: { x: 0, y: 0, z: 0 },
    quaternion: { x: 0, y: 0, z: 0, w: 1 },
    size: { x: 0.6, y: 0.018, z: 0.3 },
    visible: true,
    locked: false,
    layerId: 0,
    groupId: 0,
    ...extra,
  };
}

const folder = (id: number, extra: Partial<LayerRecord> = {}): LayerRecord => ({
  id, name: `f${id}`, visible: true, locked: false, color: { r: 1, g: 1, b: 1 }, colorMode: false, parentId: id === 0 ? null : 0, ...extra,
});
const FOLDERS = [folder(0), folder(1, { visible: false }), folder(2, { locked: true }), folder(3, { parentId: 2 })];

describe('finding overlapping objects', () => {
  it.each<[string, OverlapCandidate[], string[]]>([
    ['three identical boards: the second and third', [part('a'), part('b'), part('c')], ['b', 'c']],
    ['a loose board on a grouped one: the loose one, even first', [part('a'), part('b', { groupId: 1 })], ['a']],
    ['a grouped board on a loose one: the later one', [part('a', { groupId: 1 }), part('b')], ['b']],
    ['one of them hidden: none', [part('a'), part('b', { visible: false })], []],
    ['one of them locked: none', [part('a', { locked: true }), part('b')], []],
    ['one in a hidden folder: none', [part('a'), part('b', { layerId: 1 })], []],
    ['one below a locked folder: none', [part('a'), part('b', { layerId: 3 })], []],
    ['one in an unknown folder: found', [part('a'), part('b', { layerId: 99 })], ['b']],
    ['0.0001 m apart: found', [part('a'), part('b', { position: { x: 0.0001, y: 0, z: 0 } })], ['b']],
    ['0.00011 m apart: none', [part('a'), part('b', { position: { x: 0.00011, y: 0, z: 0 } })], []],
    ['sizes 0.0001 m apart: found', [part('a'), part('b', { size: { x: 0.6001, y: 0.018, z: 0.3 } })], ['b']],
    ['sizes 0.00011 m apart: none', [part('a'), part('b', { size: { x: 0.60011, y: 0.018, z: 0.3 } })], []],
    ['quaternions 1e-5 apart: found', [part('a'), part('b', { quaternion: { x: 0.00001, y: 0, z: 0, w: 1 } })], ['b']],
    ['a quaternion and its negation: none', [part('a'), part('b', { quaternion: { x: 0, y: 0, z: 0, w: -1 } })], []],
    ['names do not count', [part('a'), part('b', { id: 'b' })], ['b']],
    ['two comments at one spot: none', [part('a', { type: 'comment' }), part('b', { type: 'comment' })], []],
    ['two dimensions, pictures or screws: none', ['dimension', 'picture', 'screw', 'textBoard', 'protractor'].flatMap((type) => [part(`${type}1`, { type }), part(`${type}2`, { type })]), []],
    ['a board and a lumber of the same shape: none', [part('a'), part('b', { type: 'lumber' })], []],
    ['two mesh parts: the second', [part('a', { type: 'polygon' }), part('b', { type: 'polygon' })], ['b']],
  ])('%s', (_name, objects, expected) => {
    expect(findOverlappingObjects(objects, FOLDERS).map((o) => o.id)).toEqual(expected);
  });
});

describe('checking the document', () => {
  let toasts: ToastStore;
  let unregister: (() => void)[] = [];
  let shown: ConfirmRequest[] = [];

  beforeEach(() => {
    void i18n.changeLanguage('en');
    freshEngine();
    toasts = createToastStore();
    shown = [];
    unregister = [
      registerToastStore(toasts),
      registerConfirmHost({
        show: (request) => {
          if (!request) return;
          shown.push(request);
          answerConfirm(request.id, 'confirm');
        },
      }),
    ];
  });
  afterEach(() => {
    for (const u of unregister) u();
    vi.restoreAllMocks();
    EditorEngine.resetInstance();
  });

  const messages = () => toasts.getState().items.map((i) => [i.message, i.severity, i.duration]);
  const groups = () => objectStore.getState().objects.map((m) => [m.id, m.groupId]);

  it('says so when nothing overlaps, unless asked to be silent', async () => {
    addPart('board', { x: 0, y: 0, z: 0 });
    addPart('board', { x: 1, y: 0, z: 0 });
    expect(await checkOverlap({ silentWhenNone: true })).toBe(0);
    expect(messages()).toEqual([]);
    expect(await checkOverlap({ silentWhenNone: false })).toBe(0);
    expect(messages()).toEqual([['No overlapping materials found.', 'info', 2000]]);
    expect(shown).toEqual([]);
  });

  it('ungroups and selects the duplicates as one finished undo step, then shows the count', async () => {
    const a = addPart('board', { x: 0, y: 0, z: 0 });
    const b = addPart('board', { x: 0, y: 0, z: 0 });
    const loose = addPart('board', { x: 2, y: 0, z: 0 });
    addPart('comment', { x: 2, y: 0, z: 0 });
    objectStore.getState().commitObjectEdits([a, b].map((id) => ({ id, patch: { groupId: 5 } })));
    editorStore.getState().setToolMode('measureDistance');
    editorStore.getState().selectObjects([loose]);
    const before = groups();

    expect(await checkOverlap({ silentWhenNone: false })).toBe(1);
    // the group of two lost one member: it dissolves, the other member is ungrouped too
    expect(groups().filter(([, g]) => g !== 0)).toEqual([]);
    expect(editorStore.getState().selectedObjectIds).toEqual([b]);
    expect(editorStore.getState().toolMode).toBe('move');
    expect(shown.map((r) => [r.title, r.message, r.confirmLabel, r.cancelLabel])).toEqual([['Overlap check', 'Detected and selected 1 overlap(s).', 'OK', null]]);
    expect(editorStore.getState().isDirty).toBe(true);

    expect(applyUndo()).toBe(true);
    expect(groups()).toEqual(before);
  });

  it('keeps a group that still has two members', async () => {
    const ids = [0, 1, 2].map((i) => addPart('board', { x: i, y: 0, z: 0 }));
    const dup = addPart('board', { x: 0, y: 0, z: 0 });
    objectStore.getState().commitObjectEdits([...ids, dup].map((id) => ({ id, patch: { groupId: 3 } })));
    expect(await checkOverlap({ silentWhenNone: true })).toBe(1);
    expect(groups()).toEqual([...ids.map((id) => [id, 3]), [dup, 0]]);
  });
});
