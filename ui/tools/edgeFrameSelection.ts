// Framed edge selection in the edge tool: the box edges of lumber and boards that a
// dragged frame touches, and what the release makes of them.
import { Vector3, type Camera, type Object3D } from 'three';
import { boxEdgeEndpoints } from '../geometry/halfSpaceSolid';
import type { Vec3 } from '../model/types';

/** A pickable lumber or board: its mesh places the edges in the world. */
export interface FramePart {
  id: string;
  mesh: Object3D;
  size: Vec3;
}

/** Canvas pixels (y down). */
export interface FrameRect {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export interface FramedEdge {
  objectId: string;
  edgeIndex: number;
  /** World end points (the preview draws them). */
  start: Vector3;
  end: Vector3;
}

type Point = { x: number; y: number };

const inside = (p: Point, r: FrameRect) => p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;

const cross = (o: Point, a: Point, b: Point) => (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);

/** Whether two screen segments meet (touching counts). */
function segmentsMeet(a: Point, b: Point, c: Point, d: Point): boolean {
  const d1 = cross(c, d, a);
  const d2 = cross(c, d, b);
  const d3 = cross(a, b, c);
  const d4 = cross(a, b, d);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  const on = (p: Point, q: Point, r: Point) => Math.min(p.x, q.x) <= r.x && r.x <= Math.max(p.x, q.x) && Math.min(p.y, q.y) <= r.y && r.y <= Math.max(p.y, q.y);
  return (d1 === 0 && on(c, d, a)) || (d2 === 0 && on(c, d, b)) || (d3 === 0 && on(a, b, c)) || (d4 === 0 && on(a, b, d));
}

/** Whether a screen segment has an end inside the frame or crosses one of its sides. */
export function segmentTouchesRect(a: Point, b: Point, r: FrameRect): boolean {
  if (inside(a, r) || inside(b, r)) return true;
  const tl = { x: r.left, y: r.top }, tr = { x: r.right, y: r.top };
  const bl = { x: r.left, y: r.bottom }, br = { x: r.right, y: r.bottom };
  return segmentsMeet(a, b, tl, tr) || segmentsMeet(a, b, tr, br) || segmentsMeet(a, b, br, bl) || segmentsMeet(a, b, bl, tl);
}

/**
 * Every box edge of the parts whose projected segment (both ends inside the depth
 * range) touches the frame, part by part in the order given, edges by index.
 */
export function collectBoxEdgesInRect(parts: Iterable<FramePart>, camera: Camera, rect: FrameRect, width: number, height: number): FramedEdge[] {
  camera.updateMatrixWorld();
  const out: FramedEdge[] = [];
  const ndc = new Vector3();
  const toScreen = (world: Vector3): Point | null => {
    ndc.copy(world).project(camera);
    if (!(ndc.z >= -1 && ndc.z <= 1)) return null;
    return { x: ((ndc.x + 1) / 2) * width, y: ((1 - ndc.y) / 2) * height };
  };
  for (const part of parts) {
    part.mesh.updateWorldMatrix(true, false);
    for (let i = 0; i < 12; i++) {
      const ends = boxEdgeEndpoints(i, part.size);
      if (!ends) continue;
      const start = part.mesh.localToWorld(new Vector3(ends[0].x, ends[0].y, ends[0].z));
      const end = part.mesh.localToWorld(new Vector3(ends[1].x, ends[1].y, ends[1].z));
      const a = toScreen(start);
      const b = a && toScreen(end);
      if (a && b && segmentTouchesRect(a, b, rect)) out.push({ objectId: part.id, edgeIndex: i, start, end });
    }
  }
  return out;
}

export interface FramedEdgePlan {
  /** The part whose tool takes the edges. */
  target: string;
  /** The target is another part than the primary: it becomes the selection. */
  selectTarget: boolean;
  /** The primary's remote edges are dropped first. */
  clearRemote: boolean;
  /** The target's own edges, added to its selection when `additive`. */
  edges: number[];
  additive: boolean;
  /** Every other part's edges, as remote edges of the target's tool. */
  remote: { objectId: string; indices: number[] }[];
}

/**
 * What a release does with the framed edges: the primary keeps the tool when it is a
 * lumber or board and Shift is held or it has edges in the frame; otherwise the first
 * part framed is selected. Null when the frame took no edge.
 */
export function planFramedEdgeSelection(edges: readonly FramedEdge[], primary: { id: string; isBox: boolean } | null, shift: boolean): FramedEdgePlan | null {
  if (edges.length === 0) return null;
  const byPart = new Map<string, number[]>();
  for (const e of edges) {
    const list = byPart.get(e.objectId);
    if (list) list.push(e.edgeIndex);
    else byPart.set(e.objectId, [e.edgeIndex]);
  }
  const keepPrimary = !!primary && primary.isBox && (shift || byPart.has(primary.id));
  const target = keepPrimary ? primary.id : edges[0].objectId;
  return {
    target,
    selectTarget: !keepPrimary,
    clearRemote: keepPrimary && !shift,
    edges: byPart.get(target) ?? [],
    additive: keepPrimary && shift,
    remote: [...byPart].filter(([id]) => id !== target).map(([objectId, indices]) => ({ objectId, indices })),
  };
}
