import {
  BoxGeometry, BufferGeometry, DoubleSide, EdgesGeometry, Float32BufferAttribute, Group, Line, LineBasicMaterial,
  LineDashedMaterial, LineSegments, Mesh, MeshBasicMaterial, MeshStandardMaterial, Object3D, RingGeometry, Vector3,
} from 'three';
import { createDimensionPlain } from '../model/records';
import type { ObjectPlain, ScrewPlain, Vec3 } from '../model/types';
import { finishObjectMesh } from './finishObjectMesh';
import { latheFromProfile, type LatheProfilePoint } from './lathe';
import { screwStandardAt, type ScrewStandard } from './screwStandards';

export const SCREW_LIFT_M = 0.0001;
export const SCREW_AXIS_OVERSHOOT_M = 0.015;
const HOLE_RING_SEGMENTS = 32;
const BODY_SEGMENTS = 16;
const THREAD_PITCH = 0.002;
const THREAD_POINTS_PER_TURN = 16;
const DASH = 0.002;
const GAP = 0.0012;

export interface PointOnFace {
  x: number;
  z: number;
}

export interface ScrewBuildContext {
  faceWidth: number;
  faceDepth: number;
  standard: ScrewStandard;
  screwLength: number;
  orientation: string;
  screwType: string;
  showDimension: boolean;
  skipDimensions: boolean;
  screwPosition: number;
  bodyGeometry: BufferGeometry;
  threadGeometry: BufferGeometry | null;
  slotGeometry: BufferGeometry | null;
  holeGeometry: BufferGeometry;
  bodyMaterial: MeshStandardMaterial;
  lineMaterial: LineBasicMaterial;
  dashedMaterial: LineDashedMaterial;
  holeMaterial: MeshBasicMaterial;
}

function layoutAt(layout: string, w: number, d: number): PointOnFace[] {
  const e = Math.max(w / 6, 0.01), f = Math.max(d / 6, 0.01);
  const i = w / 2 - e, j = d / 2 - f;
  switch (layout) {
    case 'layout2': return [{ x: -w / 4, z: 0 }, { x: w / 4, z: 0 }];
    case 'layout2B': return [{ x: i, z: j }, { x: -i, z: -j }];
    case 'layout3A': return [{ x: -w / 3, z: 0 }, { x: 0, z: 0 }, { x: w / 3, z: 0 }];
    case 'layout3B': return [{ x: -w / 3, z: d / 6 }, { x: 0, z: -d / 6 }, { x: w / 3, z: d / 6 }];
    case 'layout4': return [{ x: -i, z: -j }, { x: i, z: -j }, { x: -i, z: j }, { x: i, z: j }];
    case 'layout5': return [{ x: -i, z: -j }, { x: i, z: -j }, { x: 0, z: 0 }, { x: -i, z: j }, { x: i, z: j }];
    default: return [{ x: 0, z: 0 }];
  }
}

export function screwLayoutPositions(layout: string, faceWidth: number, faceDepth: number, orientation: string): PointOnFace[] {
  if (orientation === 'vertical') return layoutAt(layout, faceDepth, faceWidth).map((p) => ({ x: p.z, z: p.x }));
  return layoutAt(layout, faceWidth, faceDepth);
}

/** The body outline (radius, height) from the head top down to the tip. */
export function screwBodyProfile(standard: ScrewStandard, length: number): { r: number; y: number }[] {
  const H = standard.headDiameterMm / 2000, k = standard.headHeightMm / 1000, p = standard.headTaperMm / 1000;
  const s = standard.shaftDiameterMm / 2000, L = length;
  const q = Math.min(-L + 2 * s, -2 * s);
  const lift = SCREW_LIFT_M;
  return [
    { r: 0, y: -L }, { r: s, y: q }, { r: s, y: -k - p }, { r: H, y: -k }, { r: H, y: 0 }, { r: 0, y: 0 },
  ].map((pt) => ({ r: pt.r, y: pt.y + lift }));
}

function buildBodyGeometry(standard: ScrewStandard, length: number): BufferGeometry {
  const prof: LatheProfilePoint[] = screwBodyProfile(standard, length).reverse().map((p) => ({ r: p.r, z: p.y, face: 'side' }));
  const g = latheFromProfile(prof, BODY_SEGMENTS, 60);
  g.clearGroups();
  g.rotateX(-Math.PI / 2);
  return g;
}

export function threadPointCount(standard: ScrewStandard, length: number): number {
  const s = standard.shaftDiameterMm / 2000;
  return THREAD_POINTS_PER_TURN * Math.max(0, Math.floor((2 * length / 3 - 2 * s) / THREAD_PITCH));
}

