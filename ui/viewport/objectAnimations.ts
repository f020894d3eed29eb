// Short animations of objects: the arranging moves (records follow every
// frame through the object store, the meshes follow the records), the drop
// of a new part and the camera shake of a landing.
import { PerspectiveCamera, Quaternion, Vector3, type Camera, type Object3D } from 'three';
import { createNoise2D } from 'simplex-noise';
import { playSfx } from '../foundation/sfx';
import type { ModelBase } from '../model/modelBase';
import { objectStore } from '../model/objectStore';
import type { Easing } from '../model/sceneSink';
import type { Vec3 } from '../model/types';
import { easeInCubic, easeOutCubic, runAnimation, type FrameClock } from './frameClock';

const SHAKE_MS = 600;
const SHAKE_AMPLITUDE = 0.0032;
const SHAKE_ROLL = 0.0037;
const DROP_MS = 250;

export interface AnimationHost {
  readonly clock: FrameClock;
  getMesh(id: string): Object3D | null;
  modelOf(id: string): ModelBase | null;
  /** The camera and orbit target to shake; null without controls. */
  shakeTarget(): { camera: Camera; target: Vector3; done(): void } | null;
  /** The gizmos follow the moving selection. */
  refreshGizmos(): void;
}

/** Eased steps on frames that can be stopped; each run ends with a call at t = 1 unless stopped. */
export class ObjectAnimations {
  private readonly running = new Set<{ stopped: boolean }>();
  shaking = false;

  constructor(private readonly host: AnimationHost) {}

  run(durationMs: number, step: (t: number) => void, stoppable = false): Promise<void> {
    if (!stoppable || !(durationMs > 0)) return runAnimation(this.host.clock, durationMs, step);
    const token = { stopped: false };
    this.running.add(token);
    const stepUntilDone = (t: number) => {
      step(t);
      if (t >= 1) this.running.delete(token);
    };
    return runAnimation(this.host.clock, durationMs, stepUntilDone, token);
  }

  /** Stops the running object moves where they are; their completions never run. */
  stopObjectMoves(): void {
    for (const token of this.running) token.stopped = true;
    this.running.clear();
  }

  animateSelectionVerticalOffset(startYById: Map<string, number>, delta: number, durationMs: number, done: () => void): void {
    const apply = (f: number) => {
      const store = objectStore.getState();
      for (const [id, startY] of startYById) {
        const model = this.host.modelOf(id);
        const offset = startY + delta * f - (model?.position.y ?? startY);
        if (model && offset !== 0) store.updateObject(id, model.applyVerticalOffset(offset));
      }
      this.host.refreshGizmos();
    };
    this.playObjectMove(startYById.size, durationMs, easeInCubic, apply, done);
  }

  animateObjectsTranslation(
    startById: Map<string, Vec3>,
    deltaById: Map<string, Vec3>,
    durationMs: number,
    done: () => void,
    easing: Easing = 'easeOut',
  ): void {
    const ease = easing === 'easeIn' ? easeInCubic : easeOutCubic;
    const apply = (f: number) => {
      const store = objectStore.getState();
      for (const [id, start] of startById) {
        const delta = deltaById.get(id);
        if (!delta) continue;
        const position = { x: start.x + delta.x * f, y: start.y + delta.y * f, z: start.z + delta.z * f };
        const model = this.host.modelOf(id);
        if (model && (model.position.x !== position.x || model.position.y !== position.y || model.position.z !== position.z)) {
          store.updateObject(id, { position });
        }
      }
      this.host.refreshGizmos();
    };
    this.playObjectMove(startById.size, durationMs, ease, apply, done);
  }

  /** Steps `apply` from 0 to 1 over the duration (at once without one), then calls `done`; with no objects only `done`. */
  private playObjectMove(count: number, durationMs: number, ease: (t: number) => number, apply: (f: number) => void, done: () => void): void {
    if (count === 0) {
      done();
      return;
    }
    if (!(durationMs > 0)) {
      apply(1);
      done();
      return;
    }
    void this.run(durationMs, (t) => apply(ease(t)), true).then(done);
  }

  playCameraShake(): Promise<void> {
    const shake = this.host.shakeTarget();
    if (!shake) return Promise.resolve();
    const { camera, target } = shake;
    const distance = camera.position.distanceTo(target);
    if (distance <= 1e-6) return Promise.resolve();
    const position = camera.position.clone();
    const quaternion = camera.quaternion.clone();
    const right = new Vector3().setFromMatrixColumn(camera.matrixWorld, 0).normalize();
    const up = new Vector3().setFromMatrixColumn(camera.matrixWorld, 1).normalize();
    const view = new Vector3();
    camera.getWorldDirection(view);
    const noises = [0, 1, 2, 3].map((i) => createNoise2D(() => ((i + 1) * 0.618034) % 1));
    const perspective = (camera as PerspectiveCamera).isPerspectiveCamera === true;
    const roll = new Quaternion();
    this.shaking = true;
    return this.run(SHAKE_MS, (t) => {
      const m = (1 - t) ** 2;
      const w = noises.map((n) => n(18 * t, 0));
      camera.position
        .copy(position)
        .addScaledVector(right, w[0] * SHAKE_AMPLITUDE * m * distance)
        .addScaledVector(up, w[1] * 0.5 * SHAKE_AMPLITUDE * m * distance)
        .addScaledVector(view, w[2] * 0.3 * SHAKE_AMPLITUDE * m * distance);
      camera.quaternion.copy(quaternion);
      if (perspective) camera.quaternion.multiply(roll.setFromAxisAngle(new Vector3(0, 0, 1), w[3] * SHAKE_ROLL * m));
    }).then(() => {
      camera.position.copy(position);
      camera.quaternion.copy(quaternion);
      this.shaking = false;
      shake.done();
    });
  }

  async playDropEffectForMesh(mesh: Object3D, drop = 0.8, companions: Object3D[] = []): Promise<void> {
    const all = [mesh, ...companions];
    const starts = all.map((o) => o.position.y);
    await this.run(DROP_MS, (t) => {
      const offset = drop * easeInCubic(t);
      all.forEach((o, i) => (o.position.y = starts[i] - offset));
    });
    all.forEach((o, i) => (o.position.y = starts[i] - drop));
    playSfx('zushin');
    await this.playCameraShake();
  }
}
