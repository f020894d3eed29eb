// Selection rules without the scene: groups, pick order, the marquee's
// triangle test and the press-to-release gesture.
import { Vector3, type BufferGeometry, type Camera, type Mesh } from 'three';

export interface GroupedObject {
  id: string;
  groupId: number;
}

export function getGroupMemberIds(objects: readonly GroupedObject[], id: string): string[] {
  const object = objects.find((o) => o.id === id);
  if (!object || !object.groupId) return [id];
  return objects.filter((o) => o.groupId === object.groupId).map((o) => o.id);
}

export function expandWithGroupMembers(objects: readonly GroupedObject[], ids: readonly string[]): string[] {
  const out: string[] = [];
  const seen = new Set<string>();
  for (const id of ids) {
    for (const member of [id, ...getGroupMemberIds(objects, id)]) {
      if (seen.has(member)) continue;
      seen.add(member);
      out.push(member);
    }
  }
  return out;
}

export function unionSelectionIds(base: readonly string[], add: readonly string[]): string[] {
  const out = [...base];
  const seen = new Set(base);
  for (const id of add) if (!seen.has(id)) {
    seen.add(id);
    out.push(id);
  }
  return out;
}

export interface PickCandidate {
  id: string;
  distance: number;
  size: { x: number; y: number; z: number } | null;
}

/** Nearest first (to 0.1 mm); then flat before solid, smaller before larger; sizeless last. */
export function comparePickCandidates(a: PickCandidate, b: PickCandidate): number {
  const da = Math.trunc(a.distance / 1e-4);
  const db = Math.trunc(b.distance / 1e-4);
  if (da !== db) return da - db;
  if (!a.size || !b.size) return (a.size ? 0 : 1) - (b.size ? 0 : 1);
  const flat = (s: PickCandidate['size']) => s!.x === 0 || s!.y === 0 || s!.z === 0;
  const fa = flat(a.size);
  const fb = flat(b.size);
  if (fa !== fb) return fa ? -1 : 1;
  if (fa) {
    const face = (s: NonNullable<PickCandidate['size']>) => Math.max(s.x * s.y, s.y * s.z, s.x * s.z);
    return face(a.size) - face(b.size);
  }
  const volume = (s: NonNullable<PickCandidate['size']>) => s.x * s.y * s.z;
  return volume(a.size) - volume(b.size);
}

/** How far a press must move before it starts a frame (either axis). */
export const FRAME_START_PX = 5;

/**
 * One rule for press and release: a frame starts once the pointer moved more
 * than 5 px along either axis; a release is a click unless a frame started.
 */
export class PointerGesture {
  private startX = 0;
  private startY = 0;
  active = false;
  frameStarted = false;

  press(x: number, y: number): void {
    this.startX = x;
    this.startY = y;
    this.active = true;
    this.frameStarted = false;
  }

  /** True when this move starts the frame. */
  move(x: number, y: number): boolean {
    if (!this.active || this.frameStarted) return false;
    if (Math.abs(x - this.startX) > FRAME_START_PX || Math.abs(y - this.startY) > FRAME_START_PX) {
      this.frameStarted = true;
      return true;
    }
    return false;
  }

  /** 'click', 'frame' or null when no press was running. */
  release(x: number, y: number): 'click' | 'frame' | null {
    if (!this.active) return null;
    this.move(x, y);
    this.active = false;
    return this.frameStarted ? 'frame' : 'click';
  }

  cancel(): void {
    this.active = false;
    this.frameStarted = false;
  }

  get origin(): { x: number; y: number } {
    return { x: this.startX, y: this.startY };
  }
}

function segmentsTouch(ax: number, ay: number, bx: number, by: number, cx: number, cy: number, dx: number, dy: number): boolean {
  const cross = (ox: number, oy: number, px: number, py: number, qx: number, qy: number) => (px - ox) * (qy - oy) - (py - oy) * (qx - ox);
  const d1 = cross(cx, cy, dx, dy, ax, ay);
  const d2 = cross(cx, cy, dx, dy, bx, by);
  const d3 = cross(ax, ay, bx, by, cx, cy);
  const d4 = cross(ax, ay, bx, by, dx, dy);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  const on = (ox: number, oy: number, px: number, py: number, qx: number, qy: number) =>
    Math.min(ox, px) <= qx && qx <= Math.max(ox, px) && Math.min(oy, py) <= qy && qy <= Math.max(oy, py);
  if (d1 === 0 && on(cx, cy, dx, dy, ax, ay)) return true;
  if (d2 === 0 && on(cx, cy, dx, dy, bx, by)) return true;
  if (d3 === 0 && on(ax, ay, bx, by, cx, cy)) return true;
  if (d4 === 0 && on(ax, ay, bx, by, dx, dy)) return true;
  return false;
}

const pa = new Vector3();
const pb = new Vector3();
const pc = new Vector3();

/** True when a triangle of the mesh touches the screen rectangle (pixels, edges included). */
export function meshIntersectsScreenRect(
  mesh: Mesh,
  left: number,
  top: number,
  right: number,
  bottom: number,
  camera: Camera,
  width: number,
  height: number,
): boolean {
  const geometry = mesh.geometry as BufferGeometry | undefined;
  const position = geometry?.getAttribute('position');
  if (!geometry || !position) return false;
  mesh.updateWorldMatrix(true, false);
  camera.updateMatrixWorld();
  const index = geometry.getIndex();
  const count = index ? index.count : position.count;
  const project = (i: number, out: Vector3) => {
    out.fromBufferAttribute(position, i).applyMatrix4(mesh.matrixWorld).project(camera);
    out.set((width / 2) * (out.x + 1), (height / 2) * (1 - out.y), out.z);
    return out;
  };
  const inside = (p: Vector3) => p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
  const rect: [number, number, number, number][] = [
    [left, top, right, top],
    [right, top, right, bottom],
    [right, bottom, left, bottom],
    [left, bottom, left, top],
  ];
  for (let t = 0; t + 2 < count; t += 3) {
    const ia = index ? index.getX(t) : t;
    const ib = index ? index.getX(t + 1) : t + 1;
    const ic = index ? index.getX(t + 2) : t + 2;
    const a = project(ia, pa);
    const b = project(ib, pb);
    const c = project(ic, pc);
    if ([a, b, c].some((p) => p.z < -1 || p.z > 1)) continue;
    if (inside(a) || inside(b) || inside(c)) return true;
    const sides: [Vector3, Vector3][] = [
      [a, b],
      [b, c],
      [c, a],
    ];
    for (const [p, q] of sides) {
      for (const [x1, y1, x2, y2] of rect) if (segmentsTouch(p.x, p.y, q.x, q.y, x1, y1, x2, y2)) return true;
    }
  }
  return false;
}
