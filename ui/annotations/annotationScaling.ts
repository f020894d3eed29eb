// Per-frame work that keeps annotations at their screen size: the texts,
// arrows, markers and handles of dimensions, protractors and comments are
// scaled to the pixel size, texts turn to the camera where billboarding is on,
// and flat annotations seen edge-on are hidden unless selected.
import { Matrix4, Quaternion, Vector3, type BufferAttribute, type Camera, type Object3D } from 'three';
import { isObjectFaceEdgeOn, pixelSizeAt } from './pixelSize';

/** Options of off-screen renders (pictures for files and prints). */
export interface AnnotationScaleOptions {
  skipEdgeOnVisibility?: boolean;
  skipArrowVariant?: boolean;
  skipBillboard?: boolean;
  hideHandles?: boolean;
  hideSelectionRect?: boolean;
}

/** What the scaling reads of an annotation's object. */
export interface AnnotationFacts {
  /** Shown by its own flag and its folders. */
  visible: boolean;
  selected: boolean;
  /** Billboarding is on for it (the preference, or its own flag). */
  billboard: boolean;
  /** Text scale of the current text size. */
  textScale: number;
}

export interface DimensionFacts extends AnnotationFacts {
  /** Measured length (metres); arrows switch by it. */
  length: number;
  arrowType: string;
}

/** One arrow unit is this many screen pixels. */
export const ARROW_UNIT_PX = 4;
/** "inside" arrows show when the dimension is longer than this many arrow units. */
export const INSIDE_ARROW_MIN_UNITS = 12;
export const COMMENT_MARKER_PX = 6;
export const COMMENT_HANDLE_PX = 12;
const COMMENT_NORMAL = new Vector3(0, 0, 1);

const worldPos = new Vector3();
const lookMatrix = new Matrix4();
const lookQuat = new Quaternion();
const parentQuat = new Quaternion();
const Y_UP = new Vector3(0, 1, 0);

/** The orientation a part was built with, taken the first time it is asked for. */
function baseQuaternionOf(o: Object3D): Quaternion {
  const stored = o.userData.baseQuaternion as Quaternion | undefined;
  if (stored instanceof Quaternion) return stored;
  const base = o.quaternion.clone();
  o.userData.baseQuaternion = base;
  return base;
}

/** Turns `o` so that its +z looks at the camera with +y up, in its parent's frame. */
function faceCamera(o: Object3D, cameraPosition: Vector3): void {
  o.getWorldPosition(worldPos);
  lookMatrix.lookAt(cameraPosition, worldPos, Y_UP);
  lookQuat.setFromRotationMatrix(lookMatrix);
  if (o.parent) {
    o.parent.getWorldQuaternion(parentQuat);
    lookQuat.premultiply(parentQuat.invert());
  }
  o.quaternion.copy(lookQuat);
}

const asList = (value: unknown): Object3D[] => (Array.isArray(value) ? (value as Object3D[]) : value ? [value as Object3D] : []);
const NONE: Object3D[] = [];
const oneScratch: Object3D[] = [];

function textGroupsOf(mesh: Object3D): Object3D[] {
  const ud = mesh.userData;
  const group = (ud.dimensionTextGroup ?? ud.protractorTextGroup) as Object3D | null | undefined;
  if (!group) return NONE;
  oneScratch[0] = group;
  oneScratch.length = 1;
  return oneScratch;
}

function scaleArrowGroups(mesh: Object3D, scale: number): void {
  const ud = mesh.userData;
  for (const list of [ud.dimensionArrowGroups ?? ud.protractorArrowGroups, ud.dimensionOriginMarkerGroups] as unknown[]) {
    if (!Array.isArray(list)) continue;
    for (let i = 0; i < list.length; i++) (list[i] as Object3D).scale.setScalar(scale);
  }
}

/** The outermost ordinate "0" labels among a dimension's children (the group, not its text as well). */
function isZeroLabel(o: Object3D): boolean {
  return o.userData.isOrdinateZeroLabel === true;
}

