import type { Manifold, ManifoldToplevel } from 'manifold-3d';
import { Box3, BufferAttribute, BufferGeometry, Matrix4, Quaternion, Vector3 } from 'three';
import type { MergeOperation, MeshGeometryJSON, ObjectPlain, Quat, Vec3 } from '../model/types';
import { toCreasedNormalsPrecise } from './creaseNormals';
import { mergePositions } from './vertexMerge';
import { loadManifold } from './manifoldLoader';
import { solidGeometryForPlain } from './solidShapes';
import { withSolids, type SolidScope } from './solidScope';

export const CSG_EPSILON = 0.00001;
const MERGE_TOLERANCE = 1e-6;

export type BooleanOperation = MergeOperation;

export interface TouchingFace {
  unit: number;
  axis: 0 | 1 | 2;
  dir: 1 | -1;
}

/** A copy holding positions only (and the index), vertices merged within a micrometre. */
function mergedPositionCopy(geometry: BufferGeometry): BufferGeometry {
  const { positions, index } = mergePositions(geometry, MERGE_TOLERANCE);
  const copy = new BufferGeometry();
  copy.setAttribute('position', new BufferAttribute(positions, 3));
  copy.setIndex(new BufferAttribute(index, 1));
  return copy;
}

export function geometryToManifold(geometry: BufferGeometry, module: ManifoldToplevel): Manifold {
  if (!geometry.getAttribute('position')) throw new Error('geometryToManifold: geometry has no position attribute');
  const { positions, index } = mergePositions(geometry, MERGE_TOLERANCE);
  if (!positions.every(Number.isFinite)) throw new Error('geometryToManifold: geometry has positions that are not finite numbers');
  if (index.length === 0 || positions.length === 0) throw new Error('geometryToManifold: no vertices or index after merging vertices');
  const tri = new Uint32Array(index.length - (index.length % 3));
  let n = 0;
  for (let i = 0; i + 2 < index.length; i += 3) {
    const a = index[i], b = index[i + 1], c = index[i + 2];
    if (a !== b && b !== c && a !== c) { tri[n++] = a; tri[n++] = b; tri[n++] = c; }
  }
  if (n === 0) throw new Error('geometryToManifold: all triangles are degenerate after merging vertices');
  const mesh = new module.Mesh({ numProp: 3, vertProperties: positions, triVerts: tri.subarray(0, n) });
  return new module.Manifold(mesh);
}

export function manifoldToGeometry(solid: Manifold): BufferGeometry {
  const mesh = solid.getMesh();
  const stride = mesh.numProp;
  if (stride !== 3) console.warn(`manifoldToGeometry: numProp is ${stride}, reading positions only`);
  const count = Math.floor(mesh.vertProperties.length / Math.max(3, stride));
  const pos = new Float32Array(count * 3);
  for (let i = 0; i < count; i++) {
    pos[i * 3] = mesh.vertProperties[i * stride];
    pos[i * 3 + 1] = mesh.vertProperties[i * stride + 1];
    pos[i * 3 + 2] = mesh.vertProperties[i * stride + 2];
  }
  const g = new BufferGeometry();
  g.setAttribute('position', new BufferAttribute(pos, 3));
  g.setIndex(new BufferAttribute(new Uint32Array(mesh.triVerts), 1));
  const merged = mergedPositionCopy(g);
  const out = toCreasedNormalsPrecise(merged, 30, MERGE_TOLERANCE);
  g.dispose();
  merged.dispose();
  return out;
}

export function applyBooleanOp(a: Manifold, b: Manifold, operation: BooleanOperation): Manifold {
  if (operation === 'union') return a.add(b);
  if (operation === 'difference') return a.subtract(b);
  return a.intersect(b);
}

export function offsetAlongNormals(geometry: BufferGeometry, distance: number): BufferGeometry {
  const g = mergedPositionCopy(geometry);
  g.computeVertexNormals();
  const pos = g.getAttribute('position'), n = g.getAttribute('normal');
  for (let i = 0; i < pos.count; i++) {
    pos.setXYZ(i, pos.getX(i) + n.getX(i) * distance, pos.getY(i) + n.getY(i) * distance, pos.getZ(i) + n.getZ(i) * distance);
  }
  pos.needsUpdate = true;
  return g;
}

export function findTouchingFaces(boxes: readonly Box3[], tolerance: number): TouchingFace[] {
  const out: TouchingFace[] = [];
  const seen = new Set<string>();
  const push = (r: TouchingFace) => {
    const key = `${r.unit}:${r.axis}:${r.dir}`;
    if (!seen.has(key)) { seen.add(key); out.push(r); }
  };
  const comp = (v: Vector3, k: number) => v.getComponent(k);
  for (let i = 0; i < boxes.length; i++) {
    for (let j = i + 1; j < boxes.length; j++) {
      const a = boxes[i], b = boxes[j];
      for (const k of [0, 1, 2] as const) {
        const others = [0, 1, 2].filter((o) => o !== k);
        const overlaps = others.every((o) => Math.min(comp(a.max, o), comp(b.max, o)) - Math.max(comp(a.min, o), comp(b.min, o)) > tolerance);
        if (!overlaps) continue;
        if (Math.abs(comp(b.min, k) - comp(a.max, k)) <= tolerance) {
          push({ unit: i, axis: k, dir: 1 });
          push({ unit: j, axis: k, dir: -1 });
        } else if (Math.abs(comp(a.min, k) - comp(b.max, k)) <= tolerance) {
          push({ unit: j, axis: k, dir: 1 });
          push({ unit: i, axis: k, dir: -1 });
        }
      }
    }
  }
  return out;
}

