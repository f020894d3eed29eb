// @vitest-environment happy-dom
// The hover marker on the real engine: pointer moves without buttons pick the
// target under the pointer; the marker alone gives models their hovered look.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { Points, PointsMaterial, Vector3, type Object3D } from 'three';
import { editorStore } from '../model/editorStore';
import { Manipulator } from '../tools/Manipulator';
import { HOVER_VERTEX_SIZE_PX } from '../tools/HoverRenderer';
import { EditorEngine } from './EditorEngine';
import { addPart, type TestEngine } from './testEngine';
import { aimTestCamera, mountGizmoEngine, mouse, pixelOf, render } from './testGizmos';

let t: TestEngine;

function hover(at: { x: number; y: number }, init: MouseEventInit = {}): void {
  mouse('mousemove', at, { buttons: 0, ...init });
}

/** The vertex marker: the point cloud drawn at the hover size. */
function vertexMarkers(): Object3D[] {
  const out: Object3D[] = [];
  t.engine.scene.traverse((o) => {
    if (o instanceof Points && o.material instanceof PointsMaterial && o.material.size === HOVER_VERTEX_SIZE_PX) out.push(o);
  });
  return out;
}

function markerShown(): boolean {
  return vertexMarkers().some((o) => o.visible);
}

beforeEach(() => {
  t = mountGizmoEngine(new Manipulator());
  aimTestCamera();
});

afterEach(() => {
  EditorEngine.resetInstance();
});

describe('the hover marker', () => {
  it('lights the part under the pointer and lets it go when the pointer leaves', () => {
    const id = addPart('board', { x: 0, y: 0.5, z: 0 }, { x: 0.4, y: 0.02, z: 0.4 });
    render();
    hover(pixelOf(new Vector3(0, 0.51, 0)));
    expect(t.engine.hoverTarget).toBe(id);
    expect(t.engine.modelOf(id)!.isHovered()).toBe(true);
    hover({ x: 5, y: 5 });
    expect(t.engine.hoverTarget).toBeNull();
    expect(t.engine.modelOf(id)!.isHovered()).toBe(false);
  });

  it('shows a corner point as the marker only in the tools that place on points', () => {
    addPart('board', { x: 0, y: 0.5, z: 0 }, { x: 0.4, y: 0.02, z: 0.4 });
    render();
    const corner = pixelOf(new Vector3(0.2, 0.51, 0.2));
    editorStore.getState().setToolMode('addOrdinateDimension');
    hover(corner);
    expect(markerShown()).toBe(true);
    editorStore.getState().setToolMode('measureDistance');
    hover({ x: corner.x + 1, y: corner.y });
    expect(markerShown()).toBe(false);
  });

  it('unmounting the view takes the marker and the hovered look away', () => {
    const id = addPart('board', { x: 0, y: 0.5, z: 0 }, { x: 0.4, y: 0.02, z: 0.4 });
    render();
    hover(pixelOf(new Vector3(0.1, 0.51, 0.1)));
    expect(t.engine.modelOf(id)!.isHovered()).toBe(true);
    t.engine.unmount();
    expect(t.engine.hoverTarget).toBeNull();
    expect(t.engine.modelOf(id)!.isHovered()).toBe(false);
    expect(vertexMarkers()).toHaveLength(0);
  });
});