const isText = (o: Object3D): boolean => o.userData.isDimensionText === true || o.userData.isProtractorText === true || o.userData.isOrdinateZeroLabel === true;

/**
 * Scales a dimension's or protractor's texts to the pixel size (font size f shows f × scale px),
 * its arrow and marker groups to arrow units of 4 px, picks the arrow variant and turns its
 * texts to the camera or back to their base orientation.
 */
export function applyDimensionFixedScale(
  mesh: Object3D,
  camera: Camera,
  cameraPosition: Vector3,
  height: number,
  facts: DimensionFacts,
  options: AnnotationScaleOptions = {},
): void {
  mesh.getWorldPosition(worldPos);
  const s = pixelSizeAt(camera, worldPos, height);
  const textScale = 1000 * s * facts.textScale;
  const texts = textGroupsOf(mesh);
  for (const group of texts) group.scale.setScalar(textScale);
  const children = mesh.children;
  for (let i = 0; i < children.length; i++) if (isZeroLabel(children[i])) children[i].scale.setScalar(textScale);
  scaleArrowGroups(mesh, ARROW_UNIT_PX * s);
  if (!options.skipArrowVariant && mesh.userData.isDimension && facts.arrowType === 'inside') {
    const inside = facts.length > INSIDE_ARROW_MIN_UNITS * ARROW_UNIT_PX * s;
    for (const group of asList(mesh.userData.dimensionArrowGroups)) {
      for (const child of group.children) {
        const variant = child.userData.arrowVariant as string | undefined;
        if (variant === 'inside') child.visible = inside;
        else if (variant === 'outside') child.visible = !inside;
      }
    }
  }
  if (options.skipBillboard) return;
  for (const group of texts) turnText(group, facts.billboard, cameraPosition);
  for (let i = 0; i < children.length; i++) if (isZeroLabel(children[i])) turnText(children[i], facts.billboard, cameraPosition);
}

/** A text group facing the camera (its text's own turn cleared), or back in its built orientation. */
function turnText(group: Object3D, billboard: boolean, cameraPosition: Vector3): void {
  // the base is taken before the first turn, so it is the built one
  const base = baseQuaternionOf(group);
  if (billboard) faceCamera(group, cameraPosition);
  else group.quaternion.copy(base);
  for (const child of group.children) {
    if (!isText(child)) continue;
    const own = baseQuaternionOf(child);
    if (billboard) child.quaternion.identity();
    else child.quaternion.copy(own);
  }
}

const scaledScratch: Object3D[] = [];

/** Every dimension and protractor inside a registered mesh (screws carry dimensions too); found anew each time, as rebuilds swap children. */
export function scaledPartsOf(mesh: Object3D): Object3D[] {
  scaledScratch.length = 0;
  if (mesh.userData.isDimension || mesh.userData.isProtractor) {
    scaledScratch.push(mesh);
    return scaledScratch;
  }
  mesh.traverse((o) => {
    if (o.userData.isDimension || o.userData.isProtractor) scaledScratch.push(o);
  });
  return scaledScratch;
}

/** Visibility of a dimension or protractor this frame: hidden when edge-on and not selected. */
export function dimensionVisibility(mesh: Object3D, camera: Camera, cameraPosition: Vector3, facts: AnnotationFacts, options: AnnotationScaleOptions): boolean {
  if (!facts.visible) return false;
  if (options.skipEdgeOnVisibility || facts.selected) return true;
  return !isObjectFaceEdgeOn(mesh, camera, cameraPosition);
}

/** Pictures and text boards: shown when visible and not (unselected and edge-on). */
export function pictureVisibility(mesh: Object3D, camera: Camera, cameraPosition: Vector3, facts: AnnotationFacts, options: AnnotationScaleOptions = {}): boolean {
  if (!facts.visible) return false;
  if (facts.selected || options.skipEdgeOnVisibility) return true;
  return !isObjectFaceEdgeOn(mesh, camera, cameraPosition);
}

