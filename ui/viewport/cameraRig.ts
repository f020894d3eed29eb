// Perspective and orthographic cameras, preset views, the home view and the
// camera flights. Flights always move whichever camera is active at each
// frame, so switching to the orthographic camera mid-flight keeps the flight.
import { Box3, OrthographicCamera, PerspectiveCamera, Vector3, type Camera, type Object3D } from 'three';
import { easeOutCubic, runAnimation, type FrameClock } from './frameClock';

export const HOME_CAMERA_POSITION = Object.freeze(new Vector3(3, 2.5, 3));
export const HOME_CAMERA_TARGET = Object.freeze(new Vector3(0, 0, 0));
export const CAMERA_FLIGHT_MS = 300;

export const PRESET_VIEWS = ['front', 'back', 'left', 'right', 'top', 'bottom', 'perspective'] as const;
export type PresetView = (typeof PRESET_VIEWS)[number];
export type ViewFace = Exclude<PresetView, 'perspective'>;
export const VIEW_FACES: readonly ViewFace[] = ['top', 'bottom', 'left', 'right', 'front', 'back'];

const PRESET_DIRECTIONS: Record<PresetView, Vector3> = {
  front: new Vector3(0, 0, 1),
  back: new Vector3(0, 0, -1),
  left: new Vector3(-1, 0, 0),
  right: new Vector3(1, 0, 0),
  top: new Vector3(0, 1, 0.001),
  bottom: new Vector3(0, -1, 0.001),
  perspective: new Vector3(1, 0.8, 1).normalize(),
};

export function presetDirection(view: string): Vector3 | null {
  return (PRESET_DIRECTIONS as Record<string, Vector3>)[view]?.clone() ?? null;
}

export function isViewFace(value: unknown): value is ViewFace {
  return typeof value === 'string' && (VIEW_FACES as readonly string[]).includes(value);
}

/** What the rig needs of the orbit controls. */
export interface OrbitLike {
  target: Vector3;
  object: Camera;
  enabled: boolean;
  update(deltaTime?: number | null): boolean;
}

export class CameraRig {
  readonly perspective = new PerspectiveCamera(20, 1, 0.01, 100);
  readonly orthographic = new OrthographicCamera(-5, 5, 5, -5, 0.01, 100);
  active: PerspectiveCamera | OrthographicCamera;
  controls: OrbitLike | null = null;
  private readonly fallbackTarget = new Vector3();
  /** Flights running now (for tests and for the key handler). */
  flights = 0;

  constructor(
    private readonly clock: FrameClock,
    private readonly playSound: (name: string) => void = () => {},
  ) {
    this.perspective.position.copy(HOME_CAMERA_POSITION);
    this.perspective.lookAt(HOME_CAMERA_TARGET);
    this.orthographic.position.copy(this.perspective.position);
    this.orthographic.lookAt(0, 0, 0);
    this.active = this.perspective;
  }

  get target(): Vector3 {
    return this.controls?.target ?? this.fallbackTarget;
  }

  get isOrthographic(): boolean {
    return this.active === this.orthographic;
  }

  attachControls(controls: OrbitLike | null): void {
    this.controls = controls;
    if (controls) {
      controls.object = this.active;
      controls.update();
    }
  }

  private pointControls(): void {
    if (!this.controls) return;
    this.controls.object = this.active;
    this.controls.update();
  }

  /** The camera switch alone. */
  setOrthographic(on: boolean): void {
    if (on) {
      const p = this.perspective;
      const o = this.orthographic;
      o.position.copy(this.active.position);
      o.quaternion.copy(this.active.quaternion);
      o.lookAt(this.target);
      const distance = o.position.distanceTo(this.target);
      const halfHeight = distance * Math.tan(((p.fov * Math.PI) / 180) / 2);
      o.top = halfHeight;
      o.bottom = -halfHeight;
      o.left = -halfHeight * p.aspect;
      o.right = halfHeight * p.aspect;
      o.zoom = 1;
      o.updateProjectionMatrix();
      this.active = o;
    } else {
      this.perspective.position.copy(this.active.position);
      this.perspective.lookAt(this.target);
      this.active = this.perspective;
    }
    this.pointControls();
  }

  /** Follows the viewport's size; a zero size is ignored. */
  resize(width: number, height: number): void {
    if (!(width > 0) || !(height > 0)) return;
    this.perspective.aspect = width / height;
    this.perspective.updateProjectionMatrix();
    const o = this.orthographic;
    const h = (o.top - o.bottom) / 2;
    o.left = (-h * width) / height;
    o.right = (h * width) / height;
    o.updateProjectionMatrix();
  }

  setFov(degrees: number): void {
    if (!Number.isFinite(degrees) || this.perspective.fov === degrees) return;
    this.perspective.fov = degrees;
    this.perspective.updateProjectionMatrix();
  }

