// The dimension fields of the size form per target type: what each shows and what it sets.
import type { Standard } from './standardTypes';

export interface SizeField {
  id: string;
  labelKey: string;
  /** The axis letter shown after the label (lumber and boards). */
  axis?: 'x' | 'y' | 'z';
  /** Display step in millimetres. */
  step: number;
  get(standard: Standard): number | undefined;
  set(standard: Standard, metres: number): Standard;
}

const withSize = (s: Standard, change: Partial<Standard['size']>): Standard => ({ ...s, size: { ...s.size, ...change } });

const x = (labelKey: string, axis = false): SizeField => ({
  id: 'x',
  labelKey,
  axis: axis ? 'x' : undefined,
  step: 0.1,
  get: (s) => s.size.x,
  set: (s, v) => withSize(s, { x: v }),
});
const y = (labelKey: string, axis = false): SizeField => ({
  id: 'y',
  labelKey,
  axis: axis ? 'y' : undefined,
  step: 0.1,
  get: (s) => s.size.y,
  set: (s, v) => withSize(s, { y: v }),
});
const z = (labelKey: string, axis = false): SizeField => ({
  id: 'z',
  labelKey,
  axis: axis ? 'z' : undefined,
  step: 0.1,
  get: (s) => s.size.z,
  set: (s, v) => withSize(s, { z: v }),
});
const diameter = (labelKey: string): SizeField => ({
  id: 'xy',
  labelKey,
  step: 0.1,
  get: (s) => s.size.x,
  set: (s, v) => withSize(s, { x: v, y: v }),
});
const own = (id: 'tubeThickness' | 'waveThickness' | 'wireMeshCellSize' | 'steelThickness', labelKey: string, step = 0.1): SizeField => ({
  id,
  labelKey,
  step,
  get: (s) => s[id],
  set: (s, v) => ({ ...s, [id]: v }),
});

/** The fields of a standard's size form, in order. */
export function sizeFieldsOf(standard: Standard): SizeField[] {
  switch (standard.targetType) {
    case 'tube':
      return [diameter('catalog.fieldOuterDiameter'), z('catalog.fieldLength'), own('tubeThickness', 'catalog.fieldWallThickness')];
    case 'waveBoard':
      return [x('catalog.fieldWidth'), z('catalog.fieldLength'), own('waveThickness', 'catalog.fieldSheetThickness', 0.01)];
    case 'wireMesh':
      return [x('catalog.fieldWidth'), y('catalog.fieldThickness'), z('catalog.fieldLength'), own('wireMeshCellSize', 'catalog.fieldMeshCell')];
    case 'steelProfile': {
      const flat = standard.steelShape === 'flatBar';
      const wall: SizeField = {
        ...own('steelThickness', 'catalog.fieldWallThickness'),
        // a flat bar is as high as its wall is thick
        set: (s, v) => (s.steelShape === 'flatBar' ? { ...withSize(s, { y: v }), steelThickness: v } : { ...s, steelThickness: v }),
      };
      return flat
        ? [x('catalog.fieldWidth'), z('catalog.fieldLength'), wall]
        : [x('catalog.fieldWidth'), y('catalog.fieldHeight'), z('catalog.fieldLength'), wall];
    }
    case 'lumber':
      return [x('catalog.fieldWidth', true), y('catalog.fieldHeight', true), z('catalog.fieldLength', true)];
    case 'board':
      return [x('catalog.fieldWidth', true), y('catalog.fieldBoardThickness', true), z('catalog.fieldLength', true)];
    case 'cylinder':
      return [diameter('catalog.fieldDiameter'), z('catalog.fieldLength')];
    case 'roundBoard':
      return [diameter('catalog.fieldDiameter'), z('catalog.fieldThickness')];
    default:
      return [x('catalog.fieldWidth', true), y('catalog.fieldHeight', true), z('catalog.fieldLength', true)];
  }
}
