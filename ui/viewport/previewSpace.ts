// The placement preview: the standard or built-in part chosen in the
// catalogue spins 0.3 m above the floor at the orbit target, drawn over the
// design in its own scene; or, in replace mode, shows the standard in the
// places of the selected parts.
import { AmbientLight, Box3, DirectionalLight, Quaternion, Scene, Vector3, type Object3D } from 'three';
import { applyStandardToPlain, createDefaultPlainOfType, replacePreviewSize } from '../model/records';
import { modelFromPlain } from '../model/models';
import type { ObjectPlain, ObjectType, Quat, StandardLike, Vec3 } from '../model/types';
import { disposeObjectTree } from './meshDisposal';

export const PREVIEW_LIFT_M = 0.3;
export const PREVIEW_SPIN_STEP_RAD = Math.PI / 180;

const REPLACEABLE_TYPES = new Set(['lumber', 'board', 'cylinder', 'roundBoard', 'tube', 'waveBoard', 'wireMesh', 'steelProfile', 'boolean']);
const STANDARD_TARGET_TYPES = new Set(['lumber', 'board', 'cylinder', 'roundBoard', 'tube', 'waveBoard', 'wireMesh', 'steelProfile', 'extrude']);

export type PreviewMode = 'idle' | 'add' | 'replace';

/** Height of the centre of a standard lying on the floor. */
export function standardFloorOffset(standard: StandardLike): number {
  const size = standard.size;
  if (standard.targetType === 'extrude') {
    const shape = (standard as { extrudeShape?: string }).extrudeShape;
    return !shape || shape === 'panel' || shape === 'text' ? size.y / 2 : size.z / 2;
  }
  if (standard.targetType === 'roundBoard') return Math.min(size.x, size.z) / 2;
  return size.y / 2;
}

export interface ReplaceTargetObject {
  id: string;
  type: string;
  position: Vec3;
  quaternion: Quat;
  size: Vec3;
  /** The object's own mesh (hidden while previewed). */
  mesh?: Object3D | null;
}

interface ReplaceTarget {
  id: string;
  type: string;
  position: Vec3;
  quaternion: Quat;
  originalSize: Vec3;
  mesh: Object3D | null;
  meshOriginalVisible: boolean;
}

export interface PolygonPreview {
  mesh: Object3D;
  subParts: { mesh: Object3D; offset: Vec3 }[];
  /** Lift that puts the lowest point of the whole set on the floor. */
  floorY: number;
}

export class PreviewSpace {
  private static instance: PreviewSpace | null = null;
  private static polygonBuilder: ((modelName: string) => PolygonPreview | null) | null = null;

  static getInstance(): PreviewSpace {
    if (!PreviewSpace.instance) PreviewSpace.instance = new PreviewSpace();
    return PreviewSpace.instance;
  }
  static peekInstance(): PreviewSpace | null {
    return PreviewSpace.instance;
  }
  static resetInstance(): void {
    PreviewSpace.instance?.clearStandard();
    PreviewSpace.instance = null;
  }
  /** How built-in parts become preview meshes (the mesh library plugs in). */
  static setPolygonBuilder(builder: ((modelName: string) => PolygonPreview | null) | null): void {
    PreviewSpace.polygonBuilder = builder;
  }

  private readonly ownScene = new Scene();
  private _mode: PreviewMode = 'idle';
  private standard: StandardLike | null = null;
  private setId: string | null = null;
  private polygonName: string | null = null;
  private mesh: Object3D | null = null;
  private subParts: { mesh: Object3D; offset: Vec3 }[] = [];
  private polygonFloorY = 0;
  private spin = 0;
  private addPosition = new Vector3();
  private replaceTargets: ReplaceTarget[] = [];
  private replaceMeshes: Object3D[] = [];
  private frozen = false;
  /** Meshes just shown that the camera should bring into view (the engine takes them). */
  private framing: Object3D[] | null = null;

  private constructor() {
    this.ownScene.add(new AmbientLight(0xffffff, 0.75));
    const light = new DirectionalLight(0xffffff, 2);
    light.position.set(10, 10, -10);
    this.ownScene.add(light);
  }

