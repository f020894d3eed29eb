import { describe, expect, it } from 'vitest';
import { BufferAttribute, BufferGeometry, Group, Line, Object3D, OrthographicCamera, PerspectiveCamera, Quaternion, Vector3 } from 'three';
import { applyCommentMeshUpdate, applyDimensionFixedScale, dimensionVisibility, pictureVisibility, type CommentFacts, type DimensionFacts } from './annotationScaling';
import { createDimensionPlain } from '../model/records';
import { createDimensionMesh } from './dimensionMesh';
import { isObjectFaceEdgeOn, pixelSizeAt } from './pixelSize';

const HEIGHT = 600;

function camera(at: Vector3, lookAt = new Vector3()): PerspectiveCamera {
  const c = new PerspectiveCamera(40, 1, 0.01, 100);
  c.position.copy(at);
  c.lookAt(lookAt);
  c.updateMatrixWorld();
  return c;
}

/** A dimension mesh as its builder tags it: a text group, two arrow groups with both variants. */
function dimensionMesh(): { root: Object3D; textGroup: Group; text: Object3D; arrows: Group[] } {
  const root = new Object3D();
  root.userData.isDimension = true;
  const textGroup = new Group();
  textGroup.quaternion.setFromAxisAngle(new Vector3(1, 0, 0), -Math.PI / 2);
  const text = new Object3D();
  text.userData.isDimensionText = true;
  text.quaternion.setFromAxisAngle(new Vector3(0, 0, 1), -Math.PI / 2);
  textGroup.add(text);
  root.add(textGroup);
  const arrows = [0, 1].map(() => {
    const g = new Group();
    const inside = new Object3D();
    inside.userData.arrowVariant = 'inside';
    const outside = new Object3D();
    outside.userData.arrowVariant = 'outside';
    g.add(inside, outside);
    root.add(g);
    return g;
  });
  root.userData.dimensionTextGroup = textGroup;
  root.userData.dimensionArrowGroups = arrows;
  root.updateMatrixWorld(true);
  return { root, textGroup, text, arrows };
}

const facts = (over: Partial<DimensionFacts> = {}): DimensionFacts => ({
  visible: true,
  selected: false,
  billboard: false,
  textScale: 0.75,
  length: 0.5,
  arrowType: 'inside',
  ...over,
});

describe('pixel size', () => {
  it('perspective: 2 d tan(fov/2) / h', () => {
    const c = camera(new Vector3(0, 0, 2));
    expect(pixelSizeAt(c, new Vector3(), HEIGHT)).toBeCloseTo((2 * 2 * Math.tan((20 * Math.PI) / 180)) / HEIGHT, 12);
  });
  it('orthographic: (top − bottom) / zoom / h', () => {
    const c = new OrthographicCamera(-2, 2, 1.5, -1.5, 0.1, 100);
    c.zoom = 2;
    expect(pixelSizeAt(c, new Vector3(5, 5, 5), HEIGHT)).toBeCloseTo(3 / 2 / HEIGHT, 12);
  });
});

describe('dimension text scale and arrows per frame', () => {
  it.each([
    ['medium', 0.75, 1],
    ['medium', 0.75, 5],
    ['large', 1, 3],
    ['small', 0.5, 0.5],
  ])('at %s and %s m the text is scaled to 1000 s × scale and arrows to 4 s', (_size, scale, distance) => {
    const { root, textGroup, arrows } = dimensionMesh();
    const c = camera(new Vector3(0, distance, 0.0001));
    applyDimensionFixedScale(root, c, c.position, HEIGHT, facts({ textScale: scale }));
    const s = pixelSizeAt(c, new Vector3(), HEIGHT);
    expect(textGroup.scale.x).toBeCloseTo(1000 * s * scale, 9);
    // a font size of 24 (0.024 m) then shows 24 × scale pixels high
    expect((0.024 * textGroup.scale.x) / s).toBeCloseTo(24 * scale, 6);
    for (const g of arrows) expect(g.scale.x).toBeCloseTo(4 * s, 12);
  });

  it.each([
    // length 0.1 m: the switch lies where 0.1 m is 48 px
    [0.1, 47, 'outside'],
    [0.1, 49, 'inside'],
    [0.1, 40, 'outside'],
  ])('a dimension of %s m shown %s px long gets %s arrows', (length, px, expected) => {
    const { root, arrows } = dimensionMesh();
    // put the camera where `length` covers `px` pixels
    const s = length / px;
    const d = (s * HEIGHT) / (2 * Math.tan((20 * Math.PI) / 180));
    const c = camera(new Vector3(0, d, 0.0001));
    applyDimensionFixedScale(root, c, c.position, HEIGHT, facts({ length }));
    for (const g of arrows) {
      const shown = g.children.filter((o) => o.visible).map((o) => o.userData.arrowVariant as string);
      expect(shown).toEqual([expected]);
    }
  });

  it('leaves the variants alone when told to, and for outside dimensions', () => {
    for (const [f, options] of [[facts({ length: 10 }), { skipArrowVariant: true }], [facts({ length: 10, arrowType: 'outside' }), {}]] as const) {
      const { root, arrows } = dimensionMesh();
      const c = camera(new Vector3(0, 1, 0.0001));
      applyDimensionFixedScale(root, c, c.position, HEIGHT, f, options);
      expect(arrows[0].children.every((o) => o.visible)).toBe(true);
    }
  });
});

