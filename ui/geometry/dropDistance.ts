import type { Manifold, ManifoldToplevel } from 'manifold-3d';
import { Box3, BufferGeometry, Matrix4, Mesh, Object3D, Vector3 } from 'three';
import { loadManifold } from './manifoldLoader';
import { meshObb, obbWorldBox, obbsIntersect, rayDownToObb, type Obb } from './obb';
import { solidShapeOf } from './solidShapeSource';
import { geometryToManifold } from './solidOps';
import { withSolids, type SolidScope } from './solidScope';

export const DROP_FLOOR_TOLERANCE = 0.0001;
const MAX_BISECTIONS = 40;
const BRACKET = 0.0001;
const COARSE_STEP = 0.001;
const FINE_STEP = 0.0001;
// Overlap volumes below this (m³) are numerical noise of touching faces.
const CONTACT_VOLUME = 1e-10;
// Step bounds of the solid test's walk down.
const MIN_SOLID_STEP = 0.001;
const MAX_SOLID_STEP = 0.05;
// Solids hold float32 positions: a face that only touches may sit this far inside.
const TOUCH_MARGIN = 1e-6;

/** The geometry a mesh is tested with: its closed shape when it carries one. */
function solidSourceOf(mesh: Object3D): BufferGeometry | null {
  const solid = solidShapeOf(mesh);
  if (solid) return solid;
  const g = (mesh as Mesh).geometry as BufferGeometry | undefined;
  return g && g.getAttribute('position') ? g : null;
}

function worldCopy(mesh: Object3D, offset: Vector3): BufferGeometry | null {
  const src = solidSourceOf(mesh);
  if (!src) return null;
  mesh.updateMatrixWorld(true);
  const g = new BufferGeometry();
  g.setAttribute('position', src.getAttribute('position').clone());
  if (src.index) g.setIndex(src.index.clone());
  g.applyMatrix4(new Matrix4().makeTranslation(-offset.x, -offset.y, -offset.z).multiply(mesh.matrixWorld));
  return g;
}

function lowestWorldY(meshes: readonly Object3D[]): number {
  let low = Infinity;
  const v = new Vector3();
  for (const mesh of meshes) {
    mesh.updateMatrixWorld(true);
    const g = solidSourceOf(mesh);
    const pos = g?.getAttribute('position');
    if (!pos) continue;
    for (let i = 0; i < pos.count; i++) {
      v.fromBufferAttribute(pos, i).applyMatrix4(mesh.matrixWorld);
      if (v.y < low) low = v.y;
    }
  }
  return low;
}

/**
 * Box test of one moving box against the boxes lying below it: the last free
 * distance in 1 mm steps, refined in 0.1 mm steps; `limit` when nothing is hit.
 */
export function boxDropDistance(moving: Obb, others: readonly Obb[], limit: number): number {
  const movingBox = obbWorldBox(moving);
  const below = others.filter((o) => {
    const b = obbWorldBox(o);
    return b.max.y <= movingBox.min.y + DROP_FLOOR_TOLERANCE &&
      b.max.x >= movingBox.min.x && b.min.x <= movingBox.max.x && b.max.z >= movingBox.min.z && b.min.z <= movingBox.max.z;
  });
  if (below.length === 0) return limit;
  const hits = (d: number) => below.some((o) => obbsIntersect(moving, o, -d));
  if (hits(0)) return 0;
  let free = 0;
  for (let d = COARSE_STEP; d <= limit + 1e-12; d += COARSE_STEP) {
    if (hits(d)) {
      for (let e = free + FINE_STEP; e < d; e += FINE_STEP) {
        if (hits(e)) return free;
        free = e;
      }
      return free;
    }
    free = d;
  }
  return limit;
}

/** The smallest side of a mesh's box: how thin it can be where a fall crosses it. */
function thicknessOf(mesh: Object3D): number {
  const size = mesh.userData?.objectSize as { x: number; y: number; z: number } | undefined;
  if (size && [size.x, size.y, size.z].every((v) => Number.isFinite(v) && v > 0)) return Math.min(size.x, size.y, size.z);
  const box = new Box3().expandByObject(mesh).getSize(new Vector3());
  return Math.min(box.x, box.y, box.z);
}

/**
 * The first distance within [from, to] at which A, moved down, starts to overlap B;
 * null when it does not. Only overlap gained while moving down counts: parts that
 * already touch or cross at the sides do not hold A up. The fall is walked in steps
 * no longer than half the thinner part, so a thin board is not stepped over, and the
 * first step that meets B is bisected down to the bracket.
 */
function firstContact(A: Manifold, B: Manifold, from: number, to: number, step: number, scope: SolidScope): number | null {
  const overlap = (d: number) => {
    const moved = scope.track(A.translate([0, -d, 0]));
    const common = scope.track(moved.intersect(B));
    const volume = common.volume();
    scope.release(common);
    scope.release(moved);
    return volume;
  };
  const base = overlap(0);
  const contact = (d: number) => overlap(d) - base > CONTACT_VOLUME;
  let free = from;
  while (free < to) {
    const next = Math.min(to, free + step);
    if (contact(next)) {
      let lo = free, hi = next;
      for (let i = 0; i < MAX_BISECTIONS && hi - lo > BRACKET; i++) {
        const mid = (lo + hi) / 2;
        if (contact(mid)) hi = mid;
        else lo = mid;
      }
      return Math.max(0, lo - TOUCH_MARGIN);
    }
    free = next;
  }
  return null;
}

