import { Mesh, MeshStandardMaterial, Quaternion, Vector3, BoxGeometry } from 'three';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { buildBoxSolidPlanes, buildConvexGeometry } from '../geometry/halfSpaceSolid';
import { PRIMARY_SELECTION_COLOR, HOVER_EMISSIVE } from './appearance';
import { UNIT_BOX_SNAP_POINTS } from './modelBase';
import {
  BoardModel,
  CylinderModel,
  DimensionModel,
  ExtrudeModel,
  featureVertices,
  LumberModel,
  MergedModel,
  modelFromPlain,
  PolygonModel,
  XZ_ROTATION_EDGE_MAP,
} from './models';
import { setStandardSizeResolver } from './linkHooks';
import { writePlain } from './plainWriter';
import {
  createBoardPlain,
  createBooleanPlain,
  createCommentPlain,
  createCylinderPlain,
  createDimensionPlain,
  createExtrudePlain,
  createLumberPlain,
  createPicturePlain,
  createPolygonPlain,
  createProtractorPlain,
  createRoundBoardPlain,
  createScrewPlain,
  createSteelProfilePlain,
  createTextBoardPlain,
  createTubePlain,
  createWaveBoardPlain,
  createWireMeshPlain,
} from './records';
import { boxMeshOf, installBoxMeshBuilders } from './testScene';
import type { BoardPlain, ObjectPlain } from './types';

beforeAll(() => installBoxMeshBuilders());

const std = { standardRef: { setId: 's', standardId: 'x', name: 'n', snapshotAt: '2026-01-01T00:00:00.000Z' }, unitPrice: 100, brandName: 'b' };
const merged: ObjectPlain = {
  ...createBoardPlain(),
  type: 'merged',
  operation: 'union',
  originalModels: [createBoardPlain(), createLumberPlain()],
  baseMaterialIndex: 1,
  mergedGeometry: {},
} as unknown as ObjectPlain;

const RECORDS: [string, ObjectPlain][] = [
  ['lumber', createLumberPlain({ ...std, cutAngles: [1, 2, 3, 4, 5, 6, 7, 8], edgeCuts: [{ edgeIndex: 3, mode: 'round', faceADist: 0.01, faceBDist: 0.02 }], opacity: 0.5, faceOverrides: { '+Y': 'p' }, displayId: 2, partName: 'A', dummy: true })],
  ['board', createBoardPlain({ ...std, legacyStandardSize: { x: 1, y: 2, z: 3 }, noAggregated: true })],
  ['cylinder', createCylinderPlain({ roundEdgeCuts: [{ edgeIndex: 0, mode: 'chamfer45', faceADist: 0.01, faceBDist: 0.01 }] })],
  ['roundBoard', createRoundBoardPlain({ ...std, opacity: 0.3 })],
  ['tube', createTubePlain({ slantCuts: [{ end: 0, axis: 'y', angleDeg: 30 }], opacity: 1 })],
  ['waveBoard', createWaveBoardPlain({ subType: 'trapezoidal' })],
  ['wireMesh', createWireMeshPlain({ cellSize: 0.02 })],
  ['steelProfile', createSteelProfilePlain({ shape: 'hBeam', material: 'alumi' })],
  ['extrude', createExtrudePlain({ extrudeShape: 'text', text: 'Hi', textAspectRatio: 2.5 })],
  ['polygon', createPolygonPlain('A/B.dmesh', [{ x: 0, y: 0, z: 0 }, { x: 1, y: 0, z: 0 }, { x: 0, y: 1, z: 0 }], [{ indices: [0, 1, 2], uvs: [{ u: 0, v: 0 }, { u: 1, v: 0 }, { u: 0, v: 1 }] }], { snapVertices: [{ x: 1, y: 1, z: 1 }], weightG: 5 })],
  ['boolean', createBooleanPlain([{ x: 0, y: 0, z: 0 }], [{ indices: [0, 0, 0] }], [{ type: 'plywood', standardSize: { x: 1, y: 1, z: 1 }, color: { r: 1, g: 0, b: 0 }, commentText: 'ply' }])],
  ['merged', merged],
  ['screw', createScrewPlain({ layout: 'layout3B', linePattern1: 2 })],
  ['dimension', createDimensionPlain({ x: 0, y: 0, z: 0 }, { x: 0, y: 0, z: 1 }, { ordinateGroupId: 'g', ordinateTextLevel: 2 })],
  ['protractor', createProtractorPlain({ angle: 90 })],
  ['comment', createCommentPlain('note', { x: 1, y: 2, z: 3 })],
  ['picture', createPicturePlain('AAAA', 'image/png', 1.5)],
  ['textBoard', createTextBoardPlain('T', { bold: true })],
];

