import { afterEach, describe, expect, it, vi } from 'vitest';
import { Vector3, type BufferAttribute, type Mesh, type MeshStandardMaterial, type Object3D } from 'three';
import { createCommentPlain, createPicturePlain, createTextBoardPlain } from '../model/records';
import { createCommentMesh } from './commentMesh';
import { createPictureMesh } from './pictureMesh';
import { letterboxLayout, pictureSource } from './pictureTexture';
import { buildQuadGeometry } from './quadGeometry';
import { createTextBoardMesh, ITALIC_SHEAR } from './textBoardMesh';

afterEach(() => vi.restoreAllMocks());

describe('buildQuadGeometry', () => {
  const uvAt = (rotation: number, corner: number) => {
    const uv = buildQuadGeometry(0.4, 0.2, rotation).getAttribute('uv') as BufferAttribute;
    return [uv.getX(corner), uv.getY(corner)];
  };
  it('lies in x-z facing +y at the given size', () => {
    const g = buildQuadGeometry(0.4, 0.2);
    g.computeBoundingBox();
    expect(g.boundingBox!.max.toArray()).toEqual([expect.closeTo(0.2, 6), 0, expect.closeTo(0.1, 6)]);
    const n = g.getAttribute('normal') as BufferAttribute;
    expect([n.getX(0), n.getY(0), n.getZ(0)]).toEqual([0, 1, 0]);
  });
  it.each([
    [0, [0, 1]],
    [90, [1, 1]],
    [180, [1, 0]],
    [270, [0, 0]],
    [360, [0, 1]],
    [-90, [0, 0]],
  ])('turned %s°, the back left corner shows texture corner %j', (rotation, uv) => {
    expect(uvAt(rotation, 0)).toEqual(uv);
  });
});

describe('letterboxing the empty-picture logo', () => {
  it.each([
    // logo 400 × 100 on a square quad: a 400 × 400 canvas, the logo centred
    [400, 100, 1, 1, { canvasWidth: 400, canvasHeight: 400, x: 0, y: 150, width: 400, height: 100 }],
    // on a quad twice as wide as deep
    [400, 100, 0.6, 0.3, { canvasWidth: 400, canvasHeight: 200, x: 0, y: 50, width: 400, height: 100 }],
    // on a tall quad the canvas is tall, its longer side the logo's longer side
    [400, 100, 0.1, 0.4, { canvasWidth: 100, canvasHeight: 400, x: 0, y: 187.5, width: 100, height: 25 }],
  ])('logo %s × %s on a %s × %s quad', (w, h, qw, qd, expected) => {
    expect(letterboxLayout(w, h, qw, qd)).toEqual(expected);
  });
});

describe('pictures that cannot be read', () => {
  it('an empty image has no source; a damaged one warns and has none, its record untouched', () => {
    expect(pictureSource('', 'image/png')).toBe('');
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const plain = createPicturePlain('!!!not base64!!!', 'image/png', 4 / 3);
    const before = JSON.stringify(plain);
    expect(pictureSource(plain.imageBase64, plain.imageMimeType)).toBe('');
    expect(warn).toHaveBeenCalled();
    const mesh = createPictureMesh(plain);
    expect(mesh.userData.isPicture).toBe(true);
    expect(JSON.stringify(plain)).toBe(before);
  });
});

describe('picture mesh', () => {
  it('shows its image at full brightness, transparent by alpha test, with a hidden selection frame', () => {
    const plain = createPicturePlain('', 'image/png', 2, { size: { x: 0.4, y: 0, z: 0.2 } });
    const mesh = createPictureMesh(plain) as Mesh;
    const m = mesh.material as MeshStandardMaterial;
    expect(m.color.getHex()).toBe(0x000000);
    expect(m.emissive.getHex()).toBe(0xffffff);
    expect(m.emissiveMap).toBe(m.map);
    expect(m.alphaTest).toBe(0.1);
    expect(m.polygonOffsetFactor).toBe(-1);
    expect(mesh.userData.baseEmissive).toBe(0xffffff);
    const frame = mesh.userData.pictureSelectionFrame as Object3D;
    expect(frame.visible).toBe(false);
    expect(frame.userData.isSelectionFrame).toBe(true);
    expect(mesh.castShadow).toBe(false);
  });
});

