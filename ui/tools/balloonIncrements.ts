// What a typed increment in the balloon does to the selection: moves, turns,
// resizes or sets a protractor's angle, each one undo step.
import { Quaternion, Vector3 } from 'three';
import { clampProtractorAngle } from './ProtractorAngleHandle';
import { MIN_RESIZE_SIZE, resizeAxisOf, resizeSideOf, type ResizeDirection } from './ResizeHandles';

export type { ResizeDirection } from './ResizeHandles';


/** The handle a balloon edits. */
export type BalloonInput =
  | { kind: 'move'; axis: 0 | 1 | 2 }
  | { kind: 'plane-move'; plane: 0 | 1 | 2 }
  | { kind: 'rotate'; axis: 0 | 1 | 2 }
  | { kind: 'resize'; resizeDir: ResizeDirection }
  | { kind: 'protractor-angle' };

/** One selected object as the increments read it (metres, its own orientation). */
export interface BalloonObject {
  id: string;
  position: Vector3;
  quaternion: Quaternion;
  size: Vector3;
}

export interface Placement {
  position: Vector3;
  quaternion: Quaternion;
  size: Vector3;
}

/**
 * Another selected object that grows with the primary's face: the same list a resize
 * drag uses (parallel faces only; merged, mesh and comment objects are never in it).
 */
export interface MultiResizeTarget {
  id: string;
  axis: 'x' | 'z';
  /** +1 when the target's growing face lies on its +axis side; 0 when it grows on both sides. */
  posSign: 1 | -1 | 0;
  maxSize?: { x?: number; z?: number };
}

export interface ResizeLimits {
  symmetricAxes: { x: boolean; z: boolean };
  maxSize?: { x?: number; z?: number };
  /** Width ÷ length of a picture whose ratio is fixed. */
  fixedRatio?: number | null;
}

const LOCAL_AXES = [new Vector3(0, 0, 1), new Vector3(0, 1, 0), new Vector3(1, 0, 0)] as const;
// Each plane handle moves along the first axis of its pair: z for z–y, y for y–x, z for z–x.
const PLANE_FIRST_AXIS = [0, 1, 0] as const;

/** The gizmo-local direction of a move or rotate handle: slot 0 acts along z, 1 along y, 2 along x. */
export function handleAxisLocal(input: BalloonInput): Vector3 | null {
  if (input.kind === 'move' || input.kind === 'rotate') return LOCAL_AXES[input.axis].clone();
  if (input.kind === 'plane-move') return LOCAL_AXES[PLANE_FIRST_AXIS[input.plane]].clone();
  return null;
}

/** The world offset of a typed move of `mm` millimetres. */
export function moveOffset(input: BalloonInput, mm: number, moveSpace: Quaternion): Vector3 | null {
  const axis = handleAxisLocal(input);
  return axis ? axis.applyQuaternion(moveSpace).multiplyScalar(mm / 1000) : null;
}

/** Every object turned by `degrees` about the handle's axis through the anchor. */
export function rotateAbout(objects: readonly BalloonObject[], input: BalloonInput, degrees: number, rotationSpace: Quaternion, anchor: Vector3): Placement[] {
  const axis = handleAxisLocal(input);
  if (!axis) return [];
  const turn = new Quaternion().setFromAxisAngle(axis.applyQuaternion(rotationSpace).normalize(), (degrees * Math.PI) / 180);
  return objects.map((o) => ({
    position: o.position.clone().sub(anchor).applyQuaternion(turn).add(anchor),
    quaternion: turn.clone().multiply(o.quaternion),
    size: o.size.clone(),
  }));
}

/**
 * The primary's placement after a typed resize of `mm` on a handle; null when the size
 * does not change. `change` is the real growth along the handle's axis.
 */
export function resizeByTyping(
  object: BalloonObject,
  direction: ResizeDirection,
  mm: number,
  limits: ResizeLimits,
): (Placement & { change: number; shift: Vector3 }) | null {
  const axis = resizeAxisOf(direction);
  const old = object.size[axis];
  let next = Math.max(MIN_RESIZE_SIZE, old + mm / 1000);
  const max = limits.maxSize?.[axis];
  if (max !== undefined) next = Math.min(next, max);
  const change = next - old;
  if (Math.abs(change) < 1e-9) return null;
  const size = object.size.clone();
  size[axis] = next;
  const ratio = limits.fixedRatio;
  if (ratio && ratio > 0) {
    // the other axis follows around its centre
    if (axis === 'x') size.z = next / ratio;
    else size.x = next * ratio;
  }
  const shift = new Vector3();
  if (!limits.symmetricAxes[axis]) {
    shift[axis] = (change / 2) * resizeSideOf(direction);
    shift.applyQuaternion(object.quaternion);
  }
  return { position: object.position.clone().add(shift), quaternion: object.quaternion.clone(), size, change, shift };
}

