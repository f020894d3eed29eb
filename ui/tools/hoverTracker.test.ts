// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { PerspectiveCamera, Vector3 } from 'three';
import { objectStore } from '../model/objectStore';
import { EditorEngine } from '../viewport/EditorEngine';
import { addPart, freshEngine } from '../viewport/testEngine';
import { HoverTracker } from './hoverTracker';

afterEach(() => EditorEngine.resetInstance());

describe('HoverTracker', () => {
  it('picks among the engine meshes, shows the highlight, skips locked parts and clears', () => {
    const t = freshEngine();
    t.engine.mount(t.element);
    const near = addPart('board', { x: 0, y: 0, z: 0 }, { x: 1, y: 0.02, z: 1 });
    const camera = new PerspectiveCamera(40, 4 / 3, 0.01, 100);
    camera.position.set(0, 3, 0.001);
    camera.lookAt(0, 0, 0);
    camera.updateMatrixWorld();
    const tracker = new HoverTracker(t.engine.scene, t.engine.registry);
    const corner = new Vector3(0.5, 0.01, 0.5).project(camera);
    expect(tracker.pointerMove({ x: corner.x, y: corner.y }, camera, 800, 600)).toMatchObject({ kind: 'vertex', objectId: near });
    expect(tracker.renderer.marker.visible).toBe(true);
    expect(tracker.pointerMove({ x: 0.01, y: 0.02 }, camera, 800, 600, { includeVertices: false })).toMatchObject({ kind: 'face', objectId: near });
    expect(t.engine.modelOf(near)?.isHovered()).toBe(true);
    objectStore.getState().commitObjectEdit(near, { locked: true });
    expect(tracker.pointerMove({ x: 0.01, y: 0.02 }, camera, 800, 600, { includeVertices: false })).toBeNull();
    expect(t.engine.modelOf(near)?.isHovered()).toBe(false);
    tracker.dispose();
    expect(t.engine.scene.children).not.toContain(tracker.renderer.group);
  });
});