describe('text board mesh', () => {
  it.each([
    [false, true],
    [true, false],
  ])('italic %s: sheared by tan(0.21) through a wrapper; frame shown %s', (italic, frameVisible) => {
    const plain = { ...createTextBoardPlain('Drawer'), italic, frameVisible };
    const mesh = createTextBoardMesh(plain);
    const wrap = mesh.userData.textBoardItalicWrap as Object3D | null;
    if (italic) {
      expect(wrap).not.toBeNull();
      const sheared = new Vector3(0, 1, 0).applyMatrix4(wrap!.matrix);
      expect(sheared.x).toBeCloseTo(Math.tan(0.21), 12);
      expect(ITALIC_SHEAR).toBeCloseTo(Math.tan(0.21), 12);
    } else {
      expect(wrap).toBeNull();
    }
    expect((mesh.userData.textBoardFrame as Object3D).visible).toBe(frameVisible);
    expect(mesh.userData.isTextBoard).toBe(true);
  });

  it('lays its text 1 mm above, flat, turned by the content rotation, at 0.75 of the font size', () => {
    const mesh = createTextBoardMesh({ ...createTextBoardPlain('Top'), contentRotation: 90, fontSize: 60 });
    const text = mesh.userData.textBoardText as Object3D & { fontSize: number; text: string };
    expect(text.fontSize).toBeCloseTo(0.045, 9);
    expect(text.text).toBe('Top');
    mesh.updateMatrixWorld(true);
    const normal = new Vector3(0, 0, 1).transformDirection(text.matrixWorld);
    expect(normal.y).toBeCloseTo(1, 9);
    const along = new Vector3(1, 0, 0).transformDirection(text.matrixWorld);
    expect(along.z).toBeCloseTo(-1, 9);
    expect(new Vector3().setFromMatrixPosition(text.matrixWorld).y - mesh.position.y).toBeCloseTo(0.001, 9);
  });
});

describe('comment mesh', () => {
  const plain = createCommentPlain('<b>Glue here</b>', { x: 0, y: 0.5, z: 0 }, { position: { x: 0.08, y: 0.56, z: 0 } });

  it('keeps markup-looking text as text and tags its parts', () => {
    const mesh = createCommentMesh(plain);
    const group = mesh.userData.commentTextGroup as Object3D;
    const text = group.children.find((o) => o.userData.isCommentText) as Object3D & { text: string; anchorX: string; anchorY: string };
    expect(text.text).toBe('<b>Glue here</b>');
    expect([text.anchorX, text.anchorY]).toEqual(['left', 'bottom']);
    expect(mesh.userData.isComment).toBe(true);
    expect(mesh.userData.objectId).toBe(plain.id);
    const handles = mesh.userData.commentHandles as Record<string, Object3D>;
    expect(Object.entries(handles).map(([k, h]) => [k, h.userData.isCommentHandle, h.visible])).toEqual([
      ['arrow', 'arrow', false],
      ['middle', 'middle', false],
      ['text', 'text', false],
    ]);
    expect(handles.text.parent).toBe(mesh);
    const overlays = mesh.userData.overlayChildren as Object3D[];
    expect(overlays).toHaveLength(4);
    for (const o of overlays) expect(o.userData.commentContainer).toBe(mesh);
    expect(mesh.castShadow).toBe(false);
    expect(mesh.children.some((o) => o.userData.isEdgeLine)).toBe(false);
    // drawn whatever the bounds troika guesses before its layout
    expect(text.frustumCulled).toBe(false);
  });

  it('runs its leader from the text anchor to the arrow point; the pick plane is the one part rays hit', () => {
    const mesh = createCommentMesh(plain);
    const leader = mesh.userData.commentLeader as Mesh;
    const p = leader.geometry.getAttribute('position') as BufferAttribute;
    expect([p.getX(0), p.getY(0), p.getY(1)]).toEqual([expect.closeTo(0.08, 6), expect.closeTo(0.56, 6), 0.5]);
    const picks: Object3D[] = [];
    mesh.traverse((o) => {
      if (o.userData.isCommentTextPick) picks.push(o);
    });
    expect(picks).toHaveLength(1);
    expect(picks[0].userData.isCommentPickPlane).toBe(true);
  });
});
