// The protractor's mesh: legs, the arc, arrows, the value text, the sector and
// ticks shown while selected, and the fan that clicks hit.
import { BufferGeometry, Color, DoubleSide, Float32BufferAttribute, Group, Mesh, MeshBasicMaterial, Object3D, PlaneGeometry, Vector3 } from 'three';
import { finishObjectMesh } from '../geometry/finishObjectMesh';
import { createPatternLine } from '../geometry/patternLine';
import type { ObjectPlain } from '../model/types';
import { createTextLabel } from './annotationText';

export const PROTRACTOR_DRAWN_MIN_DEG = 0.1;
export const PROTRACTOR_DRAWN_MAX_DEG = 359.9;
const ARC_STEP_DEG = 2;
const LIFT = 0.0001;
const TEXT_LIFT = 0.0005;
const DECOR_COLOR = 0xaaaaaa;
/** Arrow units in metres before the per-frame scaling makes them 4 px. */
const INITIAL_ARROW_SCALE = 0.004;

export function drawnProtractorAngle(angle: number): number {
  if (!Number.isFinite(angle)) return 60;
  return Math.min(PROTRACTOR_DRAWN_MAX_DEG, Math.max(PROTRACTOR_DRAWN_MIN_DEG, angle));
}

const rad = (d: number) => (d * Math.PI) / 180;
const onCircle = (r: number, deg: number, y = LIFT) => new Vector3(r * Math.cos(rad(deg)), y, r * Math.sin(rad(deg)));

/** The arc's angles from 0 to a in 2° steps, the last one shorter. */
export function arcAngles(a: number): number[] {
  const out: number[] = [];
  for (let t = 0; t < a - 1e-9; t += ARC_STEP_DEG) out.push(t);
  out.push(a);
  return out;
}

/** Ticks every degree over 0..min(a, 180): [degree, inner radius factor]. */
export function protractorTicks(a: number): [number, number][] {
  const out: [number, number][] = [];
  const last = Math.min(a, 180);
  for (let d = 0; d <= last + 1e-9; d++) out.push([d, d % 5 === 0 ? 0.93 : 0.97]);
  return out;
}

function pairs(points: readonly Vector3[]): Vector3[] {
  const out: Vector3[] = [];
  for (let i = 0; i + 1 < points.length; i++) out.push(points[i], points[i + 1]);
  return out;
}

function tagParts(root: Object3D): void {
  root.traverse((o) => {
    o.userData.isProtractorPart = true;
  });
}

function sectorGeometry(r: number, a: number): BufferGeometry {
  const angles = arcAngles(a);
  const positions: number[] = [0, LIFT, 0];
  for (const t of angles) {
    const p = onCircle(r, t);
    positions.push(p.x, p.y, p.z);
  }
  const index: number[] = [];
  for (let i = 1; i < angles.length; i++) index.push(0, i, i + 1);
  const g = new BufferGeometry();
  g.setAttribute('position', new Float32BufferAttribute(positions, 3));
  g.setIndex(index);
  g.computeVertexNormals();
  return g;
}

function arrowGroup(tip: Vector3, towards: Vector3, inside: boolean, color: Color, width: number): Group {
  const t = inside ? 1 : -1;
  const g = new Group();
  const line = createPatternLine([new Vector3(0, 0, 0), new Vector3(4 * t, 0, 1), new Vector3(0, 0, 0), new Vector3(4 * t, 0, -1)], color, width, 0);
  g.add(line);
  g.position.copy(tip);
  g.rotation.y = Math.atan2(-towards.z, towards.x);
  g.scale.setScalar(INITIAL_ARROW_SCALE);
  g.userData.isArrowGroup = true;
  return g;
}

export function protractorValueText(angle: number): string {
  return `${Math.round(angle * 10) / 10}°`;
}

