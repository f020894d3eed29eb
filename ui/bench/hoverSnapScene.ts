// The scene of the hover-and-snap benchmark: 2,000 real part meshes in a
// block, the camera close enough that dozens of parts lie under the pointer's
// pick radius, one part dragged through the block. One pointer move is what
// the engine does on a move during a drag or hover with the measuring tools:
// `pickHoverTarget` (points, edges, then faces) and `computeMoveSnap`.
import { PerspectiveCamera, Vector3, type BufferGeometry, type Mesh, type Object3D } from 'three';
import type { MeshBVH } from 'three-mesh-bvh';
import {
  createBoardPlain,
  createCylinderPlain,
  createLumberPlain,
  createRoundBoardPlain,
  createSteelProfilePlain,
  createTubePlain,
} from '../model/records';
import { modelFromPlain, type AnyModel } from '../model/models';
import type { ObjectPlain, Vec3 } from '../model/types';
import { buildBoundsTrees, installAcceleratedRaycast } from '../viewport/raycastSetup';
import { pickHoverTarget, type HoverTarget, type PickLookup } from '../tools/pickHover';
import { computeMoveSnap } from '../tools/snapMove';
import type { SnapModelOf } from '../tools/snapPoints';

export const PART_COUNT = 2_000;
export const WIDTH = 800;
export const HEIGHT = 600;
const GRID = { pitchM: 0.1, subDiv: 10 };

export interface HoverSnapScene {
  meshes: Object3D[];
  moving: Object3D;
  camera: PerspectiveCamera;
  lookup: PickLookup;
  modelOf: SnapModelOf;
  /** Parts whose box lies within 10 px of the first pointer position (how crowded the pick is). */
  triangles: number;
  setTrees(on: boolean): void;
}

const MAKERS = [
  (position: Vec3) => createBoardPlain({ position, size: { x: 0.09, y: 0.012, z: 0.3 } }),
  (position: Vec3) => createLumberPlain({ position, size: { x: 0.045, y: 0.045, z: 0.3 } }),
  (position: Vec3) => createCylinderPlain({ position, size: { x: 0.05, y: 0.05, z: 0.2 } }),
  (position: Vec3) => createRoundBoardPlain({ position, size: { x: 0.03, y: 0.03, z: 0.25 } }),
  (position: Vec3) => createTubePlain({ position, size: { x: 0.0486, y: 0.0486, z: 0.25 } }),
  (position: Vec3) => createSteelProfilePlain({ position, size: { x: 0.03, y: 0.03, z: 0.25 } }),
];

/** A block of mixed parts: 20 x 20 columns 0.1 m apart, 5 layers 0.3 m apart. */
function plains(): ObjectPlain[] {
  const out: ObjectPlain[] = [];
  for (let i = 0; i < PART_COUNT; i++) {
    const column = i % 400;
    const position = { x: (column % 20) * 0.1 - 1, y: 0.1 + Math.floor(i / 400) * 0.3, z: Math.floor(column / 20) * 0.1 - 1 };
    out.push(MAKERS[i % MAKERS.length](position) as ObjectPlain);
  }
  return out;
}

export function buildHoverSnapScene(): HoverSnapScene {
  installAcceleratedRaycast();
  const models = new Map<string, AnyModel>();
  const meshes: Object3D[] = [];
  for (const plain of plains()) {
    const model = modelFromPlain(plain)!;
    const mesh = model.createMesh();
    mesh.updateMatrixWorld(true);
    model.attachMesh(mesh);
    models.set(plain.id, model);
    meshes.push(mesh);
  }
  const trees = new Map<BufferGeometry, MeshBVH>();
  let triangles = 0;
  for (const mesh of meshes) {
    buildBoundsTrees(mesh);
    mesh.traverse((o) => {
      const g = (o as Mesh).geometry as (BufferGeometry & { boundsTree?: MeshBVH }) | undefined;
      if (!g?.boundsTree || trees.has(g)) return;
      trees.set(g, g.boundsTree);
      triangles += (g.index ? g.index.count : g.getAttribute('position').count) / 3;
    });
  }
  const camera = new PerspectiveCamera(40, WIDTH / HEIGHT, 0.01, 100);
  camera.position.set(0.4, 1.9, 1.7);
  camera.lookAt(-0.1, 0.7, -0.1);
  camera.updateMatrixWorld();
  const moving = meshes[PART_COUNT - 1];
  return {
    meshes,
    moving,
    camera,
    triangles,
    lookup: { modelOf: (id) => models.get(id) ?? null, isLocked: () => false },
    modelOf: (id) => models.get(id) ?? null,
    setTrees(on) {
      for (const [g, tree] of trees) (g as BufferGeometry & { boundsTree?: MeshBVH }).boundsTree = on ? tree : undefined;
    },
  };
}

