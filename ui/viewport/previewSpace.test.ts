// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { Mesh, Quaternion, Vector3 } from 'three';
import type { StandardLike } from '../model/types';
import { EditorEngine } from './EditorEngine';
import { PreviewSpace, standardFloorOffset } from './previewSpace';
import { freshEngine, type TestEngine } from './testEngine';

const lumber: StandardLike = { id: 'std-2x4', name: '2x4', targetType: 'lumber', size: { x: 0.089, y: 0.038, z: 1.82 } };

let t: TestEngine;
beforeEach(() => {
  t = freshEngine();
  PreviewSpace.resetInstance();
});
afterEach(() => {
  PreviewSpace.resetInstance();
  EditorEngine.resetInstance();
});

describe('floor offsets', () => {
  it.each([
    [{ targetType: 'lumber', size: { x: 0.089, y: 0.038, z: 1 } }, 0.019],
    [{ targetType: 'roundBoard', size: { x: 0.3, y: 0.3, z: 0.02 } }, 0.01],
    [{ targetType: 'extrude', size: { x: 0.1, y: 0.2, z: 0.3 } }, 0.1],
    [{ targetType: 'extrude', extrudeShape: 'cone', size: { x: 0.1, y: 0.2, z: 0.3 } }, 0.15],
  ])('%j lies with its centre at %s', (standard, offset) => {
    expect(standardFloorOffset(standard as unknown as StandardLike)).toBeCloseTo(offset);
  });
});

describe('PreviewSpace', () => {
  it('spins a standard 0.3 m above its floor height at the target, a full turn in 360 frames', () => {
    const p = PreviewSpace.getInstance();
    p.setStandard(lumber, 'set');
    expect(p.mode).toBe('add');
    expect(p.visible).toBe(true);
    const target = new Vector3(1, 0, 2);
    p.update(target);
    const mesh = p.previewMesh!;
    expect(mesh.position.toArray()).toEqual([1, 0.019 + 0.3, 2]);
    const start = (mesh.userData.initialPreviewQuaternion as Quaternion).clone();
    for (let i = 1; i < 360; i++) p.update(target);
    expect(mesh.quaternion.angleTo(start)).toBeLessThan(1e-6);
  });

  it('stays in add mode when nothing selected can be replaced', () => {
    const p = PreviewSpace.getInstance();
    p.setStandard(lumber, 'set');
    const at = { position: { x: 0, y: 0, z: 0 }, quaternion: { x: 0, y: 0, z: 0, w: 1 }, size: { x: 1, y: 1, z: 1 } };
    p.setReplaceMode([
      { id: 'd', type: 'dimension', ...at },
      { id: 'c', type: 'comment', ...at },
    ]);
    expect(p.mode).toBe('add');
  });

  it('hides replaced meshes and gives them back exactly as they were', () => {
    const p = PreviewSpace.getInstance();
    p.setStandard(lumber, 'set');
    const shown = new Mesh();
    const hiddenBefore = new Mesh();
    hiddenBefore.visible = false;
    const at = { quaternion: { x: 0, y: 0, z: 0, w: 1 }, size: { x: 0.1, y: 0.04, z: 2 } };
    p.setReplaceMode([
      { id: 'a', type: 'lumber', position: { x: 1, y: 0, z: 0 }, mesh: shown, ...at },
      { id: 'b', type: 'board', position: { x: 2, y: 0, z: 0 }, mesh: hiddenBefore, ...at },
    ]);
    expect(p.mode).toBe('replace');
    expect(shown.visible).toBe(false);
    p.releaseReplaceMode();
    expect(p.mode).toBe('add');
    expect(shown.visible).toBe(true);
    expect(hiddenBefore.visible).toBe(false);
  });

  it('accepts an add once and goes idle', () => {
    const p = PreviewSpace.getInstance();
    p.setStandard(lumber, 'set');
    p.update({ x: 0, y: 0, z: 0 });
    const prepared = p.prepareAcceptAdd()!;
    expect(prepared.currentY - prepared.floorY).toBeCloseTo(0.3);
    expect(p.acceptAdd({ x: 0, y: 0.019, z: 0 })?.standard.id).toBe('std-2x4');
    expect(p.mode).toBe('idle');
    expect(p.acceptAdd({ x: 0, y: 0, z: 0 })).toBeNull();
  });

  it('logs and shows nothing when a standard cannot be built', () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    const p = PreviewSpace.getInstance();
    p.setStandard({ ...lumber, targetType: 'dimension' }, 'set');
    expect(p.mode).toBe('add');
    expect(p.visible).toBe(false);
    expect(log.mock.calls[0][0]).toBe('PreviewSpace: failed to build mesh for standard');
    log.mockRestore();
  });

  it('switches between a polygon model and a standard, and clears to idle', () => {
    const body = new Mesh();
    const leg = new Mesh();
    PreviewSpace.setPolygonBuilder(() => ({ mesh: body, subParts: [{ mesh: leg, offset: { x: 0.1, y: 0, z: 0 } }], floorY: 0.05 }));
    try {
      const p = PreviewSpace.getInstance();
      p.setStandard(lumber, 'set');
      p.setPolygon('Chair/seat.dmesh');
      expect([p.mode, p.currentPolygonModelName, p.currentStandard]).toEqual(['add', 'Chair/seat.dmesh', null]);
      expect(p.previewMesh).toBe(body);
      expect(leg.parent).toBe(p.scene);
      p.update({ x: 1, y: 0, z: 0 });
      expect(body.position.y).toBeCloseTo(0.05 + 0.3);
      p.setStandard(lumber, 'set');
      expect([p.currentPolygonModelName, p.currentStandard?.id]).toEqual([null, 'std-2x4']);
      expect(body.parent).toBeNull();
      expect(leg.parent).toBeNull();
      p.clearStandard();
      expect([p.mode, p.visible, p.currentStandard, p.previewMesh]).toEqual(['idle', false, null, null]);
    } finally {
      PreviewSpace.setPolygonBuilder(null);
    }
  });

  it('is drawn over the scene by the render loop', () => {
    t.engine.mount(t.element);
    PreviewSpace.getInstance().setStandard(lumber, 'set');
    t.renderers[0].renders = [];
    t.clock.step(16);
    const scenes = t.renderers[0].renders.map((r) => r.scene);
    expect(scenes.indexOf(PreviewSpace.getInstance().scene)).toBeGreaterThan(scenes.indexOf(t.engine.scene));
  });
});