describe('fromPlain and toPlain', () => {
  it.each(RECORDS)('%s round-trips to the same record text', (type, plain) => {
    const model = modelFromPlain(plain);
    expect(model?.type).toBe(type);
    expect(JSON.stringify(model?.toPlain())).toBe(JSON.stringify(writePlain(plain)));
    expect(JSON.stringify(modelFromPlain(JSON.parse(JSON.stringify(model?.toPlain())))?.toPlain())).toBe(JSON.stringify(model?.toPlain()));
  });

  it('covers all 18 types', () => {
    expect(new Set(RECORDS.map(([type]) => type)).size).toBe(18);
  });

  it('yields none for an unknown type', () => {
    expect(modelFromPlain({ ...createBoardPlain(), type: 'toString' } as unknown as ObjectPlain)).toBeNull();
    expect(modelFromPlain({ ...createBoardPlain(), type: 'rocket' } as unknown as ObjectPlain)).toBeNull();
  });

  it('drops face paints for types other than lumber and boards', () => {
    const model = modelFromPlain({ ...createCylinderPlain(), faceOverrides: { '+X': 'p' } } as ObjectPlain);
    expect('faceOverrides' in (model?.toPlain() ?? {})).toBe(false);
  });

  it('copies lists so the record and the model never share changes', () => {
    const plain = createLumberPlain({ cutAngles: [5, 0, 0, 0, 0, 0, 0, 0] });
    const model = LumberModel.fromPlain(plain);
    plain.cutAngles[0] = 9;
    expect(model.cutAngles[0]).toBe(5);
  });
});

describe('appearance', () => {
  function attached(plain: ObjectPlain = createBoardPlain({ color: { r: 0.2, g: 0.4, b: 0.6 } })) {
    const model = modelFromPlain(plain)!;
    const mesh = boxMeshOf(plain) as Mesh;
    model.attachMesh(mesh);
    return { model, material: mesh.material as MeshStandardMaterial };
  }

  it('selecting a hovered object removes the glow; un-hovering keeps the tint', () => {
    const { model, material } = attached();
    model.setHovered(true);
    expect(material.emissive.getHex()).toBe(HOVER_EMISSIVE);
    model.setSelected(true);
    expect(material.emissive.getHex()).toBe(0);
    expect(material.color.getHex()).toBe(PRIMARY_SELECTION_COLOR);
    model.setHovered(false);
    expect(material.color.getHex()).toBe(PRIMARY_SELECTION_COLOR);
    expect(material.transparent).toBe(true);
  });

  it('a tint given while selected shows after deselecting, and removing it restores the colour', () => {
    const { model, material } = attached();
    const base = material.color.clone();
    model.setSelected(true);
    model.setFolderTint({ r: 1, g: 0, b: 0 });
    model.setSelected(false);
    expect(material.color.toArray()).toEqual([1, 0, 0]);
    expect([material.transparent, material.opacity]).toEqual([false, 1]);
    model.setFolderTint(null);
    expect(material.color.toArray()).toEqual(base.toArray());
  });

  it('highlights edge lines while selected and restores them after', () => {
    const { model } = attached();
    const edge = model.getMesh()!.children[0];
    const color = (edge as unknown as { material: { color: { getHex(): number } } }).material.color.getHex();
    model.setSelected(true);
    expect(edge.renderOrder).toBe(100);
    model.setSelected(false);
    expect([edge.renderOrder, (edge as unknown as { material: { color: { getHex(): number } } }).material.color.getHex()]).toEqual([0, color]);
  });
});

