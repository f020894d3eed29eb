// The mesh of a dimension in its own frame: length L along z, extension width W along +x.
import {
  DoubleSide,
  Group,
  Mesh,
  MeshBasicMaterial,
  PlaneGeometry,
  Quaternion,
  Vector2,
  Vector3,
  type Object3D,
  type WebGLRenderer,
} from 'three';
import type { LineSegments2 } from 'three/examples/jsm/lines/LineSegments2.js';
import { finishObjectMesh } from '../geometry/finishObjectMesh';
import { createPatternLine } from '../geometry/patternLine';
import type { ColorRGB, ObjectPlain, PlainOf, ValuePosition } from '../model/types';
import { createDimensionText } from './annotationText';

/** Height of the lines above the dimension's plane. */
export const DIMENSION_LINE_LIFT = 0.0001;
/** Height of the value text above the lines. */
export const DIMENSION_TEXT_LIFT = 0.0005;
/** Metres per arrow unit until the per-frame scaling sets it from the view. */
export const DEFAULT_ARROW_UNIT = 0.0025;
const ORIGIN_MARKER_SEGMENTS = 24;
const ORIGIN_MARKER_RADIUS_UNITS = 1.5;
const MIN_PICK_SIZE = 0.02;

const isTop = (vp: ValuePosition): boolean => vp === 'top' || vp === 'topCenter';
const isCentred = (vp: ValuePosition): boolean => vp === 'topCenter' || vp === 'bottomCenter';

/** x of the dimension line. */
export function dimensionLineOffset(width: number, valuePosition: ValuePosition): number {
  return valuePosition === 'top' ? width / 2 - 0.005 : width / 2 - 0.0025;
}

/** The gap left around the middle of the line for a centred value (metres; 0 for the others). */
export function dimensionLineGap(length: number, valuePosition: ValuePosition): number {
  return isCentred(valuePosition) ? Math.min(0.15 * length, 0.03) : 0;
}

/** Where the value text group sits (without its lift). */
export function dimensionTextOffset(
  plain: Pick<PlainOf<'dimension'>, 'size' | 'valuePosition' | 'fontSize' | 'ordinateGroupId' | 'ordinateTextLevel'>,
): { x: number; z: number } {
  const o = dimensionLineOffset(plain.size.x, plain.valuePosition);
  let x = isTop(plain.valuePosition) ? o + 0.004 : o - 0.004;
  if (!plain.ordinateGroupId) return { x, z: 0 };
  x += (plain.ordinateTextLevel ?? 0) * plain.fontSize * 0.001 * 0.35;
  return { x, z: plain.size.z / 2 };
}

/** The strokes of one arrow in arrow units: tip at the origin, the line along -z·s·d. */
export function arrowStrokes(endSign: 1 | -1, variant: 'inside' | 'outside'): Vector3[] {
  const d = variant === 'inside' ? 1 : -1;
  const tip = new Vector3(0, 0, 0);
  const points = [tip, new Vector3(1, 0, -4 * endSign * d), tip.clone(), new Vector3(-1, 0, -4 * endSign * d)];
  if (variant === 'outside') points.push(tip.clone(), new Vector3(0, 0, 6 * endSign));
  return points;
}

const colorHex = (c: ColorRGB): number =>
  (Math.round(Math.min(1, Math.max(0, c.r)) * 255) << 16) | (Math.round(Math.min(1, Math.max(0, c.g)) * 255) << 8) | Math.round(Math.min(1, Math.max(0, c.b)) * 255);

const drawingSize = new Vector2();

/** A wide line measured in pixels of the canvas it is drawn on. */
function patternLine(points: Vector3[], color: number, width: number, pattern: number): LineSegments2 {
  const line = createPatternLine(points, color, width, pattern);
  line.onBeforeRender = (renderer: WebGLRenderer) => {
    renderer.getSize(drawingSize);
    line.material.resolution.set(Math.max(1, drawingSize.x), Math.max(1, drawingSize.y));
  };
  line.raycast = () => {};
  return line;
}

