// Placement previews of the comment, text-board and picture tools: see-through
// copies of the object drawn over everything, never culled.
import { Mesh, type Material, type Object3D, type Scene } from 'three';
import { disposeObjectTree } from '../viewport/meshDisposal';

function materialsOf(o: Object3D): Material[] {
  const m = (o as Mesh).material;
  if (!m) return [];
  return Array.isArray(m) ? m : [m];
}

/** Every material of the tree see-through at `opacity`, drawn over everything. */
export function makePreviewLook(root: Object3D, opacity: number): void {
  const all = [root, ...((root.userData.overlayChildren as Object3D[] | undefined) ?? [])];
  for (const top of all) {
    top.traverse((o) => {
      o.renderOrder = 1000;
      o.frustumCulled = false;
      o.raycast = () => {};
      for (const m of materialsOf(o)) {
        m.transparent = true;
        m.opacity = Math.min(m.opacity, opacity);
        m.depthTest = false;
        m.depthWrite = false;
      }
    });
  }
}

/** One preview object in the scene (with its overlay children), replaced or removed as a whole. */
export class PreviewSlot {
  mesh: Object3D | null = null;
  key: string | null = null;

  constructor(private readonly scene: () => Scene) {}

  show(mesh: Object3D, key: string): void {
    this.clear();
    this.mesh = mesh;
    this.key = key;
    const scene = this.scene();
    scene.add(mesh);
    for (const o of (mesh.userData.overlayChildren as Object3D[] | undefined) ?? []) scene.add(o);
  }

  clear(): void {
    const mesh = this.mesh;
    if (!mesh) return;
    const scene = this.scene();
    for (const o of (mesh.userData.overlayChildren as Object3D[] | undefined) ?? []) {
      scene.remove(o);
      disposeObjectTree(o);
    }
    scene.remove(mesh);
    disposeObjectTree(mesh);
    this.mesh = null;
    this.key = null;
  }
}