  /** Flies to the preset direction around the target, keeping the distance. */
  setPresetView(view: string): Promise<void> {
    const direction = presetDirection(view);
    if (!direction) return Promise.resolve();
    const target = this.target.clone();
    const start = this.active.position.clone();
    const distance = start.distanceTo(target);
    const end = target.clone().addScaledVector(direction, distance);
    this.playSound('hyuin');
    return this.fly((camera, f) => {
      camera.position.lerpVectors(start, end, f);
      camera.lookAt(target);
    });
  }

  /** The active camera moved through f(t) each frame; the controls follow. */
  fly(step: (camera: PerspectiveCamera | OrthographicCamera, f: number) => void, durationMs = CAMERA_FLIGHT_MS): Promise<void> {
    this.flights++;
    return runAnimation(this.clock, durationMs, (t) => {
      step(this.active, easeOutCubic(t));
      this.controls?.update();
    }).finally(() => {
      this.flights--;
    });
  }

  isAtHome(): boolean {
    return (
      this.active.position.distanceToSquared(HOME_CAMERA_POSITION) < 1e-8 && this.target.distanceToSquared(HOME_CAMERA_TARGET) < 1e-8
    );
  }

  /** Flies camera and target to the home view (the caller leaves orthographic first). */
  flyHome(): Promise<void> {
    if (!this.controls || this.isAtHome()) return Promise.resolve();
    this.playSound('hyuin');
    const startPos = this.active.position.clone();
    const startTarget = this.target.clone();
    return this.fly((camera, f) => {
      camera.position.lerpVectors(startPos, HOME_CAMERA_POSITION, f);
      this.target.lerpVectors(startTarget, HOME_CAMERA_TARGET, f);
      camera.lookAt(this.target);
    });
  }

  /** Moves target and camera together so the target lands on the point. */
  panCameraTo(point: Vector3): boolean {
    const offset = point.clone().sub(this.target);
    if (offset.lengthSq() < 1e-8) return false;
    this.target.add(offset);
    this.active.position.add(offset);
    if (this.active !== this.perspective) this.perspective.position.add(offset);
    this.controls?.update();
    return true;
  }

  restoreCamera(position: Vector3, target: Vector3): void {
    this.perspective.position.copy(position);
    this.target.copy(target);
    if (this.active === this.perspective) this.perspective.lookAt(target);
    this.controls?.update();
  }

  /** Zooms or dollies so that the objects fit (the placement preview). */
  ensureObjectsVisible(objects: readonly Object3D[], canvasWidth: number, canvasHeight: number): Promise<void> {
    if (!this.controls || objects.length === 0) return Promise.resolve();
    const box = new Box3();
    const one = new Box3();
    for (const o of objects) {
      one.setFromObject(o);
      if (!one.isEmpty()) box.union(one);
    }
    if (box.isEmpty()) return Promise.resolve();
    const target = this.target;
    let r = 0;
    for (let i = 0; i < 8; i++) {
      const corner = new Vector3(i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y, i & 4 ? box.max.z : box.min.z);
      r = Math.max(r, corner.distanceTo(target));
    }
    r *= 1.4;
    if (!(r > 0)) return Promise.resolve();
    if (this.active === this.orthographic) {
      const o = this.orthographic;
      const visible = Math.min((o.top - o.bottom) / 2 / o.zoom, (o.right - o.left) / 2 / o.zoom);
      if (Math.abs(visible - r) <= r * 0.01) return Promise.resolve();
      const zoom = Math.min((o.top - o.bottom) / 2 / r, (o.right - o.left) / 2 / r);
      return this.animateOrthoZoom(zoom);
    }
    const p = this.perspective;
    const a = ((p.fov * Math.PI) / 180) / 2;
    const aspect = canvasWidth > 0 && canvasHeight > 0 ? canvasWidth / canvasHeight : p.aspect;
    const b = Math.atan(Math.tan(a) * aspect);
    const needed = Math.max(r / Math.tan(Math.min(a, b)), 3 * p.near);
    const current = p.position.distanceTo(target);
    if (Math.abs(current - needed) <= needed * 0.01) return Promise.resolve();
    const direction = p.position.clone().sub(target).normalize();
    return this.animateCameraDolly(target.clone().addScaledVector(direction, needed));
  }

  animateCameraDolly(position: Vector3): Promise<void> {
    const start = this.active.position.clone();
    return this.fly((camera, f) => {
      camera.position.lerpVectors(start, position, f);
    });
  }

  animateOrthoZoom(zoom: number): Promise<void> {
    const o = this.orthographic;
    const start = o.zoom;
    return this.fly((_camera, f) => {
      o.zoom = start + (zoom - start) * f;
      o.updateProjectionMatrix();
    });
  }
}