function unionAll(solids: Manifold[], scope: SolidScope, module: ManifoldToplevel): Manifold {
  if (solids.length === 1) return solids[0];
  return scope.track(module.Manifold.union(solids));
}

/**
 * How far the moving meshes can drop straight down before resting on something.
 * Pairs where both meshes convert to solids are tested on their real shapes; a mesh
 * that fails conversion is tested by its box against the boxes lying below it.
 */
export async function dropDistance(movingMeshes: readonly Object3D[], otherMeshes: readonly Object3D[]): Promise<number> {
  if (movingMeshes.length === 0) return 0;
  const f = lowestWorldY(movingMeshes);
  if (!Number.isFinite(f) || f <= DROP_FLOOR_TOLERANCE) return 0;
  // Moving straight down, only what overlaps the selection in plan and does not lie
  // wholly above it can ever be touched.
  const reach = new Box3();
  for (const m of movingMeshes) reach.expandByObject(m);
  const candidates = otherMeshes.filter((m) => {
    const b = new Box3().expandByObject(m);
    return !b.isEmpty() && b.min.y <= reach.max.y &&
      b.max.x >= reach.min.x - 1e-6 && b.min.x <= reach.max.x + 1e-6 && b.max.z >= reach.min.z - 1e-6 && b.min.z <= reach.max.z + 1e-6;
  });
  if (candidates.length === 0) return f;
  const module = await loadManifold();

  // A shared origin near the meshes keeps float32 positions precise far from the world origin.
  const all = new Box3();
  for (const m of [...movingMeshes, ...candidates]) all.expandByObject(m);
  const offset = all.isEmpty() ? new Vector3() : all.getCenter(new Vector3());

  return withSolids((scope) => {
    const convert = (mesh: Object3D, role: 'src' | 'dst'): Manifold | null => {
      const g = worldCopy(mesh, offset);
      try {
        if (!g) throw new Error('mesh has no geometry');
        return scope.track(geometryToManifold(g, module));
      } catch (err) {
        console.warn(`dropDistance: ${role} manifold convert failed, AABB-only for this mesh`, err);
        return null;
      } finally {
        g?.dispose();
      }
    };
    const moving = movingMeshes.map((m) => ({ mesh: m, solid: convert(m, 'src'), obb: meshObb(m) }));
    const others = candidates.map((m) => ({ mesh: m, solid: convert(m, 'dst'), obb: meshObb(m) }));

    let boxResult = f;
    for (const mv of moving) {
      const against = mv.solid ? others.filter((o) => !o.solid) : others;
      if (against.length > 0) boxResult = Math.min(boxResult, boxDropDistance(mv.obb, against.map((o) => o.obb), f));
    }

    let solidResult = f;
    const ms = moving.filter((m) => m.solid);
    const os = others.filter((o) => o.solid);
    if (ms.length > 0 && os.length > 0) {
      const A = unionAll(ms.map((m) => m.solid!), scope, module);
      const thinnestMoving = Math.min(...ms.map((m) => thicknessOf(m.mesh)));
      const aBox = A.boundingBox();
      // Nearest supports first: one whose top lies below the best stop found so far
      // cannot stop the fall any earlier.
      const ordered = os
        .map((o) => ({ ...o, box: o.solid!.boundingBox() }))
        .map((o) => ({ ...o, from: Math.max(0, aBox.min[1] - o.box.max[1]) }))
        .sort((a, b) => a.from - b.from);
      for (const o of ordered) {
        if (o.from >= solidResult) break;
        const to = Math.min(solidResult, aBox.max[1] - o.box.min[1]);
        const step = Math.min(MAX_SOLID_STEP, Math.max(MIN_SOLID_STEP, Math.min(thinnestMoving, thicknessOf(o.mesh)) / 2));
        const hit = firstContact(A, o.solid!, o.from, to, step, scope);
        if (hit !== null) solidResult = Math.min(solidResult, hit);
      }
    }
    return Math.max(0, Math.min(solidResult, boxResult, f));
  });
}

/** Drop distance of points (annotations without a solid), by rays against the boxes below. */
export function dropDistanceByRays(points: readonly Vector3[], otherMeshes: readonly Object3D[], floorDistance: number): number {
  if (points.length === 0 || otherMeshes.length === 0) return Math.max(0, floorDistance);
  const boxes = otherMeshes.map(meshObb);
  let best = floorDistance;
  for (const p of points) {
    for (const b of boxes) {
      const d = rayDownToObb(p, b);
      if (d !== null && d < best) best = d;
    }
  }
  return Math.max(0, best);
}
