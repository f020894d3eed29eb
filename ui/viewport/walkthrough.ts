// Walk-through: standing in the design at eye height, walking with the keys
// and turning by dragging. The store holds the user's choices; the
// controller drives the perspective camera while the mode is on.
import { createStore } from 'zustand/vanilla';
import { Raycaster, Vector3, type Object3D, type PerspectiveCamera } from 'three';

export const EYE_HEIGHTS = { child: 0.95, kid: 1.25, adult: 1.65 } as const;
export const MIN_EYE_HEIGHT = 0.3;
export const MAX_EYE_HEIGHT = 3;
export const WALK_SPEED_MPS = 1.25;
export const TURN_RATE = 0.0035;
export const DRAG_DEAD_ZONE_PX = 4;
export const PITCH_LIMIT = (89.99 * Math.PI) / 180;
export const WALKTHROUGH_FOV = 65;
export const MAX_TIME_STEP_S = 0.1;
const GROUND_SAMPLE_OFFSET = 0.12;
const GROUND_RAY_LIFT = 0.15;
const GROUND_SMOOTHING = 0.35;

export interface WalkthroughState {
  active: boolean;
  eyeHeight: number;
  groundDetection: boolean;
  enter(): void;
  exit(): void;
  toggle(): void;
  setEyeHeight(h: number): void;
  setGroundDetection(on: boolean): void;
}

export function createWalkthroughStore() {
  return createStore<WalkthroughState>()((set, get) => ({
    active: false,
    eyeHeight: EYE_HEIGHTS.adult,
    groundDetection: true,
    enter: () => set({ active: true }),
    exit: () => set({ active: false }),
    toggle: () => set({ active: !get().active }),
    setEyeHeight: (h) => {
      if (!Number.isFinite(h)) return;
      set({ eyeHeight: Math.min(MAX_EYE_HEIGHT, Math.max(MIN_EYE_HEIGHT, h)) });
    },
    setGroundDetection: (on) => set({ groundDetection: on }),
  }));
}

export const walkthroughStore = createWalkthroughStore();

export interface MovementFlags {
  forward: boolean;
  back: boolean;
  left: boolean;
  right: boolean;
}

const MOVEMENT_KEYS: Record<string, keyof MovementFlags> = {
  w: 'forward',
  arrowup: 'forward',
  s: 'back',
  arrowdown: 'back',
  a: 'left',
  arrowleft: 'left',
  d: 'right',
  arrowright: 'right',
};

export function movementFlagOf(key: string): keyof MovementFlags | null {
  return MOVEMENT_KEYS[key.toLowerCase()] ?? null;
}

/** What the controller needs of the engine. */
export interface WalkthroughHost {
  camera: PerspectiveCamera;
  /** Orbit target (kept in step with the view). */
  target: Vector3;
  settings(): { eyeHeight: number; groundDetection: boolean };
  isOrthographic(): boolean;
  setOrthographic(on: boolean): void;
  setControlsEnabled(on: boolean): void;
  clearSelectionAndHover(): void;
  /** Meshes the viewer can stand on. */
  groundMeshes(): Object3D[];
}

interface SavedView {
  position: Vector3;
  target: Vector3;
  fov: number;
  wasOrthographic: boolean;
}

export class WalkthroughController {
  active = false;
  yaw = 0;
  pitch = 0;
  readonly move: MovementFlags = { forward: false, back: false, left: false, right: false };
  dragging = false;
  private dragOrigin = { x: 0, y: 0 };
  private pointer = { x: 0, y: 0 };
  private lastTime = 0;
  groundHeight = 0;
  targetGroundHeight = 0;
  private saved: SavedView | null = null;
  private readonly raycaster = new Raycaster();

  constructor(private readonly host: WalkthroughHost) {
    this.raycaster.params.Line = { threshold: 0 };
    this.raycaster.params.Points = { threshold: 0 };
  }

  enter(): void {
    if (this.active) return;
    const host = this.host;
    host.clearSelectionAndHover();
    const wasOrthographic = host.isOrthographic();
    if (wasOrthographic) host.setOrthographic(false);
    const camera = host.camera;
    this.saved = { position: camera.position.clone(), target: host.target.clone(), fov: camera.fov, wasOrthographic };
    camera.fov = WALKTHROUGH_FOV;
    camera.updateProjectionMatrix();
    const d = host.target.clone().sub(camera.position);
    this.yaw = Math.atan2(d.x, -d.z);
    this.pitch = Math.atan2(d.y, Math.hypot(d.x, d.z));
    const { eyeHeight, groundDetection } = host.settings();
    const ground = groundDetection ? this.detectGroundHeight(camera.position.x, camera.position.z) : 0;
    this.groundHeight = ground;
    this.targetGroundHeight = ground;
    camera.position.y = ground + eyeHeight;
    host.setControlsEnabled(false);
    this.move.forward = this.move.back = this.move.left = this.move.right = false;
    this.dragging = false;
    this.lastTime = 0;
    this.active = true;
    this.applyView();
  }

