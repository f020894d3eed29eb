import type { ObjectType } from './types';
import {
  ARROW_TYPES,
  EDGE_CUT_MODES,
  EXTRUDE_SHAPES,
  MERGE_OPERATIONS,
  SCREW_LAYOUTS,
  SCREW_ORIENTATIONS,
  SCREW_TYPES,
  STEEL_MATERIALS,
  STEEL_SHAPES,
  TUBE_SUB_TYPES,
  VALUE_POSITIONS,
  WAVE_SUB_TYPES,
  WIRE_MESH_SUB_TYPES,
} from './types';

/** How a field's value is checked and copied. */
export type FieldKind =
  | { k: 'number' }
  | { k: 'int' }
  | { k: 'unit' } // number 0..1
  | { k: 'string'; max?: number }
  | { k: 'bool' }
  | { k: 'enum'; values: readonly string[] }
  | { k: 'vec3' }
  | { k: 'colorRGBA' }
  | { k: 'standardRef' }
  | { k: 'cutAngles' }
  | { k: 'edgeCuts' }
  | { k: 'slantCuts' }
  | { k: 'vec3List' }
  | { k: 'polygonFaces' }
  | { k: 'booleanFaces' }
  | { k: 'meshMaterials' }
  | { k: 'sourceMaterials' }
  | { k: 'plainList' }
  | { k: 'mergedGeometry' };

/**
 * When a field is written:
 * always   - always (a missing value takes the type's default)
 * set      - when it has a value
 * nonEmpty - lists only when not empty
 * below1   - numbers only when below 1
 */
export type Presence = 'always' | 'set' | 'nonEmpty' | 'below1';

export interface FieldSpec {
  name: string;
  kind: FieldKind;
  presence: Presence;
  /** Without a valid value the record cannot be repaired. */
  essential?: boolean;
}

const f = (name: string, kind: FieldKind, presence: Presence, essential = false): FieldSpec => ({
  name,
  kind,
  presence,
  essential,
});

const STANDARD_FIELDS: FieldSpec[] = [
  f('standardRef', { k: 'standardRef' }, 'set'),
  f('unitPrice', { k: 'number' }, 'set'),
  f('specificGravity', { k: 'number' }, 'set'),
  f('brandName', { k: 'string', max: 1000 }, 'set'),
  f('remarks', { k: 'string', max: 10000 }, 'set'),
];

const BOX_FIELDS: FieldSpec[] = [
  f('cutAngles', { k: 'cutAngles' }, 'always'),
  f('edgeCuts', { k: 'edgeCuts' }, 'nonEmpty'),
  ...STANDARD_FIELDS,
  f('legacyStandardSize', { k: 'vec3' }, 'set'),
  f('opacity', { k: 'unit' }, 'below1'),
];

const LINE_FIELDS = (withValuePosition: boolean): FieldSpec[] => [
  f('linePattern', { k: 'int' }, 'always'),
  f('auxLinePattern', { k: 'int' }, 'always'),
  f('lineWidth', { k: 'number' }, 'always'),
  f('arrowType', { k: 'enum', values: ARROW_TYPES }, 'always'),
  f('textVisible', { k: 'bool' }, 'always'),
  ...(withValuePosition ? [f('valuePosition', { k: 'enum', values: VALUE_POSITIONS }, 'always')] : []),
];

