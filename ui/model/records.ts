import { t } from '../foundation/i18n';
import { writePlain } from './plainWriter';
import type {
  BooleanFace,
  BooleanSourceMaterial,
  ColorRGB,
  ExtrudeShape,
  ObjectPlain,
  ObjectType,
  PlainExtra,
  PlainOf,
  PolygonFace,
  Quat,
  StandardLike,
  StandardRef,
  Vec3,
} from './types';
import { EXTRUDE_SHAPES } from './types';

export const DEFAULT_CUT_ANGLES: readonly number[] = Object.freeze([0, 0, 0, 0, 0, 0, 0, 0]);
export const IDENTITY_QUATERNION: Readonly<Quat> = Object.freeze({ x: 0, y: 0, z: 0, w: 1 });
/** -90 degrees about x: local +z turned to world +y. */
export const LYING_QUATERNION: Readonly<Quat> = Object.freeze({ x: -Math.SQRT1_2, y: 0, z: 0, w: Math.SQRT1_2 });

/** Translation key of each type's default name. */
export const DEFAULT_NAME_KEYS: Record<ObjectType, string> = {
  lumber: 'objects.defaultLumber',
  board: 'objects.defaultBoard',
  cylinder: 'objects.defaultCylinder',
  roundBoard: 'objects.defaultRoundBoard',
  tube: 'objects.defaultTube',
  waveBoard: 'objects.defaultWaveBoard',
  wireMesh: 'objects.defaultWireMesh',
  steelProfile: 'objects.defaultSteelProfile',
  extrude: 'objects.defaultExtrude',
  polygon: 'objects.defaultPolygon',
  boolean: 'objects.defaultProcessed',
  merged: 'objects.mergedNameTpl',
  screw: 'objects.defaultScrew',
  dimension: 'objects.defaultDimension',
  protractor: 'objects.defaultProtractor',
  comment: 'objects.defaultComment',
  picture: 'objects.defaultPicture',
  textBoard: 'objects.defaultTextBoard',
};

export function defaultObjectName(type: ObjectType): string {
  return t(DEFAULT_NAME_KEYS[type]);
}

/** A fresh random (version 4) UUID. */
export function newObjectId(): string {
  return globalThis.crypto.randomUUID();
}

const WOOD: ColorRGB = { r: 0.85, g: 0.4, b: 0.1 };

function base(type: ObjectType, size: Vec3, color: ColorRGB, textureId: number) {
  return {
    id: newObjectId(),
    name: defaultObjectName(type),
    position: { x: 0, y: 0, z: 0 },
    quaternion: { ...IDENTITY_QUATERNION },
    size: { ...size },
    visible: true,
    locked: false,
    groupId: 0,
    layerId: 0,
    color: { ...color },
    textureId,
  };
}

/** Lays `extra` over `defaults` field by field and writes the record in key order. */
function build<T extends ObjectType>(defaults: Record<string, unknown>, extra?: object): PlainOf<T> {
  const merged: Record<string, unknown> = { ...defaults };
  if (extra) for (const [key, value] of Object.entries(extra)) if (value !== undefined) merged[key] = value;
  return writePlain(merged, { freeze: false }) as PlainOf<T>;
}

export function createLumberPlain(extra?: PlainExtra<'lumber'>): PlainOf<'lumber'> {
  return build({ ...base('lumber', { x: 0.089, y: 0.089, z: 1.82 }, WOOD, 2), type: 'lumber', cutAngles: [...DEFAULT_CUT_ANGLES] }, extra);
}

export function createBoardPlain(extra?: PlainExtra<'board'>): PlainOf<'board'> {
  return build({ ...base('board', { x: 0.3, y: 0.012, z: 1.82 }, WOOD, 2), type: 'board', cutAngles: [...DEFAULT_CUT_ANGLES] }, extra);
}

export function createCylinderPlain(extra?: PlainExtra<'cylinder'>): PlainOf<'cylinder'> {
  return build({ ...base('cylinder', { x: 0.09, y: 0.09, z: 0.3 }, WOOD, 2), type: 'cylinder' }, extra);
}

export function createRoundBoardPlain(extra?: PlainExtra<'roundBoard'>): PlainOf<'roundBoard'> {
  const size = extra?.size ?? { x: 0.03, y: 0.03, z: 0.9 };
  const quaternion = extra?.quaternion ?? (size.z < size.x ? LYING_QUATERNION : IDENTITY_QUATERNION);
  return build({ ...base('roundBoard', size, WOOD, 2), type: 'roundBoard' }, { ...extra, size: { ...size }, quaternion: { ...quaternion } });
}

