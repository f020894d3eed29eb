// The mesh of a comment: its text with a selection rectangle and a pick plane,
// and beside it in the scene the leader line, the arrow marker and the arrow
// and middle handles; the text handle rides on the root.
import {
  BoxGeometry,
  BufferAttribute,
  BufferGeometry,
  Color,
  DoubleSide,
  Group,
  Line,
  LineBasicMaterial,
  Mesh,
  MeshBasicMaterial,
  PlaneGeometry,
  SRGBColorSpace,
  type Material,
  type Object3D,
} from 'three';
import { finishObjectMesh } from '../geometry/finishObjectMesh';
import type { ObjectPlain } from '../model/types';
import { createTextLabel } from './annotationText';

export type CommentHandleKind = 'arrow' | 'middle' | 'text';

const HANDLE_COLORS: Record<CommentHandleKind, number> = { arrow: 0xaa3333, middle: 0x33aa33, text: 0x3355aa };
const SELECTION_MARGIN = 0.1;
const PICK_MARGIN = 0.2;

type CommentFields = ObjectPlain & {
  text?: string;
  arrowPoint?: { x: number; y: number; z: number };
  fontSize?: number;
  color?: { r: number; g: number; b: number };
  backgroundColor?: { r: number; g: number; b: number; a?: number };
  billboard?: boolean;
};

const noRaycast = () => {};

function handle(kind: CommentHandleKind): Mesh {
  const mesh = new Mesh(new BoxGeometry(1, 1, 1), new MeshBasicMaterial({ color: HANDLE_COLORS[kind], depthTest: false }));
  mesh.userData.isCommentHandle = kind;
  mesh.renderOrder = 3;
  mesh.visible = false;
  mesh.scale.setScalar(1e-4);
  return mesh;
}

/** Sizes a plane to the text block plus `margin` × font size on each side. */
function fitToBlock(plane: Object3D, bounds: readonly number[], fontSize: number, margin: number, z: number): void {
  const [x0, y0, x1, y1] = bounds;
  const m = fontSize * margin;
  plane.scale.set(Math.max(x1 - x0 + 2 * m, 1e-6), Math.max(y1 - y0 + 2 * m, 1e-6), 1);
  plane.position.set((x0 + x1) / 2, (y0 + y1) / 2, z);
}

export function createCommentMesh(plain: ObjectPlain): Object3D {
  const p = plain as CommentFields;
  const fontSize = (p.fontSize ?? 28) * 0.001;
  const c = p.color ?? { r: 0.1, g: 0.1, b: 0.1 };
  const color = new Color().setRGB(c.r, c.g, c.b, SRGBColorSpace);
  const root = new Mesh(new BoxGeometry(0.02, 0.02, 0.02), new MeshBasicMaterial({ visible: false }));
  root.raycast = noRaycast;

  const textGroup = new Group();
  textGroup.userData.isTextGroup = true;
  const background = p.backgroundColor && (p.backgroundColor.a ?? 1) > 0 ? new Color().setRGB(p.backgroundColor.r, p.backgroundColor.g, p.backgroundColor.b, SRGBColorSpace) : null;
  // the text comes from files: it is drawn as glyphs, never read as markup
  const text = createTextLabel(p.text ?? '', { fontSize, color, anchorX: 'left', anchorY: 'bottom', billboard: false, backgroundColor: background });
  text.userData.isCommentText = true;
  (text.material as Material).side = DoubleSide;
  const selectionRect = new Mesh(
    new PlaneGeometry(1, 1),
    new MeshBasicMaterial({ color: 0xcc0000, transparent: true, opacity: 0.4, side: DoubleSide, depthWrite: false }),
  );
  selectionRect.raycast = noRaycast;
  selectionRect.visible = false;
  selectionRect.userData.isCommentSelectionRect = true;
  const pick = new Mesh(new PlaneGeometry(1, 1), new MeshBasicMaterial({ visible: false, side: DoubleSide }));
  pick.userData.isCommentTextPick = true;
  pick.userData.isCommentPickPlane = true;
  // until the text is laid out: a block estimated from the text's length
  const estimate = [0, 0, Math.max(1, (p.text ?? '').length) * fontSize * 0.6, fontSize * 1.2];
  fitToBlock(selectionRect, estimate, fontSize, SELECTION_MARGIN, -0.0001);
  fitToBlock(pick, estimate, fontSize, PICK_MARGIN, 0);
  text.addEventListener('synccomplete' as never, () => {
    const bounds = text.textRenderInfo?.blockBounds;
    if (!bounds) return;
    fitToBlock(selectionRect, bounds, fontSize, SELECTION_MARGIN, -0.0001);
    fitToBlock(pick, bounds, fontSize, PICK_MARGIN, 0);
  });
  textGroup.add(selectionRect, text, pick);
  root.add(textGroup);

  const position = p.position;
  const arrow = p.arrowPoint ?? position;
  const leaderGeometry = new BufferGeometry();
  leaderGeometry.setAttribute('position', new BufferAttribute(new Float32Array([position.x, position.y, position.z, arrow.x, arrow.y, arrow.z]), 3));
  const leader = new Line(leaderGeometry, new LineBasicMaterial({ color: 0x000000 }));
  leader.raycast = noRaycast;
  leader.frustumCulled = false;
  const marker = new Mesh(new BoxGeometry(1, 1, 1), new MeshBasicMaterial({ color: 0x000000 }));
  marker.position.set(arrow.x, arrow.y, arrow.z);
  marker.scale.setScalar(1e-4);
  const handles = { arrow: handle('arrow'), middle: handle('middle'), text: handle('text') };
  handles.arrow.position.copy(marker.position);
  handles.middle.position.set((position.x + arrow.x) / 2, (position.y + arrow.y) / 2, (position.z + arrow.z) / 2);
  root.add(handles.text);
  const overlays: Object3D[] = [leader, marker, handles.arrow, handles.middle];
  for (const o of overlays) o.userData.commentContainer = root;

  finishObjectMesh(root, plain);
  // the finishing outlines boxes; the comment's root box is only a holder
  for (const child of [...root.children]) if (child.userData.isEdgeLine) root.remove(child);
  root.castShadow = false;
  root.receiveShadow = false;
  Object.assign(root.userData, {
    isComment: true,
    commentBillboard: p.billboard === true,
    commentFontSizePx: p.fontSize ?? 28,
    commentTextGroup: textGroup,
    commentSelectionRect: selectionRect,
    commentMarkers: [marker],
    commentLeader: leader,
    commentHandles: handles,
    overlayChildren: overlays,
  });
  return root;
}