/** A multi-resize target grown by the primary's real change, as a drag grows it. */
export function growTarget(object: BalloonObject, target: MultiResizeTarget, change: number): Placement | null {
  const axis = target.axis;
  let next = Math.max(MIN_RESIZE_SIZE, object.size[axis] + change);
  const max = target.maxSize?.[axis];
  if (max !== undefined) next = Math.min(next, max);
  const real = next - object.size[axis];
  if (Math.abs(real) < 1e-9) return null;
  const size = object.size.clone();
  size[axis] = next;
  const shift = new Vector3();
  shift[axis] = (real / 2) * target.posSign;
  return { position: object.position.clone().add(shift.applyQuaternion(object.quaternion)), quaternion: object.quaternion.clone(), size };
}

/** The engine side the increments need; `commit` makes its edits one undo step. */
export interface BalloonEditHost {
  /** Selected objects with a mesh, primary first. */
  selected(): BalloonObject[];
  moveSpace(): Quaternion;
  rotationSpace(): Quaternion;
  /** The gizmo anchor, the centre of typed rotations. */
  anchor(): Vector3;
  resizeLimitsOf(id: string): ResizeLimits;
  /** The drag's multi-resize targets for a handle of the primary. */
  resizeTargets(direction: ResizeDirection): MultiResizeTarget[];
  protractorAngle(): number | null;
  /** One undo step: snapshot, the edits, commit. */
  commit(edits: readonly { id: string; placement: Partial<Placement> }[]): void;
  /** One undo step through the protractor's angle handler. */
  commitProtractorAngle(angle: number): void;
  /** Gizmos re-attached and the balloon placed again. */
  afterEdit(): void;
}

/** Applies a typed increment (millimetres for lengths, degrees for angles); false when nothing changed. */
export function applyBalloonIncrement(host: BalloonEditHost, input: BalloonInput, amount: number): boolean {
  const changed = increment(host, input, amount);
  if (changed) host.afterEdit();
  return changed;
}

function increment(host: BalloonEditHost, input: BalloonInput, amount: number): boolean {
  if (input.kind === 'protractor-angle') {
    const old = host.protractorAngle();
    if (old === null) return false;
    const angle = clampProtractorAngle(old + amount);
    if (Math.abs(angle - old) < 1e-9) return false;
    host.commitProtractorAngle(angle);
    return true;
  }
  const objects = host.selected();
  if (objects.length === 0) return false;
  if (input.kind === 'move' || input.kind === 'plane-move') {
    const offset = moveOffset(input, amount, host.moveSpace());
    if (!offset || offset.lengthSq() === 0) return false;
    host.commit(objects.map((o) => ({ id: o.id, placement: { position: o.position.clone().add(offset) } })));
    return true;
  }
  if (input.kind === 'rotate') {
    if (amount === 0) return false;
    const placed = rotateAbout(objects, input, amount, host.rotationSpace(), host.anchor());
    host.commit(objects.map((o, i) => ({ id: o.id, placement: { position: placed[i].position, quaternion: placed[i].quaternion } })));
    return true;
  }
  const [primary, ...others] = objects;
  const resized = resizeByTyping(primary, input.resizeDir, amount, host.resizeLimitsOf(primary.id));
  if (!resized) return false;
  const edits: { id: string; placement: Partial<Placement> }[] = [{ id: primary.id, placement: { position: resized.position, size: resized.size } }];
  const byId = new Map(others.map((o) => [o.id, o]));
  for (const target of host.resizeTargets(input.resizeDir)) {
    const object = byId.get(target.id);
    const grown = object ? growTarget(object, target, resized.change) : null;
    if (grown) edits.push({ id: target.id, placement: { position: grown.position, size: grown.size } });
  }
  host.commit(edits);
  return true;
}
