// Value types and plain records of document objects. Plain records are the only
// form an object takes outside the live document (history, clipboard, files).

export interface Vec3 {
  x: number;
  y: number;
  z: number;
}

export interface Quat {
  x: number;
  y: number;
  z: number;
  w: number;
}

export interface ColorRGB {
  r: number;
  g: number;
  b: number;
}

export interface ColorRGBA extends ColorRGB {
  a: number;
}

export interface StandardRef {
  setId: string;
  standardId: string;
  name: string;
  /** ISO 8601 date-time of the moment the object was made from the standard. */
  snapshotAt: string;
}

export const FACE_KEYS = ['+X', '-X', '+Y', '-Y', '+Z', '-Z'] as const;
export type FaceKey = (typeof FACE_KEYS)[number];

export const OBJECT_TYPES = [
  'lumber',
  'board',
  'cylinder',
  'roundBoard',
  'tube',
  'waveBoard',
  'wireMesh',
  'steelProfile',
  'extrude',
  'polygon',
  'boolean',
  'merged',
  'screw',
  'dimension',
  'protractor',
  'comment',
  'picture',
  'textBoard',
] as const;
export type ObjectType = (typeof OBJECT_TYPES)[number];

/** Solid parts: what is cut, counted and drawn with edges; screws and annotations are not. */
export const SOLID_PART_TYPES: ReadonlySet<ObjectType> = new Set<ObjectType>(OBJECT_TYPES.slice(0, OBJECT_TYPES.indexOf('screw')));

export const EDGE_CUT_MODES = ['cut', 'chamfer45', 'round', 'roundEllipse'] as const;
export type EdgeCutMode = (typeof EDGE_CUT_MODES)[number];

export interface EdgeCut {
  /** 0..11 on box parts; 0 (+z rim) or 1 (-z rim) in `roundEdgeCuts`. */
  edgeIndex: number;
  mode: EdgeCutMode;
  faceADist: number;
  faceBDist: number;
}

export const SLANT_CUT_AXES = ['y', 'xz'] as const;
export type SlantCutAxis = (typeof SLANT_CUT_AXES)[number];

export interface SlantCut {
  /** 0 the +z end, 1 the -z end, 2 and 3 the +x and -x width ends. */
  end: number;
  axis: SlantCutAxis;
  angleDeg: number;
}

export interface BooleanSourceMaterial {
  type: 'lumber' | 'board' | 'plywood';
  standardSize: Vec3;
  color: ColorRGB;
  commentText?: string;
  specificGravity?: number;
  textureId?: number;
}

/** Material of a polygon (mesh part) as carried in its record. */
export interface MeshMaterial {
  name?: string;
  baseColor?: ColorRGB;
  metallic?: number;
  roughness?: number;
  doubleSided?: boolean;
  alphaMode?: 'OPAQUE' | 'MASK' | 'BLEND';
  alphaCutoff?: number;
  opacity?: number;
  baseColorTextureDataUrl?: string;
  normalMapDataUrl?: string;
  metallicRoughnessMapDataUrl?: string;
}

export interface PolygonFace {
  indices: number[];
  materialIndex?: number;
  uvs?: { u: number; v: number }[];
}

export interface BooleanFace {
  indices: number[];
  vertexNormals?: Vec3[];
}

/** Geometry in the renderer's BufferGeometry JSON form (version 4.7). */
export interface MeshGeometryJSON {
  metadata: { version: number; type: string; generator: string };
  uuid: string;
  type: string;
  data: {
    attributes: Record<string, { itemSize: number; type: string; array: number[]; normalized: boolean }>;
    index?: { type: string; array: number[] };
    groups?: { start: number; count: number; materialIndex?: number }[];
    boundingSphere?: { center: number[]; radius: number };
  };
  [key: string]: unknown;
}