function tagParts(root: Object3D): void {
  root.traverse((o) => {
    o.userData.isDimensionPart = true;
  });
}

/** Tags on the root that find their part among the current children (rebuilds swap children). */
function defineChildTag(root: Object3D, tag: string, flag: string, many: boolean): void {
  Object.defineProperty(root.userData, tag, {
    configurable: true,
    enumerable: false,
    get: () => (many ? root.children.filter((c) => c.userData[flag] === true) : (root.children.find((c) => c.userData[flag] === true) ?? null)),
  });
}

function arrowGroup(endSign: 1 | -1, variant: 'inside' | 'outside', color: number, width: number): Group {
  const group = new Group();
  group.add(patternLine(arrowStrokes(endSign, variant), color, width, 0));
  group.userData.arrowVariant = variant;
  group.userData.arrowEndSign = endSign;
  return group;
}

function invisibleQuad(width: number, length: number): Mesh {
  const geometry = new PlaneGeometry(width, length).rotateX(-Math.PI / 2);
  return new Mesh(geometry, new MeshBasicMaterial({ visible: false, side: DoubleSide }));
}

function flatTextTurn(valuePosition: ValuePosition): Quaternion {
  const flat = new Quaternion().setFromAxisAngle(new Vector3(1, 0, 0), -Math.PI / 2);
  const turn = new Quaternion().setFromAxisAngle(new Vector3(0, 1, 0), isTop(valuePosition) ? -Math.PI / 2 : Math.PI / 2);
  return turn.multiply(flat);
}

function valueText(plain: PlainOf<'dimension'>, length: number, color: number): Object3D {
  const text = createDimensionText(length, plain.symbol ?? '', { fontSize: plain.fontSize * 0.001, decimals: 1, trimTrailingZeros: true, color });
  text.quaternion.copy(flatTextTurn(plain.valuePosition));
  text.userData.isDimensionText = true;
  text.userData.baseQuaternion = text.quaternion.clone();
  text.visible = plain.textVisible;
  text.raycast = () => {};
  return text;
}