export function pushFaceVertices(geometry: BufferGeometry, axis: 0 | 1 | 2, dir: 1 | -1, distance: number): void {
  geometry.computeBoundingBox();
  const box = geometry.boundingBox!;
  const face = dir > 0 ? box.max.getComponent(axis) : box.min.getComponent(axis);
  const reach = Math.max(0.01 * (box.max.getComponent(axis) - box.min.getComponent(axis)), 1e-6);
  const pos = geometry.getAttribute('position');
  for (let i = 0; i < pos.count; i++) {
    const v = pos.getComponent(i, axis);
    if (Math.abs(v - face) <= reach) pos.setComponent(i, axis, v + dir * distance);
  }
  pos.needsUpdate = true;
  geometry.computeBoundingBox();
}

/** The solid operation found nothing left; the caller reports it and records no step. */
export class EmptySolidResultError extends Error {
  constructor(readonly operation: BooleanOperation) {
    super(operation === 'intersection'
      ? 'solidOperation: the parts do not overlap, so their intersection is empty'
      : operation === 'difference'
        ? 'solidOperation: the difference removes the whole part'
        : 'solidOperation: the union is empty');
    this.name = 'EmptySolidResultError';
  }
}

export interface SolidOperationResult {
  geometry: BufferGeometry;
  meshGeometry: MeshGeometryJSON;
  position: Vec3;
  quaternion: Quat;
  size: Vec3;
}

/** The geometry of a record in world space: its closed solid, placed. */
export function worldGeometryOfPlain(plain: ObjectPlain): BufferGeometry {
  const g = solidGeometryForPlain(plain);
  const m = new Matrix4().compose(
    new Vector3(plain.position.x, plain.position.y, plain.position.z),
    new Quaternion(plain.quaternion.x, plain.quaternion.y, plain.quaternion.z, plain.quaternion.w),
    new Vector3(1, 1, 1),
  );
  g.applyMatrix4(m);
  return g;
}

function isEmptySolid(solid: Manifold): boolean {
  return solid.isEmpty() || solid.numTri() === 0 || !(solid.volume() > 1e-15);
}

export async function solidOperation(plains: readonly ObjectPlain[], operation: BooleanOperation): Promise<SolidOperationResult> {
  if (plains.length < 2) throw new Error('solidOperation: at least two parts are needed');
  const module = await loadManifold();
  const geoms = plains.map(worldGeometryOfPlain);
  try {
    const all = new Box3();
    for (const g of geoms) { g.computeBoundingBox(); all.union(g.boundingBox!); }
    const c = all.getCenter(new Vector3());
    const bq = plains[0].quaternion;
    const baseRot = new Quaternion(bq.x, bq.y, bq.z, bq.w).normalize();
    const toBase = new Matrix4().makeRotationFromQuaternion(baseRot.clone().invert()).multiply(new Matrix4().makeTranslation(-c.x, -c.y, -c.z));
    const kept = new Box3();
    for (const g of geoms) { g.applyMatrix4(toBase); g.computeBoundingBox(); kept.union(g.boundingBox!); }

    let work = geoms;
    if (operation === 'union') {
      for (const r of findTouchingFaces(geoms.map((g) => g.boundingBox!.clone()), 4 * CSG_EPSILON)) {
        pushFaceVertices(geoms[r.unit], r.axis, r.dir, CSG_EPSILON);
      }
    } else if (operation === 'difference') {
      work = geoms.map((g, i) => (i === 0 ? g : offsetAlongNormals(g, CSG_EPSILON)));
    }

    const resultGeometry = await withSolids((scope: SolidScope) => {
      let result = scope.track(geometryToManifold(work[0], module));
      for (let i = 1; i < work.length; i++) {
        const next = scope.track(geometryToManifold(work[i], module));
        result = scope.track(applyBooleanOp(result, next, operation));
      }
      if (isEmptySolid(result)) throw new EmptySolidResultError(operation);
      return manifoldToGeometry(result);
    });
    if (work !== geoms) work.forEach((g, i) => i > 0 && g.dispose());

    resultGeometry.computeBoundingBox();
    const frame = operation === 'union' ? kept : resultGeometry.boundingBox!;
    const t = frame.getCenter(new Vector3());
    const size = frame.getSize(new Vector3());
    resultGeometry.translate(-t.x, -t.y, -t.z);
    const position = c.clone().add(t.clone().applyQuaternion(baseRot));
    return {
      geometry: resultGeometry,
      meshGeometry: resultGeometry.toJSON() as unknown as MeshGeometryJSON,
      position: { x: position.x, y: position.y, z: position.z },
      quaternion: { x: baseRot.x, y: baseRot.y, z: baseRot.z, w: baseRot.w },
      size: { x: size.x, y: size.y, z: size.z },
    };
  } finally {
    geoms.forEach((g) => g.dispose());
  }
}
