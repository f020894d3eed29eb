// The screw tool: a see-through screw on the face under the pointer, sized to
// the face (or to the strip where the part behind touches it), placed by a click.
import { BoxGeometry, EdgesGeometry, Group, LineBasicMaterial, LineSegments, Material, Mesh, Raycaster, Vector3, type Object3D } from 'three';
import { buildMesh } from '../model/meshBuilders';
import { disposeObject3D } from './disposeObject3D';
import { createScrewPlain } from '../model/records';
import type { ObjectPlain, Quat, Vec3 } from '../model/types';
import type { HoverTarget } from '../tools/pickHover';
import {
  SCREW_PART_TYPES,
  faceKeyOfMaterialIndex,
  findScrewMate,
  screwContactCenter,
  screwFaceInfo,
  type MateCandidate,
  type ScrewFaceInfo,
  type ScrewFaceKey,
  type ScrewPartModel,
} from './screwPlacement';

export interface ScrewToolDeps {
  modelOf(id: string): (ScrewPartModel & { type: string }) | null;
  getMesh(id: string): Object3D | null;
  /** Every other object's mesh the mate ray may meet. */
  mateCandidates(exceptId: string): MateCandidate[];
  addScrewAt(position: Vec3, quaternion: Quat, size: Vec3, screwLength: number): string;
  selectObject(id: string): void;
  leaveTool(): void;
}

interface PreviewKey {
  objectId: string;
  faceKey: ScrewFaceKey;
  mateObjectId: string | null;
  mateThickness: number;
}

export class ScrewTool {
  readonly preview = new Group();
  private key: PreviewKey | null = null;
  private readonly mateRaycaster = new Raycaster();

  constructor(
    scene: Object3D,
    private readonly deps: ScrewToolDeps,
  ) {
    this.preview.name = 'ScrewPreview';
    this.preview.visible = false;
    this.preview.frustumCulled = false;
    scene.add(this.preview);
  }

  /** The face info at a hover target, with the mate behind it; null off lumber and board faces. */
  faceInfoAt(hover: HoverTarget | null): ScrewFaceInfo | null {
    if (!hover || hover.kind !== 'face') return null;
    const faceKey = faceKeyOfMaterialIndex(hover.materialIndex);
    const model = this.deps.modelOf(hover.objectId);
    const mesh = this.deps.getMesh(hover.objectId);
    if (!faceKey || !model || !mesh || !SCREW_PART_TYPES.has(model.type)) return null;
    const bare = screwFaceInfo(model, mesh, faceKey);
    const normal = faceNormal(bare);
    const mate = findScrewMate(bare.faceCenter, normal, bare.thickness, this.deps.mateCandidates(hover.objectId), this.mateRaycaster);
    if (!mate) return bare;
    const mateModel = this.deps.modelOf(mate.mateObjectId);
    const mateMesh = this.deps.getMesh(mate.mateObjectId);
    const center = mateModel && mateMesh ? screwContactCenter(model, mesh, faceKey, normal, mateModel, mateMesh) : null;
    return screwFaceInfo(model, mesh, faceKey, { ...mate, center });
  }

  updatePreview(hover: HoverTarget | null): void {
    const info = this.faceInfoAt(hover);
    if (!info || !hover) {
      this.hidePreview();
      return;
    }
    this.preview.position.copy(info.faceCenter);
    this.preview.quaternion.copy(info.quaternion);
    this.preview.visible = true;
    const key: PreviewKey = { objectId: hover.objectId, faceKey: info.faceKey, mateObjectId: info.mateObjectId, mateThickness: info.depth };
    const old = this.key;
    if (
      old &&
      old.objectId === key.objectId &&
      old.faceKey === key.faceKey &&
      old.mateObjectId === key.mateObjectId &&
      Math.abs(old.mateThickness - key.mateThickness) <= 1e-6
    ) {
      return;
    }
    this.key = key;
    this.rebuildPreviewChildren(info);
  }

  rebuildPreviewChildren(info: ScrewFaceInfo): void {
    this.clearChildren();
    const box = new LineSegments(
      new EdgesGeometry(new BoxGeometry(info.width, 2 * info.thickness, info.depth)),
      new LineBasicMaterial({ color: 0x000000, transparent: true, opacity: 0.5, depthTest: false, depthWrite: false }),
    );
    box.renderOrder = 1000;
    const screw = buildMesh('createScrewMesh', createScrewPlain({ size: { x: info.width, y: 2 * info.thickness, z: info.depth }, screwLength: info.suggestedLengthM }) as ObjectPlain);
    screw.position.set(0, 0, 0);
    screw.quaternion.identity();
    screw.traverse((o) => {
      o.renderOrder = 1001;
      o.raycast = () => {};
      const mat = (o as Mesh).material as Material | Material[] | undefined;
      for (const m of Array.isArray(mat) ? mat : mat ? [mat] : []) {
        m.transparent = true;
        m.opacity = 0.5;
        m.depthTest = false;
        m.depthWrite = false;
      }
    });
    box.raycast = () => {};
    this.preview.add(box, screw);
  }

  hidePreview(): void {
    this.preview.visible = false;
  }

  /** A click on a lumber or board face places a screw there and selects it; true when placed. */
  click(hover: HoverTarget | null): boolean {
    const info = this.faceInfoAt(hover);
    if (!info) return false;
    const q = info.quaternion;
    const id = this.deps.addScrewAt(
      { x: info.faceCenter.x, y: info.faceCenter.y, z: info.faceCenter.z },
      { x: q.x, y: q.y, z: q.z, w: q.w },
      { x: info.width, y: 2 * info.thickness, z: info.depth },
      info.suggestedLengthM,
    );
    this.disposePreview();
    this.deps.leaveTool();
    this.deps.selectObject(id);
    return true;
  }

  /** Leaving the tool drops the preview. */
  disposePreview(): void {
    this.clearChildren();
    this.key = null;
    this.hidePreview();
  }

  dispose(): void {
    this.disposePreview();
    this.preview.removeFromParent();
  }

  private clearChildren(): void {
    for (const c of [...this.preview.children]) {
      c.removeFromParent();
      disposeObject3D(c);
    }
  }
}

/** The screw's local +y is the face's outward normal. */
function faceNormal(info: ScrewFaceInfo): Vector3 {
  return new Vector3(0, 1, 0).applyQuaternion(info.quaternion);
}