export function createDimensionMesh(source: ObjectPlain): Object3D {
  if (source.type !== 'dimension') throw new Error('createDimensionMesh: obj.type must be "dimension"');
  const plain = source;
  const L = plain.size.z;
  const W = plain.size.x;
  const color = colorHex(plain.color);
  const width = plain.lineWidth;
  const vp = plain.valuePosition;
  const y = DIMENSION_LINE_LIFT;
  const o = dimensionLineOffset(W, vp);
  const ordinate = Boolean(plain.ordinateGroupId);

  const root = invisibleQuad(Math.max(W, MIN_PICK_SIZE), Math.max(L, MIN_PICK_SIZE));
  root.raycast = () => {};
  const pick = invisibleQuad(Math.max(W / 2, MIN_PICK_SIZE), Math.max(L, MIN_PICK_SIZE));
  pick.position.x = W / 4;
  pick.userData.isDimensionClickPick = true;
  root.add(pick);

  const extension = patternLine(
    [new Vector3(0, y, L / 2), new Vector3(W / 2, y, L / 2), new Vector3(0, y, -L / 2), new Vector3(W / 2, y, -L / 2)],
    color,
    width,
    plain.auxLinePattern,
  );
  extension.userData.isDimensionExtensionLines = true;
  root.add(extension);

  const gap = dimensionLineGap(L, vp);
  const linePoints =
    gap > 0
      ? [new Vector3(o, y, L / 2), new Vector3(o, y, gap / 2), new Vector3(o, y, -gap / 2), new Vector3(o, y, -L / 2)]
      : [new Vector3(o, y, L / 2), new Vector3(o, y, -L / 2)];
  const line = patternLine(linePoints, color, width, plain.linePattern);
  line.userData.isDimensionLine = true;
  root.add(line);

  if (plain.arrowType !== 'none') {
    const ends: (1 | -1)[] = ordinate ? [1] : [1, -1];
    for (const s of ends) {
      const group = new Group();
      group.position.set(o, y, (s * L) / 2);
      group.scale.setScalar(DEFAULT_ARROW_UNIT);
      group.userData.isDimensionArrowGroup = true;
      if (plain.arrowType === 'inside') {
        group.add(arrowGroup(s, 'inside', color, width));
        const outside = arrowGroup(s, 'outside', color, width);
        outside.visible = false;
        group.add(outside);
      } else {
        group.add(arrowGroup(s, 'outside', color, width));
      }
      root.add(group);
    }
  }

  const at = dimensionTextOffset(plain);
  const textGroup = new Group();
  textGroup.position.set(at.x, y + DIMENSION_TEXT_LIFT, at.z);
  textGroup.userData.isTextGroup = true;
  textGroup.userData.isDimensionTextGroup = true;
  textGroup.userData.baseQuaternion = textGroup.quaternion.clone();
  textGroup.add(valueText(plain, L, color));
  root.add(textGroup);

  const selection = new Mesh(
    new PlaneGeometry(W / 2, L).rotateX(-Math.PI / 2),
    new MeshBasicMaterial({ color: 0xff3333, opacity: 0.45, transparent: true, side: DoubleSide, depthTest: false, depthWrite: false }),
  );
  selection.position.x = W / 4;
  selection.renderOrder = 1;
  selection.visible = false;
  selection.raycast = () => {};
  selection.userData.isSelectionPlane = true;
  selection.userData.isDimensionSelectionPlane = true;
  root.add(selection);

  if (ordinate && plain.ordinateIsOrigin) {
    const marker = new Group();
    marker.position.set(o, y, -L / 2);
    marker.scale.setScalar(DEFAULT_ARROW_UNIT);
    const ring: Vector3[] = [];
    for (let i = 0; i < ORIGIN_MARKER_SEGMENTS; i++) {
      const a0 = (i / ORIGIN_MARKER_SEGMENTS) * Math.PI * 2;
      const a1 = ((i + 1) / ORIGIN_MARKER_SEGMENTS) * Math.PI * 2;
      const r = ORIGIN_MARKER_RADIUS_UNITS;
      ring.push(new Vector3(Math.cos(a0) * r, 0, Math.sin(a0) * r), new Vector3(Math.cos(a1) * r, 0, Math.sin(a1) * r));
    }
    marker.add(patternLine(ring, color, width, 0));
    marker.userData.isOrdinateOriginMarker = true;
    root.add(marker);
    const zeroGroup = new Group();
    zeroGroup.position.set(at.x, y + DIMENSION_TEXT_LIFT, -L / 2);
    zeroGroup.userData.baseQuaternion = zeroGroup.quaternion.clone();
    const zero = valueText(plain, 0, color);
    zero.userData.isOrdinateZeroLabel = true;
    zeroGroup.userData.isOrdinateZeroLabel = true;
    zeroGroup.add(zero);
    root.add(zeroGroup);
  }

  root.userData.isDimension = true;
  defineChildTag(root, 'dimensionTextGroup', 'isDimensionTextGroup', false);
  defineChildTag(root, 'dimensionArrowGroups', 'isDimensionArrowGroup', true);
  defineChildTag(root, 'dimensionSelectionPlane', 'isDimensionSelectionPlane', false);
  defineChildTag(root, 'dimensionOriginMarkerGroups', 'isOrdinateOriginMarker', true);
  tagParts(root);
  return finishObjectMesh(root, plain);
}

/** The value text of a dimension mesh, or null. */
export function findDimensionTextChild(mesh: Object3D): Object3D | null {
  let found: Object3D | null = null;
  mesh.traverse((o) => {
    if (!found && o.userData.isDimensionText === true && o.userData.isOrdinateZeroLabel !== true) found = o;
  });
  return found;
}
