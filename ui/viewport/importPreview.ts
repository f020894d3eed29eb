// The mesh an import shows before it is added: it stands on the orbit target
// (its lowest point at the target's height) and turns slowly until cleared.
import { Box3, type Object3D, type Scene } from 'three';
import type { Vec3 } from '../model/types';
import { disposeObjectTree } from './meshDisposal';

const SPIN_RAD_PER_S = 0.6;

export class ImportPreview {
  private current: { mesh: Object3D; lastTime: number } | null = null;

  constructor(private readonly scene: Scene) {}

  show(mesh: Object3D, target: Vec3): void {
    this.clear();
    mesh.position.set(target.x, 0, target.z);
    mesh.updateMatrixWorld(true);
    const box = new Box3().setFromObject(mesh);
    if (!box.isEmpty()) mesh.position.y = target.y - (box.min.y - mesh.position.y);
    else mesh.position.y = target.y;
    mesh.userData.isImportPreviewMesh = true;
    this.scene.add(mesh);
    this.current = { mesh, lastTime: 0 };
  }

  clear(): void {
    const preview = this.current;
    if (!preview) return;
    this.scene.remove(preview.mesh);
    disposeObjectTree(preview.mesh);
    this.current = null;
  }

  /** Per frame: turns by the time since the last frame. */
  spin(time: number): void {
    const preview = this.current;
    if (!preview) return;
    if (preview.lastTime !== 0) preview.mesh.rotation.y += (SPIN_RAD_PER_S * (time - preview.lastTime)) / 1000;
    preview.lastTime = time;
  }
}