describe('billboarding', () => {
  it('a billboarded text group faces the camera and its text loses its own turn; off again restores both', () => {
    const { root, textGroup, text } = dimensionMesh();
    const baseGroup = textGroup.quaternion.clone();
    const baseText = text.quaternion.clone();
    const c = camera(new Vector3(3, 2, 4));
    applyDimensionFixedScale(root, c, c.position, HEIGHT, facts({ billboard: true }));
    root.updateMatrixWorld(true);
    const towards = c.position.clone().sub(textGroup.getWorldPosition(new Vector3())).normalize();
    const z = new Vector3(0, 0, 1).applyQuaternion(textGroup.getWorldQuaternion(new Quaternion()));
    expect(z.dot(towards)).toBeCloseTo(1, 9);
    expect(text.quaternion.equals(new Quaternion())).toBe(true);
    applyDimensionFixedScale(root, c, c.position, HEIGHT, facts({ billboard: false }));
    expect(textGroup.quaternion.angleTo(baseGroup)).toBeCloseTo(0, 9);
    expect(text.quaternion.angleTo(baseText)).toBeCloseTo(0, 9);
  });

  it('a turned parent still gets the text facing the camera', () => {
    const { root, textGroup } = dimensionMesh();
    root.quaternion.setFromAxisAngle(new Vector3(0, 0, 1), 0.7);
    root.position.set(1, 0, 0);
    root.updateMatrixWorld(true);
    const c = camera(new Vector3(-2, 3, 1));
    applyDimensionFixedScale(root, c, c.position, HEIGHT, facts({ billboard: true }));
    root.updateMatrixWorld(true);
    const towards = c.position.clone().sub(textGroup.getWorldPosition(new Vector3())).normalize();
    const z = new Vector3(0, 0, 1).applyQuaternion(textGroup.getWorldQuaternion(new Quaternion()));
    expect(z.dot(towards)).toBeCloseTo(1, 9);
  });
});

describe('edge-on hiding', () => {
  it.each([
    ['seen from above', new Vector3(0, 3, 0.001), false, false, true],
    ['seen exactly from the side', new Vector3(3, 0, 0), false, false, false],
    ['seen from the side while selected', new Vector3(3, 0, 0), true, false, true],
    ['seen from the side, edge-on hiding skipped', new Vector3(3, 0, 0), false, true, true],
    ['seen slightly from above', new Vector3(3, 0.1, 0), false, false, true],
  ])('a flat dimension %s shows: %s', (_name, at, selected, skip, shown) => {
    const { root } = dimensionMesh();
    const c = camera(at);
    expect(dimensionVisibility(root, c, c.position, facts({ selected }), { skipEdgeOnVisibility: skip })).toBe(shown);
    expect(pictureVisibility(root, c, c.position, facts({ selected }), { skipEdgeOnVisibility: skip })).toBe(shown);
  });

  it('the orthographic camera uses its forward direction', () => {
    const mesh = new Object3D();
    mesh.position.set(5, 0, 0);
    mesh.updateMatrixWorld();
    const c = new OrthographicCamera(-1, 1, 1, -1, 0.1, 100);
    c.position.set(0, 0, 10);
    c.lookAt(0, 0, 0);
    c.updateMatrixWorld();
    expect(isObjectFaceEdgeOn(mesh, c, c.position)).toBe(true);
    expect(isObjectFaceEdgeOn(mesh, c, c.position, new Vector3(0, 0, 1))).toBe(false);
  });

  it('a hidden object stays hidden', () => {
    const { root } = dimensionMesh();
    const c = camera(new Vector3(0, 3, 0.001));
    expect(dimensionVisibility(root, c, c.position, facts({ visible: false }), {})).toBe(false);
  });
});

function commentMesh() {
  const root = new Object3D();
  const textGroup = new Group();
  root.add(textGroup);
  const selectionRect = new Object3D();
  textGroup.add(selectionRect);
  const leader = new Line(new BufferGeometry().setAttribute('position', new BufferAttribute(new Float32Array(6), 3)));
  const marker = new Object3D();
  const arrow = new Object3D();
  const middle = new Object3D();
  const text = new Object3D();
  root.add(text);
  Object.assign(root.userData, {
    commentTextGroup: textGroup,
    commentSelectionRect: selectionRect,
    commentMarkers: [marker],
    commentLeader: leader,
    commentHandles: { arrow, middle, text },
    overlayChildren: [leader, marker, arrow, middle],
  });
  root.position.set(0.08, 0.06, 0);
  root.updateMatrixWorld(true);
  return { root, textGroup, selectionRect, leader, marker, arrow, middle, text };
}