export function createProtractorMesh(plain: ObjectPlain): Object3D {
  if (plain.type !== 'protractor') throw new Error('createProtractorMesh called with non-protractor plain');
  const p = plain;
  const r = p.size.x / 2;
  const a = drawnProtractorAngle(p.angle);
  const color = new Color(p.color.r, p.color.g, p.color.b);
  const width = p.lineWidth;

  const rootMaterial = new MeshBasicMaterial({ visible: false });
  const root = new Mesh(new PlaneGeometry(Math.max(p.size.x, 0.02), Math.max(p.size.z, 0.02)).rotateX(-Math.PI / 2), rootMaterial);
  root.raycast = () => {};

  const legs = createPatternLine([new Vector3(0, LIFT, 0), onCircle(1.1 * r, 0), new Vector3(0, LIFT, 0), onCircle(1.1 * r, a)], color, width, p.auxLinePattern);
  const arc = createPatternLine(pairs(arcAngles(a).map((t) => onCircle(r, t))), color, width, p.linePattern);
  root.add(legs, arc);

  // selection decor: sector, outline and ticks
  const decor = new Group();
  decor.visible = false;
  decor.userData.isSelectionDecoration = true;
  const sector = new Mesh(
    sectorGeometry(r, a),
    new MeshBasicMaterial({ color: DECOR_COLOR, transparent: true, opacity: 0.3, side: DoubleSide, depthWrite: false, polygonOffset: true, polygonOffsetFactor: 1, polygonOffsetUnits: 1 }),
  );
  sector.raycast = () => {};
  const outlinePoints = [new Vector3(0, LIFT, 0), onCircle(r, 0), ...pairs(arcAngles(a).map((t) => onCircle(r, t))), new Vector3(0, LIFT, 0), onCircle(r, a)];
  const outline = createPatternLine(outlinePoints, color, 1, 0);
  const tickPoints: Vector3[] = [];
  for (const [d, inner] of protractorTicks(a)) tickPoints.push(onCircle(inner * r, d), onCircle(r, d));
  const ticks = createPatternLine(tickPoints, color, 1, 0);
  for (const line of [outline, ticks]) line.userData.baseColor = color.getHex();
  decor.add(sector, outline, ticks);
  root.add(decor);

  const arrowGroups: Group[] = [];
  if (p.arrowType !== 'none') {
    const inside = p.arrowType === 'inside';
    arrowGroups.push(arrowGroup(onCircle(r, 0), new Vector3(0, 0, 1), inside, color, width));
    arrowGroups.push(arrowGroup(onCircle(r, a), new Vector3(Math.sin(rad(a)), 0, -Math.cos(rad(a))), inside, color, width));
    root.add(...arrowGroups);
  }

  // the text group on the bisector, beyond the arc
  const textGroup = new Group();
  const textRadius = r + Math.max(0.1 * r, 0.01);
  textGroup.position.copy(onCircle(textRadius, a / 2, LIFT + TEXT_LIFT));
  textGroup.rotation.y = -rad(a / 2);
  textGroup.userData.isTextGroup = true;
  textGroup.userData.isProtractorTextGroup = true;
  textGroup.userData.baseQuaternion = textGroup.quaternion.clone();
  const text = createTextLabel(protractorValueText(p.angle), { fontSize: p.fontSize * 0.001, color, anchorX: 'center', anchorY: 'middle' });
  text.rotation.x = -Math.PI / 2;
  text.visible = p.textVisible;
  text.userData.hiddenByRecord = !p.textVisible;
  text.renderOrder = 1;
  text.userData.isProtractorText = true;
  text.userData.baseQuaternion = text.quaternion.clone();
  textGroup.add(text);
  root.add(textGroup);

  // what clicks hit: a fan over the arc
  const pick = new Mesh(sectorGeometry(Math.max(r, 0.01), a), new MeshBasicMaterial({ visible: false, side: DoubleSide }));
  pick.userData.isProtractorClickPick = true;
  root.add(pick);

  tagParts(root);
  root.userData.isProtractor = true;
  root.userData.protractorTextGroup = textGroup;
  root.userData.protractorArrowGroups = arrowGroups;
  root.userData.protractorSelectionDecor = decor;
  return finishObjectMesh(root, p);
}
