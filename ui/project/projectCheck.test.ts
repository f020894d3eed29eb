import { describe, expect, it } from 'vitest';
import { prepareDocument, ProjectCheckError } from './projectCheck';
import type { LoadedProject, ProjectFile } from './projectTypes';

const V = { x: 0, y: 0, z: 0 };
const Q = { x: 0, y: 0, z: 0, w: 1 };
const ROOT = { id: 0, name: 'Root', visible: true, locked: false, color: { r: 1, g: 0, b: 0 }, colorMode: false, parentId: null };
const GROUP = { id: 'g1', name: 'Door', kind: 'rotate', axisPosition: V, axisQuaternion: Q, targetObjectIds: ['a'], parentGroupId: null, order: 0 };
const SNAP = { id: 1, name: 'Front', camera: { position: V, target: V, fov: 50, isOrthographic: false } };
const CUT = { cutWidthMm: 3, layouts: [{ baseId: 1, partsId: 'a', x: 0, z: 0 }] };

function project(extra: Record<string, unknown> = {}): ProjectFile {
  return { version: 1, camera: { position: { x: 3, y: 2.5, z: 3 }, target: V }, objects: [], ...extra } as ProjectFile;
}

describe('checking a project before it replaces the document', () => {
  it('builds the whole document from a good project', () => {
    const paint = { snapshot: { id: 'p', name: 'P', isPreset: false, createdAt: '', updatedAt: '', paints: [] } };
    const legacy = [{ partsName: 'SPF', standardSizeM: V, modelType: 'lumber', baseId: 1, customLengthMm: 1820 }];
    const doc = prepareDocument({
      project: project({ layers: [ROOT], movableGroups: [GROUP], snaps: [SNAP], cutList: CUT, paint, annotationTextSize: 'large', objects: [{ id: 'a' }] }),
      rootName: 'Imported',
      legacyBaseOverrides: legacy,
    });
    expect(doc.layers).toEqual([{ ...ROOT, name: 'Imported' }]);
    expect(doc.held).toEqual({ movableGroups: [GROUP], snaps: [SNAP], cutList: CUT, paintSnapshot: paint.snapshot, legacyBaseOverrides: legacy });
    expect(doc.textSize).toBe('large');
    expect(doc.objects).toEqual([{ id: 'a' }]);
  });

  it('names the root folder even when the folders lack it', () => {
    const doc = prepareDocument({ project: project({ layers: [{ ...ROOT, id: 3, name: 'Sub', parentId: 0 }] }), rootName: 'Old' });
    expect(doc.layers.map((l) => [l.id, l.name])).toEqual([
      [0, 'Old'],
      [3, 'Sub'],
    ]);
  });

  it('fills what a project may leave out', () => {
    const doc = prepareDocument({ project: project({ annotationTextSize: 'huge' }) });
    expect(doc.layers.map((l) => l.id)).toEqual([0]);
    expect(doc.held).toEqual({ movableGroups: [], snaps: [], cutList: null, paintSnapshot: null, legacyBaseOverrides: null });
    expect(doc.textSize).toBe('medium');
  });

  it('takes saved legacy stock lengths from the cut list when the import gives none', () => {
    const legacy = [{ partsName: 'SPF', standardSizeM: V, modelType: 'lumber', baseId: 2, customLengthMm: 900 }];
    const doc = prepareDocument({ project: project({ cutList: { ...CUT, legacyBaseOverrides: legacy } }) });
    expect(doc.held.legacyBaseOverrides).toEqual(legacy);
  });

  const BAD: [string, Partial<LoadedProject> & { extra?: Record<string, unknown> }, RegExp][] = [
    ['a camera without target', { extra: { camera: { position: V } } }, /^camera.target/],
    ['a camera at an infinite spot', { extra: { camera: { position: { x: Infinity, y: 0, z: 0 }, target: V } } }, /^camera.position.x/],
    ['an unknown ortho face', { extra: { camera: { position: V, target: V, isOrthographic: true, orthoFace: 'up' } } }, /^camera.orthoFace/],
    ['a zero zoom', { extra: { camera: { position: V, target: V, zoom: 0 } } }, /^camera.zoom/],
    ['folders that are no list', { extra: { layers: { 0: ROOT } } }, /^layers: not a list/],
    ['a folder without colour', { extra: { layers: [{ ...ROOT, color: null }] } }, /^layers\[0\].color/],
    ['two folders with one number', { extra: { layers: [ROOT, { ...ROOT, name: 'B' }] } }, /^layers\[1\].id: used twice/],
    ['a folder with a text parent', { extra: { layers: [ROOT, { ...ROOT, id: 1, parentId: '0' }] } }, /^layers\[1\].parentId/],
    ['a slide without camera', { extra: { snaps: [{ id: 1, name: 'A' }] } }, /^snaps\[0\].camera/],
    ['a slide with a broken pose', { extra: { snaps: [{ ...SNAP, baseObjectPoses: { a: { position: V } } }] } }, /^snaps\[0\].baseObjectPoses.a.quaternion/],
    ['a group of another kind', { extra: { movableGroups: [{ ...GROUP, kind: 'spin' }] } }, /^movableGroups\[0\].kind/],
    ['a group with object ids that are numbers', { extra: { movableGroups: [{ ...GROUP, targetObjectIds: [1] }] } }, /^movableGroups\[0\].targetObjectIds/],
    ['a cut list without layouts', { extra: { cutList: { cutWidthMm: 3 } } }, /^cutList.layouts/],
    ['a layout without part', { extra: { cutList: { cutWidthMm: 3, layouts: [{ baseId: 1, x: 0, z: 0 }] } } }, /^cutList.layouts\[0\].partsId/],
    ['a negative count override', { extra: { cutList: { ...CUT, cutCountOverride: -1 } } }, /^cutList.cutCountOverride/],
    ['a legacy length of zero', { legacyBaseOverrides: [{ partsName: 'A', standardSizeM: V, modelType: 'x', baseId: 1, customLengthMm: 0 }] }, /^legacyBaseOverrides\[0\].customLengthMm/],
    ['objects that are no list', { extra: { objects: {} } }, /^objects/],
  ];

  it.each(BAD)('rejects %s, naming the entry', (_case, { extra, ...rest }, message) => {
    const loaded = { project: project(extra), ...rest } as LoadedProject;
    expect(() => prepareDocument(loaded)).toThrow(ProjectCheckError);
    expect(() => prepareDocument(loaded)).toThrow(message);
  });
});