export function createTubePlain(extra?: PlainExtra<'tube'>): PlainOf<'tube'> {
  return build(
    { ...base('tube', { x: 0.0486, y: 0.0486, z: 1 }, { r: 0.4, g: 0.4, b: 0.4 }, 0), type: 'tube', thickness: 0.0018, subType: 'steel' },
    extra,
  );
}

export function createWaveBoardPlain(extra?: PlainExtra<'waveBoard'>): PlainOf<'waveBoard'> {
  return build(
    { ...base('waveBoard', { x: 0.655, y: 0.02, z: 1.82 }, { r: 0.5, g: 0.5, b: 0.5 }, 0), type: 'waveBoard', thickness: 0.00027, subType: 'sineSmall' },
    extra,
  );
}

export function createWireMeshPlain(extra?: PlainExtra<'wireMesh'>): PlainOf<'wireMesh'> {
  return build({ ...base('wireMesh', { x: 0.45, y: 0.001, z: 1 }, { r: 0.745, g: 0.745, b: 0.745 }, 0), type: 'wireMesh', subType: 'hex' }, extra);
}

export function createSteelProfilePlain(extra?: PlainExtra<'steelProfile'>): PlainOf<'steelProfile'> {
  return build(
    {
      ...base('steelProfile', { x: 0.03, y: 0.03, z: 1 }, { r: 0.1, g: 0.1, b: 0.2 }, 0),
      type: 'steelProfile',
      shape: 'lAngle',
      material: 'steel',
      thickness: 0.003,
    },
    extra,
  );
}

/** Panels and text lie as built; every other printable shape stands with its extrusion axis up. */
export function extrudeQuaternionFor(shape: string): Quat {
  return shape === 'panel' || shape === 'text' ? { ...IDENTITY_QUATERNION } : { ...LYING_QUATERNION };
}

export function createExtrudePlain(extra?: PlainExtra<'extrude'>): PlainOf<'extrude'> {
  const shape = (extra?.extrudeShape ?? 'square') as ExtrudeShape;
  return build(
    {
      ...base('extrude', { x: 0.02, y: 0.02, z: 0.04 }, { r: 128 / 255, g: 222 / 255, b: 234 / 255 }, 0),
      quaternion: extrudeQuaternionFor(shape),
      type: 'extrude',
      extrudeShape: shape,
    },
    extra,
  );
}

export function createScrewPlain(extra?: PlainExtra<'screw'>): PlainOf<'screw'> {
  return build(
    {
      ...base('screw', { x: 0.1, y: 0.0005, z: 0.1 }, { r: 0.75, g: 0.75, b: 0.75 }, 0),
      type: 'screw',
      diameterIndex: 6,
      screwLength: 0.025,
      layout: 'layout1',
      orientation: 'horizontal',
      screwType: 'screw',
      showDimension: true,
      screwColor: '#c0c0c0',
      lineColor: '#333333',
      screwPosition: 0,
    },
    extra,
  );
}

/** The last "/" segment of a model name without a trailing ".dmesh" (any case). */
export function polygonNameFromModelName(modelName: string): string {
  const segment = modelName.split('/').pop() ?? modelName;
  return segment.replace(/\.dmesh$/i, '');
}

export function createPolygonPlain(
  modelName: string,
  vertices: Vec3[],
  faces: PolygonFace[],
  extra?: PlainExtra<'polygon'>,
): PlainOf<'polygon'> {
  return build(
    {
      ...base('polygon', { x: 0.1, y: 0.1, z: 0.1 }, { r: 0.5, g: 0.5, b: 0.5 }, 0),
      name: polygonNameFromModelName(modelName),
      type: 'polygon',
      modelName,
      vertices,
      faces,
    },
    extra,
  );
}

export function createBooleanPlain(
  vertices: Vec3[],
  faces: BooleanFace[],
  sourceMaterials: BooleanSourceMaterial[],
  extra?: PlainExtra<'boolean'>,
): PlainOf<'boolean'> {
  const first = sourceMaterials[0];
  return build(
    {
      ...base('boolean', { x: 0.1, y: 0.1, z: 0.1 }, first?.color ?? { r: 0.5, g: 0.5, b: 0.5 }, 0),
      name: first?.commentText ? first.commentText : defaultObjectName('boolean'),
      type: 'boolean',
      vertices,
      faces,
      sourceMaterials,
    },
    extra,
  );
}