describe('shape operations', () => {
  it('resizing a cylinder by x makes x and y equal', () => {
    const model = CylinderModel.fromPlain(createCylinderPlain());
    const mesh = boxMeshOf(model.toPlain());
    model.attachMesh(mesh);
    model.rebuildMeshInPlace(mesh, { x: 0.05, y: 0.09, z: 0.3 }, { x: 0, y: 1, z: 0 });
    expect(model.size).toEqual({ x: 0.05, y: 0.05, z: 0.3 });
    expect(model.toPlain().size).toEqual({ x: 0.05, y: 0.05, z: 0.3 });
  });

  it.each([
    ['mostly in z changes only the depth', { x: 0.1, y: 0.04, z: 0.5 }, { x: 0.1, y: 0.04, z: 0.5 }, { x: 0.11, y: 0.04, z: 0.9 }, { x: 0.1, y: 0.04, z: 0.9 }],
    ['mostly in x keeps the aspect', { x: 0.1, y: 0.04, z: 0.5 }, { x: 0.1, y: 0.04, z: 0.5 }, { x: 0.2, y: 0.04, z: 0.5 }, { x: 0.2, y: 0.08, z: 0.5 }],
  ])('a text part resized %s', (_l, size, _s, next, expected) => {
    const model = ExtrudeModel.fromPlain(createExtrudePlain({ extrudeShape: 'text', size, textAspectRatio: 2.5 }));
    const out = model.resizedSize(next);
    expect(out.x).toBeCloseTo(expected.x);
    expect(out.y).toBeCloseTo(expected.y);
    expect(out.z).toBeCloseTo(expected.z);
  });

  it('keeps hole parts wider than their hole', () => {
    const model = ExtrudeModel.fromPlain(createExtrudePlain({ extrudeShape: 'pipe', holeDiameter: 0.03, size: { x: 0.05, y: 0.05, z: 0.1 } }));
    expect(model.resizedSize({ x: 0.01, y: 0.05, z: 0.1 }).x).toBeCloseTo(0.032);
  });

  it('gives 26 box snap points and 12 box edges', () => {
    const model = BoardModel.fromPlain(createBoardPlain({ position: { x: 1, y: 0, z: 0 } }));
    expect(model.getSnapVertices(null)).toHaveLength(UNIT_BOX_SNAP_POINTS.length);
    expect(model.getSnapEdges(null)).toHaveLength(12);
    expect(Math.min(...model.getFloorPlacementVertices().map((p) => p.y))).toBeCloseTo(-0.006);
  });

  it('adds a polygon\'s own snap points after the box points, in metres', () => {
    const model = PolygonModel.fromPlain(createPolygonPlain('a', [], [], { snapVertices: [{ x: 100, y: 0, z: 0 }] }));
    const points = model.getSnapVertices(null);
    expect(points).toHaveLength(27);
    expect(points[26].x).toBeCloseTo(1);
  });

  it('finds the 8 corners of a box as feature vertices', () => {
    const mesh = new Mesh(new BoxGeometry(1, 2, 3));
    expect(featureVertices(mesh)).toHaveLength(8);
  });

  it('places dimension end points along its local z', () => {
    const d = DimensionModel.fromPlain(createDimensionPlain({ x: 0, y: 0, z: 0 }, { x: 2, y: 0, z: 0 }));
    expect(d.getStartPoint().x).toBeCloseTo(0);
    expect(d.getEndPoint().x).toBeCloseTo(2);
    expect(d.getDistance()).toBeCloseTo(2);
  });
});

describe('merged sources', () => {
  const sources = [createBoardPlain({ position: { x: 1, y: 0, z: 0 } })];
  it('leaves sources untouched for a rotation change below 1e-9', () => {
    const q = { x: 0, y: 0, z: 0, w: 1 };
    expect(MergedModel.applyRotationToOriginalModels(sources, { x: 0, y: 0, z: 0 }, q, { ...q, w: 1 - 1e-10 })).toBe(sources);
  });

  it('turns sources about the pivot by the change', () => {
    const half = new Quaternion().setFromAxisAngle(new Vector3(0, 1, 0), Math.PI);
    const out = MergedModel.applyRotationToOriginalModels(sources, { x: 0, y: 0, z: 0 }, { x: 0, y: 0, z: 0, w: 1 }, { x: half.x, y: half.y, z: half.z, w: half.w });
    expect(out[0].position.x).toBeCloseTo(-1);
  });

  it('moves sources with the object; a zero move returns them as they are', () => {
    expect(MergedModel.applyMoveToOriginalModels(sources, { x: 0, y: 0, z: 0 }, { x: 0, y: 0, z: 0 })).toBe(sources);
    expect(MergedModel.applyMoveToOriginalModels(sources, { x: 0, y: 0, z: 0 }, { x: 0, y: 2, z: 0 })[0].position.y).toBe(2);
  });

  it('finds its base and gives its sources up on unmerge', () => {
    const model = MergedModel.fromPlain(merged);
    expect(model.getBaseModel()?.type).toBe('lumber');
    expect(model.unmerge()).toHaveLength(2);
    expect(model.getBaseModel()).toBeNull();
  });
});