function buildThreadGeometry(standard: ScrewStandard, length: number): BufferGeometry | null {
  const n = threadPointCount(standard, length);
  if (n === 0) return null;
  const r = standard.shaftDiameterMm / 2000 + 0.00005;
  const y0 = -length / 3 + SCREW_LIFT_M;
  const pts: number[] = [];
  for (let i = 0; i < n; i++) {
    const a = (2 * Math.PI * i) / THREAD_POINTS_PER_TURN;
    pts.push(Math.cos(a) * r, y0 - (THREAD_PITCH / THREAD_POINTS_PER_TURN) * i, Math.sin(a) * r);
  }
  const g = new BufferGeometry();
  g.setAttribute('position', new Float32BufferAttribute(pts, 3));
  return g;
}

function buildSlotGeometry(standard: ScrewStandard): BufferGeometry {
  const c = standard.headDiameterMm / 2000 / 1.75;
  const y = 0.0002 + SCREW_LIFT_M;
  const g = new BufferGeometry();
  g.setAttribute('position', new Float32BufferAttribute([c, y, c, -c, y, -c, c, y, -c, -c, y, c], 3));
  return g;
}

function screwAt(ctx: ScrewBuildContext, x: number, z: number): Group {
  const group = new Group();
  group.position.set(x, ctx.screwPosition, z);
  group.rotation.y = (ctx.screwPosition * 45000 * Math.PI) / 180;
  group.add(new Mesh(ctx.bodyGeometry, ctx.bodyMaterial));
  if (ctx.threadGeometry) group.add(new Line(ctx.threadGeometry, ctx.lineMaterial));
  if (ctx.slotGeometry) group.add(new LineSegments(ctx.slotGeometry, ctx.lineMaterial));
  return group;
}

function dashedLine(ctx: ScrewBuildContext, a: Vector3, b: Vector3): Line {
  const line = new Line(new BufferGeometry().setFromPoints([a, b]), ctx.dashedMaterial);
  line.computeLineDistances();
  line.userData.isScrewGuide = true;
  return line;
}

function distinctSorted(values: number[]): number[] {
  const sorted = [...values].sort((a, b) => a - b);
  const out: number[] = [];
  for (const v of sorted) if (out.length === 0 || Math.abs(v - out[out.length - 1]) > 1e-6) out.push(v);
  return out;
}

export interface ScrewDimensionPlan {
  from: Vec3;
  to: Vec3;
  offset: number;
}

/** End points and offsets of the dimensions measuring the fasteners from the face edges. */
export function screwDimensionPlans(layout: string, orientation: string, positions: PointOnFace[], w: number, d: number): ScrewDimensionPlan[] {
  const hx = w / 2, hz = d / 2;
  const o = (i: number) => 0.02 * (i + 1);
  const P = (x: number, z: number): Vec3 => ({ x, y: 0, z });
  const plans: ScrewDimensionPlan[] = [];
  const dim = (a: Vec3, b: Vec3, off: number) => plans.push({ from: a, to: b, offset: off });
  const xsDesc = (list: number[]) => [...list].sort((a, b) => b - a);
  switch (layout) {
    case 'layout1':
      dim(P(0, -hz), P(hx, -hz), o(0));
      dim(P(hx, -hz), P(hx, 0), o(0));
      break;
    case 'layout2':
    case 'layout3A':
      if (orientation === 'vertical') {
        xsDesc(positions.map((p) => p.z)).forEach((z, i) => dim(P(hx, z), P(hx, hz), o(i)));
        dim(P(0, -hz), P(hx, -hz), o(0));
      } else {
        xsDesc(positions.map((p) => p.x)).forEach((x, i) => dim(P(x, -hz), P(hx, -hz), o(i)));
        dim(P(hx, -hz), P(hx, 0), o(0));
      }
      break;
    case 'layout2B': {
      const [a, b] = positions;
      const [Pp, Q] = a.x >= b.x ? [a, b] : [b, a];
      dim(P(Pp.x, -hz), P(hx, -hz), o(0));
      dim(P(Q.x, -hz), P(hx, -hz), o(1));
      dim(P(hx, Pp.z), P(hx, hz), o(0));
      dim(P(hx, Q.z), P(hx, hz), o(1));
      break;
    }
    case 'layout3B':
      xsDesc(positions.map((p) => p.x)).forEach((x, i) => dim(P(x, -hz), P(hx, -hz), o(i)));
      xsDesc(distinctSorted(positions.map((p) => p.z))).forEach((z, i) => dim(P(hx, z), P(hx, hz), o(i)));
      break;
    case 'layout4':
    case 'layout5':
      xsDesc(distinctSorted(positions.map((p) => p.x))).forEach((x, i) => dim(P(x, -hz), P(hx, -hz), o(i)));
      xsDesc(distinctSorted(positions.map((p) => p.z))).forEach((z, i) => dim(P(hx, z), P(hx, hz), o(i)));
      break;
  }
  return plans;
}