/** Placement of a dimension line between two world points. */
export function dimensionPlacement(from: Vec3, to: Vec3, auxWidth: number): { position: Vec3; quaternion: Quat; size: Vec3 } {
  const d = { x: to.x - from.x, y: to.y - from.y, z: to.z - from.z };
  const length = Math.hypot(d.x, d.y, d.z);
  const position = { x: (from.x + to.x) / 2, y: (from.y + to.y) / 2, z: (from.z + to.z) / 2 };
  if (length < 1e-9) return { position, quaternion: { ...IDENTITY_QUATERNION }, size: { x: auxWidth, y: 0, z: 0 } };
  const u = { x: d.x / length, y: d.y / length, z: d.z / length };
  let quaternion: Quat;
  if (u.z > 0.999999) quaternion = { ...IDENTITY_QUATERNION };
  else if (u.z < -0.999999) quaternion = { x: 1, y: 0, z: 0, w: 0 };
  else {
    const s = Math.sqrt(2 * (1 + u.z));
    quaternion = { x: -u.y / s, y: u.x / s, z: 0, w: s / 2 };
  }
  return { position, quaternion, size: { x: auxWidth, y: 0, z: length } };
}

export function createDimensionPlain(
  from: Vec3,
  to: Vec3,
  extra?: PlainExtra<'dimension'> & { auxWidth?: number },
): PlainOf<'dimension'> {
  const { auxWidth, ...rest } = extra ?? {};
  const placement = dimensionPlacement(from, to, auxWidth ?? 0.15);
  return build(
    {
      ...base('dimension', placement.size, { r: 0.2, g: 0.2, b: 0.2 }, 0),
      position: placement.position,
      quaternion: placement.quaternion,
      type: 'dimension',
      linePattern: 0,
      auxLinePattern: 0,
      lineWidth: 1.5,
      arrowType: 'inside',
      textVisible: true,
      valuePosition: 'top',
      symbol: '',
      fontSize: 24,
      billboard: false,
    },
    rest,
  );
}

export function createProtractorPlain(extra?: PlainExtra<'protractor'>): PlainOf<'protractor'> {
  return build(
    {
      ...base('protractor', { x: 0.3, y: 0, z: 0.3 }, { r: 0.2, g: 0.2, b: 0.2 }, 0),
      type: 'protractor',
      angle: 60,
      linePattern: 0,
      auxLinePattern: 0,
      lineWidth: 1.5,
      arrowType: 'inside',
      textVisible: true,
      fontSize: 24,
      billboard: false,
    },
    extra,
  );
}

export function createCommentPlain(text: string, point: Vec3, extra?: PlainExtra<'comment'>): PlainOf<'comment'> {
  return build(
    {
      ...base('comment', { x: 0, y: 0, z: 0 }, { r: 0.1, g: 0.1, b: 0.1 }, 0),
      name: text,
      position: { ...point },
      type: 'comment',
      text,
      arrowPoint: { ...point },
      fontSize: 28,
      backgroundColor: { r: 1, g: 1, b: 1, a: 0 },
      billboard: false,
    },
    extra,
  );
}

export function createPicturePlain(
  imageBase64: string,
  imageMimeType: string,
  aspectRatio: number,
  extra?: PlainExtra<'picture'>,
): PlainOf<'picture'> {
  return build(
    {
      ...base('picture', { x: 0.2, y: 0, z: 0.3 }, { r: 1, g: 1, b: 1 }, 0),
      position: { x: 0, y: 0.15, z: 0 },
      type: 'picture',
      imageBase64,
      imageMimeType,
      aspectRatioFixed: true,
      aspectRatio,
      dispPattern: 1,
      contentRotation: 0,
    },
    extra,
  );
}

export function createTextBoardPlain(text?: string, extra?: PlainExtra<'textBoard'>): PlainOf<'textBoard'> {
  return build(
    {
      ...base('textBoard', { x: 0.3, y: 0, z: 0.15 }, { r: 0, g: 0, b: 0 }, 0),
      position: { x: 0, y: 0.15, z: 0 },
      type: 'textBoard',
      text: text ?? t('objects.defaultText'),
      fontSize: 60,
      fontFamily: 'Meiryo UI',
      bold: false,
      italic: false,
      backgroundColor: { r: 1, g: 1, b: 1, a: 1 },
      frameVisible: true,
      contentRotation: 0,
    },
    extra,
  );
}

/** The default record of a type that has a constructor without arguments. */
export function createDefaultPlainOfType(type: ObjectType): ObjectPlain | null {
  switch (type) {
    case 'lumber':
      return createLumberPlain();
    case 'board':
      return createBoardPlain();
    case 'cylinder':
      return createCylinderPlain();
    case 'roundBoard':
      return createRoundBoardPlain();
    case 'tube':
      return createTubePlain();
    case 'waveBoard':
      return createWaveBoardPlain();
    case 'wireMesh':
      return createWireMeshPlain();
    case 'steelProfile':
      return createSteelProfilePlain();
    case 'extrude':
      return createExtrudePlain();
    case 'screw':
      return createScrewPlain();
    case 'protractor':
      return createProtractorPlain();
    case 'dimension':
      return createDimensionPlain({ x: 0, y: 0, z: 0 }, { x: 1, y: 0, z: 0 });
    case 'textBoard':
      return createTextBoardPlain();
    case 'comment':
      return createCommentPlain(t('objects.defaultComment'), { x: 0, y: 0.5, z: 0 });
    default:
      return null;
  }
}