export const TUBE_SUB_TYPES = ['pvc', 'steel', 'coated', 'plated', 'copper'] as const;
export type TubeSubType = (typeof TUBE_SUB_TYPES)[number];
export const WAVE_SUB_TYPES = ['sineSmall', 'sineLarge', 'trapezoidal'] as const;
export type WaveSubType = (typeof WAVE_SUB_TYPES)[number];
export const WIRE_MESH_SUB_TYPES = ['hex', 'square', 'diamond'] as const;
export type WireMeshSubType = (typeof WIRE_MESH_SUB_TYPES)[number];
export const STEEL_SHAPES = ['lAngle', 'flatBar', 'squareTube', 'channel', 'hBeam', 'cBeam', 'tBeam'] as const;
export type SteelShape = (typeof STEEL_SHAPES)[number];
export const STEEL_MATERIALS = ['steel', 'alumi'] as const;
export type SteelMaterial = (typeof STEEL_MATERIALS)[number];
export const EXTRUDE_SHAPES = [
  'panel',
  'square',
  'circle',
  'cone',
  'frustum',
  'sphere',
  'rightTriangle',
  'quadrantCylinder',
  'roundHole',
  'hexagonalHole',
  'pipe',
  'text',
] as const;
export type ExtrudeShape = (typeof EXTRUDE_SHAPES)[number];
export const MERGE_OPERATIONS = ['union', 'difference', 'intersection'] as const;
export type MergeOperation = (typeof MERGE_OPERATIONS)[number];
export const SCREW_LAYOUTS = ['layout1', 'layout2', 'layout2B', 'layout3A', 'layout3B', 'layout4', 'layout5'] as const;
export type ScrewLayout = (typeof SCREW_LAYOUTS)[number];
export const SCREW_ORIENTATIONS = ['horizontal', 'vertical'] as const;
export type ScrewOrientation = (typeof SCREW_ORIENTATIONS)[number];
export const SCREW_TYPES = ['screw', 'nail'] as const;
export type ScrewKind = (typeof SCREW_TYPES)[number];
export const ARROW_TYPES = ['inside', 'outside', 'none'] as const;
export type ArrowType = (typeof ARROW_TYPES)[number];
export const VALUE_POSITIONS = ['top', 'bottom', 'topCenter', 'bottomCenter'] as const;
export type ValuePosition = (typeof VALUE_POSITIONS)[number];

/** Fields every record carries, in the order they are written. */
export interface PlainCommon {
  id: string;
  name: string;
  position: Vec3;
  quaternion: Quat;
  size: Vec3;
  visible: boolean;
  locked: boolean;
  groupId: number;
  defaultPaintId?: string;
  faceOverrides?: Partial<Record<FaceKey, string>>;
  layerId: number;
  color: ColorRGB;
  /** 0 none, 1 wood, 2 glulam, 3 veneer, 4 osb, 5 iron, 6 plywood, 7 rough. */
  textureId: number;
  noAggregated?: boolean;
  dummy?: boolean;
  displayId?: number;
  partName?: string;
}

export interface StandardFields {
  standardRef?: StandardRef;
  unitPrice?: number;
  specificGravity?: number;
  brandName?: string;
  remarks?: string;
}

export interface LumberPlain extends PlainCommon, StandardFields {
  type: 'lumber';
  cutAngles: number[];
  edgeCuts?: EdgeCut[];
  legacyStandardSize?: Vec3;
  opacity?: number;
}

export interface BoardPlain extends PlainCommon, StandardFields {
  type: 'board';
  cutAngles: number[];
  edgeCuts?: EdgeCut[];
  legacyStandardSize?: Vec3;
  opacity?: number;
}

export interface CylinderPlain extends PlainCommon, StandardFields {
  type: 'cylinder';
  legacyStandardSize?: Vec3;
  opacity?: number;
  roundEdgeCuts?: EdgeCut[];
}

export interface RoundBoardPlain extends PlainCommon, StandardFields {
  type: 'roundBoard';
  opacity?: number;
  roundEdgeCuts?: EdgeCut[];
}

export interface TubePlain extends PlainCommon, StandardFields {
  type: 'tube';
  thickness: number;
  subType: TubeSubType;
  opacity?: number;
  slantCuts?: SlantCut[];
}

export interface WaveBoardPlain extends PlainCommon, StandardFields {
  type: 'waveBoard';
  thickness: number;
  subType: WaveSubType;
  opacity?: number;
  slantCuts?: SlantCut[];
}

export interface WireMeshPlain extends PlainCommon, StandardFields {
  type: 'wireMesh';
  subType: WireMeshSubType;
  cellSize?: number;
  opacity?: number;
  slantCuts?: SlantCut[];
}

export interface SteelProfilePlain extends PlainCommon, StandardFields {
  type: 'steelProfile';
  shape: SteelShape;
  material: SteelMaterial;
  thickness: number;
  opacity?: number;
  slantCuts?: SlantCut[];
}

export interface ExtrudePlain extends PlainCommon {
  type: 'extrude';
  extrudeShape: ExtrudeShape;
  standardRef?: StandardRef;
  unitPrice?: number;
  specificGravity?: number;
  holeDiameter?: number;
  topDiameter?: number;
  text?: string;
  textAspectRatio?: number;
}

