import { describe, expect, it } from 'vitest';
import { disabledItems, recentMenuDisabled, selectionFacts, type ObjectFacts } from './selectionFacts';
import { draggedSidePanelWidth, parseSidePanelWidth } from './sidePanelWidth';
import { documentTitle } from './titleText';

describe('document title', () => {
  it.each<[string | null, boolean, string]>([
    ['/Users/a/Desktop/shelf.v2.tarvo4', false, 'shelf.v2'],
    ['C:\\work\\desk.tarvo4', false, 'desk'],
    ['/home/u/.hidden', false, '.hidden'],
    ['/home/u/noext', true, 'noext *'],
    [null, false, 'Untitled'],
    ['', true, 'Untitled *'],
    ['/home/u/', false, 'Untitled'],
  ])('%s (dirty %s) reads %s', (path, dirty, title) => {
    expect(documentTitle(path, dirty, 'Untitled')).toBe(title);
  });
});

const part = (id: string, type: string, extra: Partial<ObjectFacts> = {}): ObjectFacts => ({
  id,
  type,
  groupId: 0,
  visible: true,
  ...extra,
});

describe('menu disabled rules', () => {
  const objects = [
    part('a', 'lumber'),
    part('b', 'board', { groupId: 3 }),
    part('c', 'merged'),
    part('d', 'screw'),
    part('e', 'lumber', { visible: false }),
  ];
  const off = (ids: string[], history = { canUndo: false, canRedo: false }) =>
    Object.entries(disabledItems({ ...selectionFacts(objects, ids), ...history }))
      .filter(([, disabled]) => disabled)
      .map(([k]) => k)
      .sort();

  it.each<[string, string[], string[]]>([
    [
      'nothing selected',
      [],
      ['copy', 'copyForPartsFigure', 'cut', 'focusSelection', 'group', 'hideSelected', 'mergeDifference', 'mergeIntersection', 'mergeUnion', 'redo', 'resetRotation', 'undo', 'ungroup', 'unmerge'],
    ],
    ['one plain part', ['a'], ['group', 'mergeDifference', 'mergeIntersection', 'mergeUnion', 'redo', 'undo', 'ungroup', 'unmerge']],
    ['a part and a screw: one mergeable', ['a', 'd'], ['mergeDifference', 'mergeIntersection', 'mergeUnion', 'redo', 'undo', 'ungroup', 'unmerge']],
    ['a grouped board and a merged part', ['b', 'c'], ['redo', 'undo']],
  ])('%s', (_name, ids, expected) => {
    expect(off(ids)).toEqual(expected);
  });

  it('follows the undo and redo stacks and hidden parts', () => {
    expect(off(['b', 'c'], { canUndo: true, canRedo: true })).toEqual([]);
    const allShown = disabledItems({ ...selectionFacts([part('a', 'lumber')], []), canUndo: false, canRedo: false });
    expect(allShown.showAll).toBe(true);
  });

  it('keeps recent projects for the host with entries', () => {
    expect([recentMenuDisabled(false, 3), recentMenuDisabled(true, 0), recentMenuDisabled(true, 1)]).toEqual([true, true, false]);
  });
});

describe('side panel width', () => {
  it.each<[string | null, number]>([
    [null, 320],
    ['180', 320],
    ['700', 320],
    ['641', 320],
    ['abc', 320],
    ['12.5', 320],
    ['200', 200],
    ['640', 640],
    ['455', 455],
  ])('stored %s starts at %s', (stored, width) => {
    expect(parseSidePanelWidth(stored)).toBe(width);
  });

  it('clamps a drag: far left stops at 640, far right at 200', () => {
    expect(draggedSidePanelWidth(320, 1000, 0)).toBe(640);
    expect(draggedSidePanelWidth(320, 0, 1000)).toBe(200);
    expect(draggedSidePanelWidth(320, 500, 450)).toBe(370);
  });
});