export function createStandardRef(setId: string, standard: { id: string; name: string }): StandardRef {
  return { setId, standardId: standard.id, name: standard.name, snapshotAt: new Date().toISOString() };
}

const HOLE_SHAPES = new Set(['roundHole', 'hexagonalHole', 'pipe']);

/** The record turned into an object made from a catalogue standard. */
export function applyStandardToPlain(plain: ObjectPlain, standard: StandardLike, setId: string): ObjectPlain {
  const next: Record<string, unknown> = { ...plain };
  next.name = standard.name;
  next.size = { ...standard.size };
  if (standard.diffuseColor) next.color = { ...standard.diffuseColor };
  if (standard.textureId !== undefined) next.textureId = standard.textureId;
  next.standardRef = createStandardRef(setId, standard);
  for (const key of ['brandName', 'remarks', 'unitPrice', 'specificGravity', 'opacity']) delete next[key];
  if (standard.unitPrice !== undefined) next.unitPrice = standard.unitPrice;
  if (standard.specificGravity !== undefined) next.specificGravity = standard.specificGravity;
  if (standard.brandName) next.brandName = standard.brandName;
  if (standard.remarks) next.remarks = standard.remarks;
  if (standard.opacity !== undefined && standard.opacity < 1) next.opacity = standard.opacity;
  const size = next.size as Vec3;
  switch (plain.type) {
    case 'roundBoard':
      next.quaternion = { ...(standard.size.z < standard.size.x ? LYING_QUATERNION : IDENTITY_QUATERNION) };
      break;
    case 'tube':
      if (standard.tubeThickness !== undefined) next.thickness = standard.tubeThickness;
      if (standard.tubeSubType !== undefined) next.subType = standard.tubeSubType;
      break;
    case 'waveBoard':
      if (standard.waveThickness !== undefined) next.thickness = standard.waveThickness;
      if (standard.waveSubType !== undefined) next.subType = standard.waveSubType;
      break;
    case 'wireMesh':
      if (standard.wireMeshSubType !== undefined) next.subType = standard.wireMeshSubType;
      if (standard.wireMeshCellSize !== undefined) next.cellSize = standard.wireMeshCellSize;
      break;
    case 'steelProfile':
      if (standard.steelShape !== undefined) next.shape = standard.steelShape;
      if (standard.steelMaterial !== undefined) next.material = standard.steelMaterial;
      if (standard.steelThickness !== undefined) next.thickness = standard.steelThickness;
      break;
    case 'extrude': {
      if (standard.extrudeShape !== undefined && (EXTRUDE_SHAPES as readonly string[]).includes(standard.extrudeShape)) {
        next.extrudeShape = standard.extrudeShape;
        next.quaternion = extrudeQuaternionFor(standard.extrudeShape);
      }
      if (standard.extrudeHoleDiameter !== undefined) {
        next.holeDiameter = standard.extrudeHoleDiameter;
        const min = standard.extrudeHoleDiameter + 0.002;
        if (HOLE_SHAPES.has(next.extrudeShape as string) && size.x < min) {
          size.x = min;
          size.y = min;
        }
      }
      if (standard.extrudeTopDiameter !== undefined) next.topDiameter = standard.extrudeTopDiameter;
      if (standard.extrudeText !== undefined) next.text = standard.extrudeText;
      break;
    }
    default:
      break;
  }
  return writePlain(next, { freeze: false });
}

/** Size an object keeps when it is replaced by a standard: the length stays. */
export function replacePreviewSize(standardSize: Vec3, oldSize: Vec3, targetType: string, oldType: string): Vec3 {
  return {
    x: oldType === 'board' && targetType === 'board' ? oldSize.x : standardSize.x,
    y: standardSize.y,
    z: oldSize.z,
  };
}

const MERGEABLE = new Set<string>(['lumber', 'board', 'cylinder', 'roundBoard', 'tube', 'waveBoard', 'steelProfile', 'extrude', 'merged']);
const PART_LABEL = new Set<string>([...MERGEABLE, 'wireMesh', 'polygon', 'boolean', 'screw']);

export function isMergeableType(type: string): boolean {
  return MERGEABLE.has(type);
}

export function isPartLabelType(type: string): boolean {
  return PART_LABEL.has(type);
}
