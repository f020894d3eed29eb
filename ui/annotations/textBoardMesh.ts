// The mesh of a text board: a flat quad with its background colour, a frame,
// and its text laid flat on it, turned and (for italic) sheared.
import {
  BufferAttribute,
  BufferGeometry,
  Color,
  DoubleSide,
  Group,
  LineBasicMaterial,
  LineLoop,
  Matrix4,
  Mesh,
  MeshBasicMaterial,
  SRGBColorSpace,
  type Material,
  type Object3D,
} from 'three';
import { finishObjectMesh } from '../geometry/finishObjectMesh';
import { t } from '../foundation/i18n';
import type { ObjectPlain } from '../model/types';
import { createTextLabel } from './annotationText';
import { buildQuadGeometry } from './quadGeometry';

/** Italic text is sheared by tan(0.21 rad) along its x. */
export const ITALIC_SHEAR = Math.tan(0.21);

type TextBoardFields = ObjectPlain & {
  text?: string;
  fontSize?: number;
  bold?: boolean;
  italic?: boolean;
  backgroundColor?: { r: number; g: number; b: number; a?: number };
  frameVisible?: boolean;
  contentRotation?: number;
  color?: { r: number; g: number; b: number };
};

/** The shear of italic text: x moves by tan(0.21) × y. */
export function italicShearMatrix(): Matrix4 {
  return new Matrix4().makeShear(0, 0, ITALIC_SHEAR, 0, 0, 0);
}

export function createTextBoardMesh(plain: ObjectPlain): Object3D {
  const p = plain as TextBoardFields;
  const width = p.size.x;
  const depth = p.size.z;
  const bg = p.backgroundColor ?? { r: 1, g: 1, b: 1, a: 1 };
  const alpha = bg.a ?? 1;
  const root = new Mesh(
    buildQuadGeometry(width, depth),
    new MeshBasicMaterial({
      color: new Color().setRGB(bg.r, bg.g, bg.b, SRGBColorSpace),
      transparent: alpha < 1,
      opacity: alpha,
      side: DoubleSide,
      polygonOffset: true,
      polygonOffsetFactor: -1,
      polygonOffsetUnits: -1,
    }),
  );

  const c = p.color ?? { r: 0, g: 0, b: 0 };
  const text = createTextLabel(p.text ?? t('objects.defaultText'), {
    fontSize: (p.fontSize ?? 60) * 0.001 * 0.75,
    color: new Color().setRGB(c.r, c.g, c.b, SRGBColorSpace),
    anchorX: 'center',
    anchorY: 'middle',
    bold: p.bold === true,
  });
  text.depthOffset = -4;
  (text.material as Material).side = DoubleSide;
  // never culled, also once laid out (the shared text turns culling on then)
  text.frustumCulled = false;
  text.addEventListener('synccomplete' as never, () => {
    text.frustumCulled = false;
  });
  text.userData.isTextBoardText = true;
  // 1 mm above the board, turned about its normal
  const textGroup = new Group();
  textGroup.userData.isTextGroup = true;
  textGroup.position.y = 0.001;
  textGroup.rotation.y = (((p.contentRotation ?? 0) % 360) * Math.PI) / 180;
  const flat = new Group();
  flat.rotation.x = -Math.PI / 2;
  textGroup.add(flat);
  let italicWrap: Group | null = null;
  if (p.italic) {
    italicWrap = new Group();
    italicWrap.matrixAutoUpdate = false;
    italicWrap.matrix.copy(italicShearMatrix());
    italicWrap.add(text);
    flat.add(italicWrap);
  } else {
    flat.add(text);
  }
  root.add(textGroup);

  const w = width / 2;
  const d = depth / 2;
  const outline = new BufferGeometry();
  outline.setAttribute('position', new BufferAttribute(new Float32Array([-w, 0.0002, -d, w, 0.0002, -d, w, 0.0002, d, -w, 0.0002, d]), 3));
  const frame = new LineLoop(outline, new LineBasicMaterial({ color: 0x333333 }));
  frame.renderOrder = 1;
  frame.visible = p.frameVisible !== false;
  frame.raycast = () => {};
  frame.userData.isTextBoardFrame = true;
  root.add(frame);

  finishObjectMesh(root, plain);
  root.userData.isTextBoard = true;
  // found among the current children: a resize in place swaps them (the text group may stay)
  const find = (flag: string) => () => {
    let found: Object3D | null = null;
    root.traverse((o) => {
      if (!found && o.userData[flag] === true) found = o;
    });
    return found;
  };
  text.userData.isTextBoardText = true;
  if (italicWrap) italicWrap.userData.isTextBoardItalicWrap = true;
  for (const [tag, flag] of [
    ['textBoardText', 'isTextBoardText'],
    ['textBoardFrame', 'isTextBoardFrame'],
    ['textBoardItalicWrap', 'isTextBoardItalicWrap'],
  ] as const) {
    Object.defineProperty(root.userData, tag, { configurable: true, enumerable: false, get: find(flag) });
  }
  return root;
}