  exit(keepCamera = false): void {
    if (!this.active) return;
    this.active = false;
    const host = this.host;
    const saved = this.saved;
    this.saved = null;
    this.dragging = false;
    if (!saved) {
      host.setControlsEnabled(true);
      return;
    }
    host.camera.fov = saved.fov;
    host.camera.updateProjectionMatrix();
    if (!keepCamera) {
      host.camera.position.copy(saved.position);
      host.target.copy(saved.target);
      host.camera.lookAt(saved.target);
    }
    host.setControlsEnabled(true);
    if (!keepCamera && saved.wasOrthographic) host.setOrthographic(true);
  }

  setMovementKey(key: string, down: boolean): boolean {
    const flag = movementFlagOf(key);
    if (!flag) return false;
    this.move[flag] = down;
    return true;
  }

  beginDrag(x: number, y: number): void {
    this.dragging = true;
    this.dragOrigin = { x, y };
    this.pointer = { x, y };
  }
  dragTo(x: number, y: number): void {
    this.pointer = { x, y };
  }
  endDrag(): void {
    this.dragging = false;
  }

  update(time: number): void {
    if (!this.active) return;
    const dt = this.lastTime === 0 ? 0 : Math.min(MAX_TIME_STEP_S, Math.max(0, (time - this.lastTime) / 1000));
    this.lastTime = time;
    if (this.dragging) {
      let dx = this.pointer.x - this.dragOrigin.x;
      let dy = this.pointer.y - this.dragOrigin.y;
      if (Math.abs(dx) <= DRAG_DEAD_ZONE_PX) dx = 0;
      if (Math.abs(dy) <= DRAG_DEAD_ZONE_PX) dy = 0;
      this.yaw += dx * TURN_RATE * dt;
      this.pitch = Math.min(PITCH_LIMIT, Math.max(-PITCH_LIMIT, this.pitch - dy * TURN_RATE * dt));
    }
    const camera = this.host.camera;
    const forward = new Vector3(Math.sin(this.yaw), 0, -Math.cos(this.yaw));
    const right = new Vector3(Math.cos(this.yaw), 0, Math.sin(this.yaw));
    const step = new Vector3();
    if (this.move.forward) step.add(forward);
    if (this.move.back) step.sub(forward);
    if (this.move.right) step.add(right);
    if (this.move.left) step.sub(right);
    const moved = step.lengthSq() > 0 && dt > 0;
    if (moved) {
      step.normalize().multiplyScalar(WALK_SPEED_MPS * dt);
      camera.position.x += step.x;
      camera.position.z += step.z;
    }
    const { eyeHeight, groundDetection } = this.host.settings();
    if (groundDetection) {
      if (moved) this.targetGroundHeight = this.detectGroundHeight(camera.position.x, camera.position.z);
      const diff = this.targetGroundHeight - this.groundHeight;
      this.groundHeight = Math.abs(diff) < 0.001 ? this.targetGroundHeight : this.groundHeight + diff * GROUND_SMOOTHING;
      camera.position.y = this.groundHeight + eyeHeight;
    } else {
      camera.position.y = eyeHeight;
    }
    this.applyView();
  }

  private applyView(): void {
    const camera = this.host.camera;
    const dir = new Vector3(
      Math.sin(this.yaw) * Math.cos(this.pitch),
      Math.sin(this.pitch),
      -Math.cos(this.yaw) * Math.cos(this.pitch),
    ).normalize();
    const ahead = camera.position.clone().add(dir);
    camera.lookAt(ahead);
    this.host.target.copy(ahead);
  }

  /** Highest surface under the viewer's five sample points, never below 0. */
  detectGroundHeight(x: number, z: number): number {
    const meshes = this.host.groundMeshes();
    if (meshes.length === 0) return 0;
    const startY = this.host.camera.position.y + GROUND_RAY_LIFT;
    const points: [number, number][] = [
      [x, z],
      [x + GROUND_SAMPLE_OFFSET, z],
      [x - GROUND_SAMPLE_OFFSET, z],
      [x, z + GROUND_SAMPLE_OFFSET],
      [x, z - GROUND_SAMPLE_OFFSET],
    ];
    let best = 0;
    for (const [px, pz] of points) best = Math.max(best, this.sampleGroundHeightAt(px, pz, meshes, startY));
    return Math.max(0, best);
  }

  sampleGroundHeightAt(x: number, z: number, meshes: Object3D[], startY: number): number {
    this.raycaster.set(new Vector3(x, startY, z), new Vector3(0, -1, 0));
    for (const hit of this.raycaster.intersectObjects(meshes, true)) {
      let inBox = false;
      for (let o: Object3D | null = hit.object; o; o = o.parent) {
        if (o.userData.isAabbContainer) {
          inBox = true;
          break;
        }
      }
      if (inBox || hit.object.userData.isEdgeLine) continue;
      return hit.point.y;
    }
    return 0;
  }
}