  get scene(): Scene {
    return this.ownScene;
  }
  /** The preview is lit by the same environment as the design. */
  setEnvironment(environment: Scene['environment'], intensity: number): void {
    this.ownScene.environment = environment;
    this.ownScene.environmentIntensity = intensity;
  }
  /** The meshes to bring into view since the last call, or null. */
  takeFramingRequest(): Object3D[] | null {
    const framing = this.framing;
    this.framing = null;
    return framing;
  }
  get mode(): PreviewMode {
    return this._mode;
  }
  get visible(): boolean {
    return this._mode !== 'idle' && (this.mesh !== null || this.replaceMeshes.length > 0);
  }
  get currentStandard(): StandardLike | null {
    return this.standard;
  }
  get currentPolygonModelName(): string | null {
    return this.polygonName;
  }
  get previewMesh(): Object3D | null {
    return this.mesh;
  }

  private buildStandardMesh(standard: StandardLike, setId: string, size?: Vec3): Object3D | null {
    try {
      if (!STANDARD_TARGET_TYPES.has(standard.targetType)) throw new Error(`no preview for ${standard.targetType}`);
      const base = createDefaultPlainOfType(standard.targetType as ObjectType);
      if (!base) throw new Error(`no record for ${standard.targetType}`);
      let plain: ObjectPlain = applyStandardToPlain(base, standard, setId);
      plain = { ...plain, position: { x: 0, y: 0, z: 0 } } as ObjectPlain;
      if (size) plain = { ...plain, size: { ...size } } as ObjectPlain;
      const model = modelFromPlain(plain);
      if (!model) throw new Error('no model');
      const mesh = model.createMesh();
      mesh.userData.isPreviewMesh = true;
      mesh.userData.initialPreviewQuaternion = mesh.quaternion.clone();
      return mesh;
    } catch (error) {
      console.error('PreviewSpace: failed to build mesh for standard', standard.id, error);
      return null;
    }
  }

  private disposePreview(): void {
    for (const m of [this.mesh, ...this.subParts.map((s) => s.mesh), ...this.replaceMeshes]) {
      if (!m) continue;
      this.ownScene.remove(m);
      disposeObjectTree(m);
    }
    this.mesh = null;
    this.subParts = [];
    this.replaceMeshes = [];
  }

  private restoreHidden(): void {
    for (const t of this.replaceTargets) if (t.mesh) t.mesh.visible = t.meshOriginalVisible;
    this.replaceTargets = [];
  }

  /** Drops the shown preview and any hidden replace targets, then takes the new source. */
  private startOver(mode: PreviewMode, standard: StandardLike | null, setId: string | null, polygonName: string | null): void {
    this.restoreHidden();
    this.disposePreview();
    this.standard = standard;
    this.setId = setId;
    this.polygonName = polygonName;
    this._mode = mode;
    this.frozen = false;
    this.framing = null;
  }

  setStandard(standard: StandardLike, setId: string): void {
    this.startOver('add', standard, setId, null);
    this.mesh = this.buildStandardMesh(standard, setId);
    if (!this.mesh) return;
    this.ownScene.add(this.mesh);
    this.place(this.addPosition);
    this.framing = [this.mesh];
  }

  setPolygon(modelName: string): void {
    this.startOver('add', null, null, modelName);
    let built: PolygonPreview | null = null;
    try {
      built = PreviewSpace.polygonBuilder?.(modelName) ?? null;
    } catch (error) {
      console.error('PreviewSpace: failed to build polygon preview', error);
    }
    if (!built) return;
    this.mesh = built.mesh;
    this.mesh.userData.isPreviewMesh = true;
    this.mesh.userData.initialPreviewQuaternion = this.mesh.quaternion.clone();
    this.subParts = built.subParts;
    this.polygonFloorY = built.floorY;
    this.ownScene.add(this.mesh, ...this.subParts.map((s) => s.mesh));
    this.place(this.addPosition);
    this.framing = [this.mesh, ...this.subParts.map((s) => s.mesh)];
  }