const commentFacts = (over: Partial<CommentFacts> = {}): CommentFacts => ({
  visible: true,
  selected: true,
  billboard: false,
  textScale: 1,
  anchor: new Vector3(0.08, 0.06, 0),
  arrowPoint: new Vector3(0, 0, 0),
  quaternion: new Quaternion(),
  moveTool: true,
  ...over,
});

describe('comments per frame', () => {
  it('runs the leader from the anchor to the arrow point and sizes marker and handles', () => {
    const m = commentMesh();
    const c = camera(new Vector3(0, 0, 2));
    applyCommentMeshUpdate(m.root, c, c.position, HEIGHT, commentFacts());
    const s = pixelSizeAt(c, new Vector3(0.08, 0.06, 0), HEIGHT);
    const p = m.leader.geometry.attributes.position;
    expect([p.getX(0), p.getY(0), p.getX(1)]).toEqual([expect.closeTo(0.08, 6), expect.closeTo(0.06, 6), 0]);
    expect(m.marker.scale.x).toBeCloseTo(6 * s, 12);
    expect(m.arrow.scale.x).toBeCloseTo(12 * s, 12);
    expect(m.middle.position.x).toBeCloseTo(0.04, 9);
    expect(m.textGroup.scale.x).toBeCloseTo(1000 * s, 9);
  });

  it.each([
    ['selected in the move tool', true, true, {}, [true, true, true, true]],
    ['selected in another tool', true, false, {}, [false, false, true, true]],
    ['not selected', false, true, {}, [false, false, false, false]],
    ['selected, off-screen without handles', true, true, { hideHandles: true }, [false, false, false, true]],
    ['selected, off-screen without the rectangle', true, true, { hideSelectionRect: true }, [true, true, true, false]],
  ])('%s: arrow, middle, text handle and rectangle show as %j', (_name, selected, moveTool, options, expected) => {
    const m = commentMesh();
    const c = camera(new Vector3(0, 0, 2));
    applyCommentMeshUpdate(m.root, c, c.position, HEIGHT, commentFacts({ selected, moveTool }), options);
    expect([m.arrow.visible, m.middle.visible, m.text.visible, m.selectionRect.visible]).toEqual(expected);
  });

  it.each([
    ['upright comment seen from the side is hidden', false, false, false],
    ['selected it shows', true, false, true],
    ['billboarded it shows', false, true, true],
  ])('%s', (_name, selected, billboard, shown) => {
    const m = commentMesh();
    const c = camera(new Vector3(3, 0.06, 0), new Vector3(0, 0.06, 0));
    expect(applyCommentMeshUpdate(m.root, c, c.position, HEIGHT, commentFacts({ selected, billboard }))).toBe(shown);
    expect(m.leader.visible).toBe(shown);
  });
});

describe('with the dimension builder\'s own mesh', () => {
  it('an ordinate origin: its "0" group is scaled once, arrows switch, texts billboard and come back', () => {
    const plain = { ...createDimensionPlain({ x: 0, y: 0, z: 0 }, { x: 0.5, y: 0, z: 0 }), ordinateGroupId: 'g', ordinateIsOrigin: true, arrowType: 'inside' };
    const mesh = createDimensionMesh(plain as never);
    mesh.updateMatrixWorld(true);
    const c = camera(new Vector3(0.1, 2, 0.3));
    applyDimensionFixedScale(mesh, c, c.position, HEIGHT, facts({ length: 0.5 }));
    const s = pixelSizeAt(c, mesh.getWorldPosition(new Vector3()), HEIGHT);
    const zeroGroup = mesh.children.find((o) => o.userData.isOrdinateZeroLabel)!;
    expect(zeroGroup.scale.x).toBeCloseTo(1000 * s * 0.75, 9);
    expect(zeroGroup.children[0].scale.x).toBe(1);
    expect((mesh.userData.dimensionTextGroup as Object3D).scale.x).toBeCloseTo(1000 * s * 0.75, 9);
    const [group] = mesh.userData.dimensionArrowGroups as Object3D[];
    expect(group.scale.x).toBeCloseTo(4 * s, 12);
    expect(group.children.map((o) => [o.userData.arrowVariant, o.visible])).toEqual([
      ['inside', true],
      ['outside', false],
    ]);
    const text = (mesh.userData.dimensionTextGroup as Object3D).children[0];
    const built = text.quaternion.clone();
    applyDimensionFixedScale(mesh, c, c.position, HEIGHT, facts({ length: 0.5, billboard: true }));
    expect(text.quaternion.equals(new Quaternion())).toBe(true);
    applyDimensionFixedScale(mesh, c, c.position, HEIGHT, facts({ length: 0.5 }));
    expect(text.quaternion.angleTo(built)).toBeCloseTo(0, 9);
  });
});