describe('quarter turn of a board', () => {
  it('maps an edge cut on edge 0 to edge 10 with its distances swapped', () => {
    const plain = createBoardPlain({ edgeCuts: [{ edgeIndex: 0, mode: 'cut', faceADist: 0.01, faceBDist: 0.02 }, { edgeIndex: 12, mode: 'cut', faceADist: 1, faceBDist: 1 }] });
    const turned = BoardModel.computeXZRotated(plain) as BoardPlain;
    expect(turned.edgeCuts).toEqual([{ edgeIndex: 10, mode: 'cut', faceADist: 0.02, faceBDist: 0.01 }]);
    expect(turned.size).toEqual({ x: plain.size.z, y: plain.size.y, z: plain.size.x });
    expect(XZ_ROTATION_EDGE_MAP).toHaveLength(12);
  });

  // The turned record must describe the same solid: its vertices are the old ones seen from the turned frame.
  it.each([
    ['end cut about y at +z', [20, 0, 0, 0, 0, 0, 0, 0]],
    ['end cut about x at +z', [0, 15, 0, 0, 0, 0, 0, 0]],
    ['back end cuts', [0, 0, -25, 10, 0, 0, 0, 0]],
    ['side cuts', [0, 0, 0, 0, 12, -8, 0, 0]],
    ['other side cuts', [0, 0, 0, 0, 0, 0, 18, 9]],
    ['all four plan angles', [10, 0, 7, 0, -6, 0, 5, 0]],
    ['all four elevation angles', [0, -5, 0, 4, 0, 3, 0, -2]],
  ])('keeps the shape of a board with %s', (_l, cutAngles) => {
    const plain = createBoardPlain({ size: { x: 0.3, y: 0.05, z: 0.8 }, cutAngles, edgeCuts: [{ edgeIndex: 8, mode: 'chamfer45', faceADist: 0.01, faceBDist: 0.01 }] });
    const turned = BoardModel.computeXZRotated(plain) as BoardPlain;
    const vertexSet = (p: BoardPlain, turn: Quaternion | null) => {
      const g = buildConvexGeometry(buildBoxSolidPlanes(p.size, p.edgeCuts, p.cutAngles));
      const pos = g.getAttribute('position');
      const out = new Set<string>();
      for (let i = 0; i < pos.count; i++) {
        const v = new Vector3().fromBufferAttribute(pos, i);
        if (turn) v.applyQuaternion(turn);
        out.add([v.x, v.y, v.z].map((n) => (Math.round(n * 1e5) / 1e5 + 0).toFixed(5)).join(','));
      }
      return [...out].sort();
    };
    const back = new Quaternion().setFromAxisAngle(new Vector3(0, 1, 0), -Math.PI / 2);
    expect(vertexSet(turned, null)).toEqual(vertexSet(plain as BoardPlain, back));
  });
});

describe('flags by type', () => {
  // [shape editable, edge cuts editable, folder colour target, recursive raycast]
  const differing: Partial<Record<string, [boolean, boolean, boolean, boolean]>> = {
    extrude: [true, false, true, false],
    polygon: [false, true, true, false],
    boolean: [false, true, true, false],
    merged: [false, true, true, false],
    screw: [true, true, false, false],
    dimension: [true, true, false, true],
    protractor: [true, true, false, true],
    comment: [false, true, false, true],
    picture: [true, true, false, false],
    textBoard: [true, true, false, false],
  };
  it.each(RECORDS.map(([type, plain]) => [type, differing[type] ?? [true, true, true, false], plain] as const))('%s: %j', (_type, flags, plain) => {
    const model = modelFromPlain(plain)!;
    expect([model.isShapeEditable(), model.isEdgeCutEditable(), model.isFolderColorTarget(), model.needsRecursiveRaycast()]).toEqual(flags);
  });
});

describe('resize limits of stock parts', () => {
  afterEach(() => setStandardSizeResolver(null));

  it.each([
    ['lumber', () => createLumberPlain(std)],
    ['board', () => createBoardPlain(std)],
  ])('a %s from a standard may grow to the standard width (x) and length (z)', (_type, plain) => {
    setStandardSizeResolver((setId, standardId) => (setId === 's' && standardId === 'x' ? { x: 0.089, y: 0.038, z: 1.82 } : null));
    const config = modelFromPlain(plain())!.getResizeHandleConfig();
    expect(config.maxSize).toEqual({ x: 0.089, z: 1.82 });
  });

  it('a part without a standard has no limit', () => {
    setStandardSizeResolver(() => ({ x: 0.089, y: 0.038, z: 1.82 }));
    expect(modelFromPlain(createBoardPlain())!.getResizeHandleConfig().maxSize).toBeUndefined();
  });
});