  setReplaceMode(objects: readonly ReplaceTargetObject[]): void {
    const standard = this.standard;
    if (!standard || !this.setId) return;
    const targets = objects.filter((o) => REPLACEABLE_TYPES.has(o.type));
    if (targets.length === 0) {
      if (this._mode === 'replace') this.releaseReplaceMode();
      return;
    }
    this.restoreHidden();
    this.disposePreview();
    this._mode = 'replace';
    for (const o of targets) {
      const mesh = o.mesh ?? null;
      this.replaceTargets.push({
        id: o.id,
        type: o.type,
        position: { ...o.position },
        quaternion: { ...o.quaternion },
        originalSize: { ...o.size },
        mesh,
        meshOriginalVisible: mesh?.visible ?? true,
      });
      if (mesh) mesh.visible = false;
      const size = replacePreviewSize(standard.size, o.size, standard.targetType, o.type);
      const preview = this.buildStandardMesh(standard, this.setId, size);
      if (!preview) continue;
      preview.position.set(o.position.x, o.position.y, o.position.z);
      preview.quaternion.set(o.quaternion.x, o.quaternion.y, o.quaternion.z, o.quaternion.w);
      this.replaceMeshes.push(preview);
      this.ownScene.add(preview);
    }
  }

  releaseReplaceMode(): void {
    if (this._mode !== 'replace') return;
    this.restoreHidden();
    this.disposePreview();
    if (this.standard && this.setId) this.setStandard(this.standard, this.setId);
    else this._mode = 'idle';
  }

  clearStandard(): void {
    this.startOver('idle', null, null, null);
    this.spin = 0;
  }

  private floorHeight(): number {
    if (this.standard) return standardFloorOffset(this.standard);
    return this.polygonFloorY;
  }

  private place(position: Vector3): void {
    const mesh = this.mesh;
    if (!mesh) return;
    const start = (mesh.userData.initialPreviewQuaternion as Quaternion | undefined) ?? new Quaternion();
    const turn = new Quaternion().setFromAxisAngle(new Vector3(0, 1, 0), this.spin);
    mesh.position.copy(position);
    mesh.quaternion.copy(turn).multiply(start);
    for (const sub of this.subParts) {
      const offset = new Vector3(sub.offset.x, sub.offset.y, sub.offset.z).applyQuaternion(turn);
      sub.mesh.position.copy(position).add(offset);
      sub.mesh.quaternion.copy(mesh.quaternion);
    }
  }

  /** Once per frame: follow the target and spin one step. */
  update(target: Vector3 | Vec3): void {
    if (this._mode !== 'add' || !this.mesh || this.frozen) return;
    this.addPosition.set(target.x, this.floorHeight() + PREVIEW_LIFT_M, target.z);
    this.spin += PREVIEW_SPIN_STEP_RAD;
    this.place(this.addPosition);
  }

  prepareAcceptAdd(): { mesh: Object3D; currentY: number; floorY: number; standard: StandardLike; setId: string } | null {
    if (this._mode !== 'add' || !this.standard || !this.setId || !this.mesh) return null;
    this.spin = 0;
    this.place(this.addPosition);
    this.frozen = true;
    return { mesh: this.mesh, currentY: this.mesh.position.y, floorY: standardFloorOffset(this.standard), standard: this.standard, setId: this.setId };
  }

  prepareAcceptAddPolygon(): { mesh: Object3D; subMeshes: Object3D[]; currentY: number; floorY: number; modelName: string } | null {
    if (this._mode !== 'add' || !this.polygonName || !this.mesh) return null;
    this.spin = 0;
    this.place(this.addPosition);
    this.frozen = true;
    return {
      mesh: this.mesh,
      subMeshes: this.subParts.map((s) => s.mesh),
      currentY: this.mesh.position.y,
      floorY: this.polygonFloorY,
      modelName: this.polygonName,
    };
  }

  acceptAdd(position: Vec3): { standard: StandardLike; setId: string; position: Vec3 } | null {
    if (this._mode !== 'add' || !this.standard || !this.setId) return null;
    const result = { standard: this.standard, setId: this.setId, position: { ...position } };
    this.clearStandard();
    return result;
  }

  acceptReplace(): { id: string; standard: StandardLike; setId: string }[] {
    if (this._mode !== 'replace' || !this.standard || !this.setId) return [];
    const out = this.replaceTargets.map((t) => ({ id: t.id, standard: this.standard!, setId: this.setId! }));
    this.restoreHidden();
    this.disposePreview();
    this.standard = null;
    this.setId = null;
    this._mode = 'idle';
    return out;
  }

  /** The world box of the preview (tests and framing). */
  bounds(): Box3 {
    const box = new Box3();
    if (this.mesh) box.expandByObject(this.mesh);
    return box;
  }
}