export interface CommentFacts extends AnnotationFacts {
  /** The text anchor and the arrow point this frame (a drag's, else the record's). */
  anchor: Vector3;
  arrowPoint: Vector3;
  /** The record's orientation. */
  quaternion: Quaternion;
  /** The move tool is on (arrow and middle handles show only there). */
  moveTool: boolean;
}

/** The parts of a comment mesh the frame updates. */
interface CommentParts {
  textGroup?: Object3D;
  selectionRect?: Object3D;
  markers?: Object3D[];
  leader?: Object3D & { geometry?: { attributes: { position: BufferAttribute } } };
  handles?: { arrow?: Object3D; middle?: Object3D; text?: Object3D };
}

const partsOf = (mesh: Object3D): CommentParts => ({
  textGroup: mesh.userData.commentTextGroup as Object3D | undefined,
  selectionRect: mesh.userData.commentSelectionRect as Object3D | undefined,
  markers: mesh.userData.commentMarkers as Object3D[] | undefined,
  leader: mesh.userData.commentLeader as CommentParts['leader'],
  handles: mesh.userData.commentHandles as CommentParts['handles'],
});

/** Places a comment's leader, marker and handles, scales its text and handles, and sets what shows. Returns its visibility. */
export function applyCommentMeshUpdate(
  mesh: Object3D,
  camera: Camera,
  cameraPosition: Vector3,
  height: number,
  facts: CommentFacts,
  options: AnnotationScaleOptions = {},
): boolean {
  const overlays = (mesh.userData.overlayChildren as Object3D[] | undefined) ?? [];
  let visible = facts.visible;
  if (visible && !facts.billboard && !facts.selected && !options.skipEdgeOnVisibility) {
    mesh.quaternion.copy(facts.quaternion);
    visible = !isObjectFaceEdgeOn(mesh, camera, cameraPosition, COMMENT_NORMAL);
  }
  mesh.visible = visible;
  for (const o of overlays) o.visible = visible;
  if (!visible) return false;
  const parts = partsOf(mesh);
  const s = pixelSizeAt(camera, facts.anchor, height);
  parts.textGroup?.scale.setScalar(1000 * s * facts.textScale);
  const leader = parts.leader;
  const positions = leader?.geometry?.attributes.position;
  if (positions) {
    positions.setXYZ(0, facts.anchor.x, facts.anchor.y, facts.anchor.z);
    positions.setXYZ(1, facts.arrowPoint.x, facts.arrowPoint.y, facts.arrowPoint.z);
    // never culled and never ray-tested: its bounds are not needed
    positions.needsUpdate = true;
  }
  for (const marker of parts.markers ?? []) {
    marker.position.copy(facts.arrowPoint);
    marker.scale.setScalar(COMMENT_MARKER_PX * s);
  }
  const handles = parts.handles ?? {};
  const showText = facts.selected && !options.hideHandles;
  const showLeaderHandles = showText && facts.moveTool;
  if (handles.arrow) {
    handles.arrow.position.copy(facts.arrowPoint);
    handles.arrow.scale.setScalar(COMMENT_HANDLE_PX * s);
    handles.arrow.visible = showLeaderHandles;
  }
  if (handles.middle) {
    handles.middle.position.copy(facts.anchor).add(facts.arrowPoint).multiplyScalar(0.5);
    handles.middle.scale.setScalar(COMMENT_HANDLE_PX * s);
    handles.middle.visible = showLeaderHandles;
  }
  if (handles.text) {
    handles.text.scale.setScalar(COMMENT_HANDLE_PX * s);
    handles.text.visible = showText;
  }
  if (parts.selectionRect) parts.selectionRect.visible = facts.selected && !options.hideSelectionRect;
  if (facts.billboard && !options.skipBillboard) faceCamera(mesh, cameraPosition);
  else mesh.quaternion.copy(facts.quaternion);
  return true;
}