/** The type fields of each object type, in the order they are written. */
export const TYPE_FIELDS: Record<ObjectType, FieldSpec[]> = {
  lumber: BOX_FIELDS,
  board: BOX_FIELDS,
  cylinder: [
    ...STANDARD_FIELDS,
    f('legacyStandardSize', { k: 'vec3' }, 'set'),
    f('opacity', { k: 'unit' }, 'below1'),
    f('roundEdgeCuts', { k: 'edgeCuts' }, 'nonEmpty'),
  ],
  roundBoard: [...STANDARD_FIELDS, f('opacity', { k: 'unit' }, 'below1'), f('roundEdgeCuts', { k: 'edgeCuts' }, 'nonEmpty')],
  tube: [
    f('thickness', { k: 'number' }, 'always'),
    f('subType', { k: 'enum', values: TUBE_SUB_TYPES }, 'always'),
    ...STANDARD_FIELDS,
    f('opacity', { k: 'unit' }, 'set'),
    f('slantCuts', { k: 'slantCuts' }, 'nonEmpty'),
  ],
  waveBoard: [
    f('thickness', { k: 'number' }, 'always'),
    f('subType', { k: 'enum', values: WAVE_SUB_TYPES }, 'always'),
    ...STANDARD_FIELDS,
    f('opacity', { k: 'unit' }, 'set'),
    f('slantCuts', { k: 'slantCuts' }, 'nonEmpty'),
  ],
  wireMesh: [
    f('subType', { k: 'enum', values: WIRE_MESH_SUB_TYPES }, 'always'),
    f('cellSize', { k: 'number' }, 'set'),
    ...STANDARD_FIELDS,
    f('opacity', { k: 'unit' }, 'set'),
    f('slantCuts', { k: 'slantCuts' }, 'nonEmpty'),
  ],
  steelProfile: [
    f('shape', { k: 'enum', values: STEEL_SHAPES }, 'always'),
    f('material', { k: 'enum', values: STEEL_MATERIALS }, 'always'),
    f('thickness', { k: 'number' }, 'always'),
    ...STANDARD_FIELDS,
    f('opacity', { k: 'unit' }, 'set'),
    f('slantCuts', { k: 'slantCuts' }, 'nonEmpty'),
  ],
  extrude: [
    f('extrudeShape', { k: 'enum', values: EXTRUDE_SHAPES }, 'always'),
    f('standardRef', { k: 'standardRef' }, 'set'),
    f('unitPrice', { k: 'number' }, 'set'),
    f('specificGravity', { k: 'number' }, 'set'),
    f('holeDiameter', { k: 'number' }, 'set'),
    f('topDiameter', { k: 'number' }, 'set'),
    f('text', { k: 'string', max: 10000 }, 'set'),
    f('textAspectRatio', { k: 'number' }, 'set'),
  ],
  polygon: [
    f('modelName', { k: 'string', max: 2000 }, 'always'),
    f('vertices', { k: 'vec3List' }, 'always', true),
    f('faces', { k: 'polygonFaces' }, 'always', true),
    f('materials', { k: 'meshMaterials' }, 'set'),
    f('weightG', { k: 'number' }, 'set'),
    f('unitPrice', { k: 'number' }, 'set'),
    f('snapVertices', { k: 'vec3List' }, 'set'),
    f('noOutline', { k: 'bool' }, 'set'),
  ],
  boolean: [
    f('vertices', { k: 'vec3List' }, 'always', true),
    f('faces', { k: 'booleanFaces' }, 'always', true),
    f('sourceMaterials', { k: 'sourceMaterials' }, 'always'),
    f('opacity', { k: 'unit' }, 'below1'),
  ],
  merged: [
    f('operation', { k: 'enum', values: MERGE_OPERATIONS }, 'always', true),
    f('originalModels', { k: 'plainList' }, 'always', true),
    f('baseMaterialIndex', { k: 'int' }, 'always'),
    f('mergedGeometry', { k: 'mergedGeometry' }, 'always'),
  ],
  screw: [
    f('diameterIndex', { k: 'int' }, 'always'),
    f('screwLength', { k: 'number' }, 'always'),
    f('layout', { k: 'enum', values: SCREW_LAYOUTS }, 'always'),
    f('orientation', { k: 'enum', values: SCREW_ORIENTATIONS }, 'always'),
    f('screwType', { k: 'enum', values: SCREW_TYPES }, 'always'),
    f('showDimension', { k: 'bool' }, 'always'),
    f('screwColor', { k: 'string', max: 64 }, 'set'),
    f('lineColor', { k: 'string', max: 64 }, 'set'),
    f('linePattern1', { k: 'number' }, 'set'),
    f('linePattern2', { k: 'number' }, 'set'),
    f('lineWidth', { k: 'number' }, 'set'),
    f('screwPosition', { k: 'number' }, 'set'),
  ],
  dimension: [
    ...LINE_FIELDS(true),
    f('symbol', { k: 'string', max: 100 }, 'always'),
    f('fontSize', { k: 'number' }, 'always'),
    f('billboard', { k: 'bool' }, 'always'),
    f('ordinateGroupId', { k: 'string', max: 200 }, 'set'),
    f('ordinateIsOrigin', { k: 'bool' }, 'set'),
    f('ordinateTextLevel', { k: 'int' }, 'set'),
  ],
  protractor: [
    f('angle', { k: 'number' }, 'always'),
    ...LINE_FIELDS(false),
    f('fontSize', { k: 'number' }, 'always'),
    f('billboard', { k: 'bool' }, 'always'),
  ],
  comment: [
    f('text', { k: 'string', max: 100000 }, 'always'),
    f('arrowPoint', { k: 'vec3' }, 'always'),
    f('fontSize', { k: 'number' }, 'always'),
    f('backgroundColor', { k: 'colorRGBA' }, 'always'),
    f('billboard', { k: 'bool' }, 'always'),
  ],
  picture: [
    f('imageBase64', { k: 'string' }, 'always', true),
    f('imageMimeType', { k: 'string', max: 200 }, 'always'),
    f('aspectRatioFixed', { k: 'bool' }, 'always'),
    f('aspectRatio', { k: 'number' }, 'always'),
    f('dispPattern', { k: 'int' }, 'always'),
    f('contentRotation', { k: 'number' }, 'always'),
  ],
  textBoard: [
    f('text', { k: 'string', max: 100000 }, 'always'),
    f('fontSize', { k: 'number' }, 'always'),
    f('fontFamily', { k: 'string', max: 500 }, 'always'),
    f('bold', { k: 'bool' }, 'always'),
    f('italic', { k: 'bool' }, 'always'),
    f('backgroundColor', { k: 'colorRGBA' }, 'always'),
    f('frameVisible', { k: 'bool' }, 'always'),
    f('contentRotation', { k: 'number' }, 'always'),
  ],
};

export const EDGE_CUT_MODE_VALUES = EDGE_CUT_MODES;
