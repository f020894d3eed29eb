// A small engine stand-in for tests and tools: real three.js boxes for every
// object, a record of the calls, and animations that finish when told to.
import { BoxGeometry, EdgesGeometry, LineBasicMaterial, LineSegments, Mesh, MeshStandardMaterial, type Object3D } from 'three';
import { resetDisplayIdCounter } from './displayIds';
import { editorStore } from './editorStore';
import { historyStore } from './historyStore';
import { layerStore } from './layerStore';
import { substituteMeshBuilder } from './meshBuilders';
import type { ModelBase } from './modelBase';
import { objectStore } from './objectStore';
import { registerSceneSink, type SceneSink } from './sceneSink';
import type { ObjectPlain, Vec3 } from './types';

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
export function useBoxMeshBuilders(): void {
  substituteMeshBuilder(boxMeshOf);
}

export class TestScene implements SceneSink {
  meshes = new Map<string, Object3D>();
  calls: string[] = [];
  pendingAnimations: (() => void)[] = [];
  dropDistance = 0;
  orbitTarget: Vec3 | null = null;

  buildMesh(model: ModelBase): Object3D {
    return boxMeshOf(model.toPlain());
  }
  addMesh(id: string, mesh: Object3D, model: ModelBase): void {
    this.calls.push(`addMesh:${id}`);
    this.meshes.set(id, mesh);
    model.attachMesh(mesh);
  }
  removeMesh(id: string): void {
    this.calls.push(`removeMesh:${id}`);
    this.meshes.delete(id);
  }
  getMesh(id: string): Object3D | null {
    return this.meshes.get(id) ?? null;
  }
  rebuildMesh(id: string): void {
    this.calls.push(`rebuildMesh:${id}`);
    const model = objectStore.getState().objects.find((m) => m.id === id);
    if (model) this.meshes.set(id, this.buildMesh(model));
  }
  notifyModelReplaced(): void {}
  syncDrawModeForMesh(): void {}
  refreshOutlineFor(id: string): void {
    this.calls.push(`refreshOutlineFor:${id}`);
  }
  applyAllObjectVisibilities(): void {}
  getOrbitTarget(): Vec3 | null {
    return this.orbitTarget;
  }
  refreshManipulatorPosition(): void {}
  updateTransformMode(): void {}
  playCameraShake(): void {
    this.calls.push('cameraShake');
  }
  animateSelectionVerticalOffset(_start: Map<string, number>, _delta: number, _ms: number, done: () => void): void {
    this.pendingAnimations.push(done);
  }
  animateObjectsTranslation(_s: Map<string, Vec3>, _d: Map<string, Vec3>, _ms: number, done: () => void): void {
    this.pendingAnimations.push(done);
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
  useBoxMeshBuilders();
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