/** The pointer of move `i`: a slow circle over the middle of the block. */
export function pointerAt(i: number): { x: number; y: number } {
  const a = (i / 64) * Math.PI * 2;
  return { x: 0.25 * Math.cos(a), y: 0.2 * Math.sin(a) };
}

const start = new Vector3();

/** Where the dragged part is on move `i`: through the top layers, near others. */
function dragTo(scene: HoverSnapScene, i: number): void {
  if (i === 0) start.copy(scene.moving.position);
  const a = (i / 64) * Math.PI * 2;
  scene.moving.position.set(-0.45 + 0.3 * Math.cos(a) + 0.0031, 1.05, -0.45 + 0.3 * Math.sin(a) + 0.0027);
  scene.moving.updateMatrixWorld();
}

export interface MoveOutcome {
  target: HoverTarget | null;
  snapped: boolean;
}

export function hoverPick(scene: HoverSnapScene, i: number): HoverTarget | null {
  return pickHoverTarget(pointerAt(i), scene.camera, WIDTH, HEIGHT, scene.meshes, { includeEdges: true, ignoreObjectId: scene.moving.userData.objectId as string }, scene.lookup);
}

export function moveSnap(scene: HoverSnapScene, i: number): boolean {
  dragTo(scene, i);
  const distance = scene.camera.position.distanceTo(scene.moving.position);
  return computeMoveSnap([scene.moving], scene.meshes, distance, GRID, scene.modelOf) !== null;
}

/** One pointer move: the hover pick and the move snap. */
export function pointerMove(scene: HoverSnapScene, i: number): MoveOutcome {
  return { target: hoverPick(scene, i), snapped: moveSnap(scene, i) };
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

export interface PairedTiming {
  withTreesMs: number;
  withoutTreesMs: number;
  /** Median of (without / with) over moves run back to back. */
  ratio: number;
  /** With trees: the two halves of a move. */
  pickMs: number;
  snapMs: number;
  /** How the picks came out (with trees; the same without). */
  kinds: Record<string, number>;
  snaps: number;
}

/**
 * Moves with and without bounds trees in turn (ABBA), timed in batches of
 * `batch` moves (a browser's clock has 0.1 ms steps) and given per move.
 */
export function timePaired(scene: HoverSnapScene, samples: number, batch: number, warmup: number, now: () => number): PairedTiming {
  for (let i = 0; i < warmup; i++) {
    scene.setTrees(i % 2 === 0);
    pointerMove(scene, i);
  }
  const withT: number[] = [];
  const withoutT: number[] = [];
  const ratios: number[] = [];
  const pick: number[] = [];
  const snap: number[] = [];
  const kinds: Record<string, number> = {};
  let snaps = 0;
  for (let n = 0; n < samples; n++) {
    const first = n * batch;
    const times = [0, 0];
    for (let k = 0; k < 2; k++) {
      const trees = n % 2 === 0 ? k === 0 : k === 1;
      scene.setTrees(trees);
      const t0 = now();
      for (let i = first; i < first + batch; i++) {
        const outcome = pointerMove(scene, i);
        if (trees) {
          const kind = outcome.target?.kind ?? 'none';
          kinds[kind] = (kinds[kind] ?? 0) + 1;
          if (outcome.snapped) snaps++;
        }
      }
      times[trees ? 0 : 1] = (now() - t0) / batch;
    }
    withT.push(times[0]);
    withoutT.push(times[1]);
    ratios.push(times[1] / Math.max(times[0], 1e-6));
    scene.setTrees(true);
    let t0 = now();
    for (let i = first; i < first + batch; i++) hoverPick(scene, i);
    pick.push((now() - t0) / batch);
    t0 = now();
    for (let i = first; i < first + batch; i++) moveSnap(scene, i);
    snap.push((now() - t0) / batch);
  }
  scene.setTrees(true);
  return { withTreesMs: median(withT), withoutTreesMs: median(withoutT), ratio: median(ratios), pickMs: median(pick), snapMs: median(snap), kinds, snaps };
}
