// A small engine stand-in for tests and tools: real three.js boxes for every
// object, a record of the calls, and animations that finish when told to.
import { BoxGeometry, EdgesGeometry, LineBasicMaterial, LineSegments, Mesh, MeshStandardMaterial, type Object3D } from 'three';
import { resetDisplayIdCounter } from './displayIds';
import { editorStore } from './editorStore';
import { historyStore } from './historyStore';
import { layerStore } from './layerStore';
import { substituteMeshBuilder } from './meshBuilders';
import { meshWorldBox, type ModelBase } from './modelBase';
import { objectStore } from './objectStore';
import { registerSceneSink, type SceneSink } from './sceneSink';
import type { ObjectPlain, Vec3 } from './types';
import type { Box3 } from 'three';

/** A box mesh of the record's size with an edge-line child, placed like the record. */
export function boxMeshOf(plain: ObjectPlain): Object3D {
  const geometry = new BoxGeometry(Math.max(plain.size.x, 1e-6), Math.max(plain.size.y, 1e-6), Math.max(plain.size.z, 1e-6));
  const mesh = new Mesh(geometry, new MeshStandardMaterial({ color: 0xffffff }));
  (mesh.material as MeshStandardMaterial).color.setRGB(plain.color.r, plain.color.g, plain.color.b);
  const edges = new LineSegments(new EdgesGeometry(geometry), new LineBasicMaterial({ color: 0x333333 }));
  edges.userData.isEdgeLine = true;
  mesh.add(edges);
  mesh.position.set(plain.position.x, plain.position.y, plain.position.z);
  mesh.quaternion.set(plain.quaternion.x, plain.quaternion.y, plain.quaternion.z, plain.quaternion.w);
  mesh.userData.objectId = plain.id;
  mesh.userData.objectSize = { ...plain.size };
  return mesh;
}

/** Draws every type as a box mesh (where no real builder is wanted). */
export function installBoxMeshBuilders(): void {
  substituteMeshBuilder(boxMeshOf);
}

/**
 * Mirrors the object store as the engine does: a box mesh per object, built
 * when an object appears, rebuilt when its model instance changes, dropped
 * when it goes. `calls` logs every mesh step and the camera shakes.
 */
export class TestScene implements SceneSink {
  private static active: TestScene | null = null;
  meshes = new Map<string, Object3D>();
  calls: string[] = [];
  pendingAnimations: (() => void)[] = [];
  dropDistance = 0;
  target: Vec3 | null = null;
  private shown = new Map<string, ModelBase>();
  private readonly unsubscribe: () => void;

  constructor() {
    TestScene.active?.dispose();
    TestScene.active = this;
    for (const model of objectStore.getState().objects) this.show(model);
    this.unsubscribe = objectStore.subscribe((s, prev) => {
      if (s.objects !== prev.objects) this.follow(s.objects);
    });
  }

  dispose(): void {
    this.unsubscribe();
    if (TestScene.active === this) TestScene.active = null;
  }

  private follow(objects: readonly ModelBase[]): void {
    const ids = new Set(objects.map((m) => m.id));
    for (const id of [...this.shown.keys()]) {
      if (ids.has(id)) continue;
      this.calls.push(`removeMesh:${id}`);
      this.meshes.delete(id);
      this.shown.delete(id);
    }
    for (const model of objects) {
      const before = this.shown.get(model.id);
      if (before === model) continue;
      this.calls.push(before ? `rebuildMesh:${model.id}` : `addMesh:${model.id}`);
      this.show(model);
    }
  }

  private show(model: ModelBase): void {
    const mesh = this.buildMesh(model);
    this.meshes.set(model.id, mesh);
    this.shown.set(model.id, model);
    model.attachMesh(mesh);
  }

  buildMesh(model: ModelBase): Object3D {
    return boxMeshOf(model.toPlain());
  }
  getMesh(id: string): Object3D | null {
    return this.meshes.get(id) ?? null;
  }
  orbitTarget(): Vec3 | null {
    return this.target;
  }
  worldBoxOf(id: string): Box3 | null {
    const mesh = this.meshes.get(id);
    return mesh ? meshWorldBox(mesh) : null;
  }
  playCameraShake(): void {
    this.calls.push('cameraShake');
  }
  animateSelectionVerticalOffset(_start: Map<string, number>, _delta: number, _ms: number, done: () => void): void {
    this.pendingAnimations.push(done);
  }
  animateObjectsTranslation(_s: Map<string, Vec3>, _d: Map<string, Vec3>, _ms: number, done: () => void): void {
    this.pendingAnimations.push(done);
  }
  finishAnimations(): void {
    this.pendingAnimations = [];
  }
  computeDropDistanceForSelection(): Promise<number> {
    return Promise.resolve(this.dropDistance);
  }
  /** Ends the animations that are running now. */
  finishPendingAnimations(): void {
    const list = this.pendingAnimations;
    this.pendingAnimations = [];
    for (const done of list) done();
  }
}

/** An empty document with a fresh test scene registered. */
export function freshDocument(): TestScene {
  installBoxMeshBuilders();
  registerSceneSink(null);
  objectStore.getState().clearAll();
  historyStore.getState().clearHistory();
  layerStore.getState().resetToDefault();
  editorStore.setState({ selectedObjectIds: [], primarySelectionId: null, selectedFolderId: null, isDirty: false, toolMode: 'move' });
  resetDisplayIdCounter([]);
  const scene = new TestScene();
  registerSceneSink(scene);
  return scene;
}