export interface PolygonPlain extends PlainCommon {
  type: 'polygon';
  modelName: string;
  /** Centimetres, local frame. */
  vertices: Vec3[];
  faces: PolygonFace[];
  materials?: MeshMaterial[];
  weightG?: number;
  unitPrice?: number;
  /** Centimetres, local frame. */
  snapVertices?: Vec3[];
  noOutline?: boolean;
}

export interface BooleanPlain extends PlainCommon {
  type: 'boolean';
  vertices: Vec3[];
  faces: BooleanFace[];
  sourceMaterials: BooleanSourceMaterial[];
  opacity?: number;
}

export interface MergedPlain extends PlainCommon {
  type: 'merged';
  operation: MergeOperation;
  originalModels: ObjectPlain[];
  baseMaterialIndex: number;
  mergedGeometry: { meshGeometry?: MeshGeometryJSON };
}

export interface ScrewPlain extends PlainCommon {
  type: 'screw';
  diameterIndex: number;
  screwLength: number;
  layout: ScrewLayout;
  orientation: ScrewOrientation;
  screwType: ScrewKind;
  showDimension: boolean;
  screwColor?: string;
  lineColor?: string;
  linePattern1?: number;
  linePattern2?: number;
  lineWidth?: number;
  screwPosition?: number;
}

export interface DimensionPlain extends PlainCommon {
  type: 'dimension';
  linePattern: number;
  auxLinePattern: number;
  lineWidth: number;
  arrowType: ArrowType;
  textVisible: boolean;
  valuePosition: ValuePosition;
  symbol: string;
  fontSize: number;
  billboard: boolean;
  ordinateGroupId?: string;
  ordinateIsOrigin?: boolean;
  ordinateTextLevel?: number;
}

export interface ProtractorPlain extends PlainCommon {
  type: 'protractor';
  angle: number;
  linePattern: number;
  auxLinePattern: number;
  lineWidth: number;
  arrowType: ArrowType;
  textVisible: boolean;
  fontSize: number;
  billboard: boolean;
}

export interface CommentPlain extends PlainCommon {
  type: 'comment';
  text: string;
  arrowPoint: Vec3;
  fontSize: number;
  backgroundColor: ColorRGBA;
  billboard: boolean;
}

export interface PicturePlain extends PlainCommon {
  type: 'picture';
  imageBase64: string;
  imageMimeType: string;
  aspectRatioFixed: boolean;
  aspectRatio: number;
  dispPattern: number;
  contentRotation: number;
}

export interface TextBoardPlain extends PlainCommon {
  type: 'textBoard';
  text: string;
  fontSize: number;
  fontFamily: string;
  bold: boolean;
  italic: boolean;
  backgroundColor: ColorRGBA;
  frameVisible: boolean;
  contentRotation: number;
}

export type ObjectPlain =
  | LumberPlain
  | BoardPlain
  | CylinderPlain
  | RoundBoardPlain
  | TubePlain
  | WaveBoardPlain
  | WireMeshPlain
  | SteelProfilePlain
  | ExtrudePlain
  | PolygonPlain
  | BooleanPlain
  | MergedPlain
  | ScrewPlain
  | DimensionPlain
  | ProtractorPlain
  | CommentPlain
  | PicturePlain
  | TextBoardPlain;

/** The record of the given type. */
export type PlainOf<T extends ObjectType> = Extract<ObjectPlain, { type: T }>;

/** A partial record laid over a constructor's defaults. */
export type PlainExtra<T extends ObjectType> = Partial<Omit<PlainOf<T>, 'type'>>;

/** Patch of fields laid over a record (`replaceModel`, `updateObject`). */
export type PlainPatch = Partial<Record<string, unknown>> & Partial<PlainCommon>;

/** A folder of the scene tree; folder 0 is the root and carries the drawing's name. */
export interface LayerRecord {
  id: number;
  name: string;
  visible: boolean;
  locked: boolean;
  color: ColorRGB;
  colorMode: boolean;
  parentId: number | null;
}

/** A catalogue standard as far as the records need it. */
export interface StandardLike {
  id: string;
  name: string;
  targetType: string;
  size: Vec3;
  diffuseColor?: ColorRGB;
  textureId?: number;
  unitPrice?: number;
  specificGravity?: number;
  brandName?: string;
  remarks?: string;
  opacity?: number;
  tubeThickness?: number;
  tubeSubType?: TubeSubType;
  waveThickness?: number;
  waveSubType?: WaveSubType;
  wireMeshSubType?: WireMeshSubType;
  wireMeshCellSize?: number;
  steelShape?: SteelShape;
  steelMaterial?: SteelMaterial;
  steelThickness?: number;
  extrudeShape?: string;
  extrudeHoleDiameter?: number;
  extrudeTopDiameter?: number;
  extrudeText?: string;
}