function dimensionMesh(plan: ScrewDimensionPlan, build: ((plain: ObjectPlain) => Object3D) | undefined): Object3D | null {
  if (!build) return null;
  const plain = createDimensionPlain(plan.from, plan.to);
  plain.size = { ...plain.size, x: 2 * plan.offset };
  return build(plain as ObjectPlain);
}

export interface ScrewMeshOptions {
  skipDimensions?: boolean;
  /** Builds the dimension lines' meshes; without it the screw shows none. */
  dimensionMesh?: (plain: ObjectPlain) => Object3D;
}

export function createScrewMesh(plain: ObjectPlain, options: ScrewMeshOptions = {}): Mesh {
  if (plain.type !== 'screw') throw new Error('createScrewMesh: obj.type must be "screw"');
  const p = plain as ScrewPlain;
  const standard = screwStandardAt(p.diameterIndex);
  const L = Number.isFinite(p.screwLength) ? Math.max(0, p.screwLength) : 0.025;
  const isScrew = p.screwType !== 'nail';
  const ctx: ScrewBuildContext = {
    faceWidth: p.size.x,
    faceDepth: p.size.z,
    standard,
    screwLength: L,
    orientation: p.orientation,
    screwType: p.screwType,
    showDimension: p.showDimension === true,
    skipDimensions: options.skipDimensions === true,
    screwPosition: Number.isFinite(p.screwPosition) ? (p.screwPosition as number) : 0,
    bodyGeometry: buildBodyGeometry(standard, L),
    threadGeometry: isScrew ? buildThreadGeometry(standard, L) : null,
    slotGeometry: isScrew ? buildSlotGeometry(standard) : null,
    holeGeometry: new RingGeometry(standard.headDiameterMm / 2000, standard.headDiameterMm / 2000 + 0.001, HOLE_RING_SEGMENTS).rotateX(-Math.PI / 2),
    bodyMaterial: new MeshStandardMaterial({ color: p.screwColor || '#c0c0c0', metalness: 0.5, roughness: 0.4 }),
    lineMaterial: new LineBasicMaterial({ color: p.lineColor || '#333333' }),
    dashedMaterial: new LineDashedMaterial({ color: 0x000000, dashSize: DASH, gapSize: GAP }),
    holeMaterial: new MeshBasicMaterial({ color: 0x000000, transparent: true, opacity: 0.5, side: DoubleSide }),
  };
  const positions = screwLayoutPositions(p.layout, ctx.faceWidth, ctx.faceDepth, ctx.orientation);
  const layoutGroup = new Group();
  layoutGroup.userData.isScrewLayout = true;
  for (const pos of positions) {
    layoutGroup.add(screwAt(ctx, pos.x, pos.z));
    const ring = new Mesh(ctx.holeGeometry, ctx.holeMaterial);
    ring.position.set(pos.x, SCREW_LIFT_M, pos.z);
    ring.userData.isScrewHole = true;
    layoutGroup.add(ring);
  }
  if (ctx.showDimension) {
    const hx = ctx.faceWidth / 2, hz = ctx.faceDepth / 2, y = SCREW_LIFT_M;
    for (const z of distinctSorted(positions.map((q) => q.z))) layoutGroup.add(dashedLine(ctx, new Vector3(-hx, y, z), new Vector3(hx, y, z)));
    for (const x of distinctSorted(positions.map((q) => q.x))) layoutGroup.add(dashedLine(ctx, new Vector3(x, y, -hz), new Vector3(x, y, hz)));
    const reach = L + SCREW_AXIS_OVERSHOOT_M;
    for (const q of positions) layoutGroup.add(dashedLine(ctx, new Vector3(q.x, -reach + y, q.z), new Vector3(q.x, reach + y, q.z)));
    if (!ctx.skipDimensions) {
      for (const plan of screwDimensionPlans(p.layout, p.orientation, positions, ctx.faceWidth, ctx.faceDepth)) {
        const m = dimensionMesh(plan, options.dimensionMesh);
        if (m) {
          m.userData.isScrewDimension = true;
          layoutGroup.add(m);
        }
      }
    }
  }
  const boxGeometry = new BoxGeometry(Math.max(p.size.x, 0.001), Math.max(p.size.y, 0.0005), Math.max(p.size.z, 0.001));
  const root = new Mesh(boxGeometry, new MeshBasicMaterial({ visible: false }));
  root.add(layoutGroup);
  const frame = new LineSegments(
    new EdgesGeometry(boxGeometry),
    new LineBasicMaterial({ color: 0x000000, transparent: true, opacity: 0.7, depthTest: false, depthWrite: false }),
  );
  frame.renderOrder = 999;
  frame.frustumCulled = false;
  frame.visible = false;
  frame.userData.isScrewBoxFrame = true;
  root.add(frame);
  return finishObjectMesh(root, plain);
}
