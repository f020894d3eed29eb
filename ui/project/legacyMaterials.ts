// The stock material codes of legacy files and what each becomes.
import type { SteelMaterial, SteelShape, TubeSubType, WaveSubType, WireMeshSubType } from '../model/types';

export type LegacyMaterial =
  | { kind: 'waveBoard'; subType: WaveSubType }
  | { kind: 'steelProfile'; shape: SteelShape; material: SteelMaterial }
  | { kind: 'wireMesh'; subType: WireMeshSubType }
  | { kind: 'tube'; subType: TubeSubType };

const wave = (subType: WaveSubType): LegacyMaterial => ({ kind: 'waveBoard', subType });
const steel = (shape: SteelShape, material: SteelMaterial): LegacyMaterial => ({ kind: 'steelProfile', shape, material });
const mesh = (subType: WireMeshSubType): LegacyMaterial => ({ kind: 'wireMesh', subType });
const tube = (subType: TubeSubType): LegacyMaterial => ({ kind: 'tube', subType });

/** Code, name and material, by code. */
export const LEGACY_MATERIALS: readonly (readonly [number, string, LegacyMaterial])[] = [
  [0, 'diyMatTypeWaveBoard1', wave('sineSmall')],
  [1, 'diyMatTypeWaveBoard2', wave('trapezoidal')],
  [2, 'diyMatTypeSteelMaterial1', steel('lAngle', 'steel')],
  [3, 'diyMatTypeSteelMaterial2', steel('flatBar', 'steel')],
  [4, 'diyMatTypeSteelMaterial3', steel('squareTube', 'steel')],
  [5, 'diyMatTypeSteelMaterial4', steel('channel', 'steel')],
  [6, 'diyMatTypeAlumiMaterial1', steel('lAngle', 'alumi')],
  [7, 'diyMatTypeAlumiMaterial2', steel('flatBar', 'alumi')],
  [8, 'diyMatTypeAlumiMaterial3', steel('squareTube', 'alumi')],
  [9, 'diyMatTypeAlumiMaterial4', steel('channel', 'alumi')],
  [10, 'diyMatTypeSteelMaterial5', steel('hBeam', 'steel')],
  [11, 'diyMatTypeSteelMaterial6', steel('cBeam', 'steel')],
  [12, 'diyMatTypeSteelMaterial7', steel('tBeam', 'steel')],
  [13, 'diyMatTypeWireMesh1', mesh('hex')],
  [14, 'diyMatTypeWireMesh2', mesh('square')],
  [15, 'diyMatTypeWireMesh3', mesh('diamond')],
  [16, 'diyTubeMaterial1', tube('pvc')],
  [17, 'diyTubeMaterial2', tube('steel')],
  [18, 'diyTubeMaterial3', tube('coated')],
  [19, 'diyTubeMaterial4', tube('plated')],
  [20, 'diyMatTypeSteelMaterialC1', steel('lAngle', 'steel')],
  [21, 'diyMatTypeSteelMaterialC2', steel('flatBar', 'steel')],
  [22, 'diyMatTypeSteelMaterialC3', steel('squareTube', 'steel')],
  [23, 'diyMatTypeSteelMaterialC4', steel('channel', 'steel')],
  [24, 'diyMatTypeAlumiMaterialC1', steel('lAngle', 'alumi')],
  [25, 'diyMatTypeAlumiMaterialC2', steel('flatBar', 'alumi')],
  [26, 'diyMatTypeAlumiMaterialC3', steel('squareTube', 'alumi')],
  [27, 'diyMatTypeAlumiMaterialC4', steel('channel', 'alumi')],
  [28, 'diyMatTypeSteelMaterialC5', steel('hBeam', 'steel')],
  [29, 'diyMatTypeSteelMaterialC6', steel('cBeam', 'steel')],
  [30, 'diyMatTypeSteelMaterialC7', steel('tBeam', 'steel')],
  [31, 'diyTubeMaterialCustom1', tube('pvc')],
  [32, 'diyTubeMaterialCustom2', tube('steel')],
  [33, 'diyTubeMaterialCustom3', tube('coated')],
  [34, 'diyTubeMaterialCustom4', tube('plated')],
];

const BY_CODE = new Map(LEGACY_MATERIALS.map(([code, , m]) => [String(code), m]));
const BY_NAME = new Map(LEGACY_MATERIALS.map(([, name, m]) => [name, m]));

/** The material of a code given as its number or its name; null for any other code (a board). */
export function legacyMaterialOf(code: string | null | undefined): LegacyMaterial | null {
  const t = (code ?? '').trim();
  if (t === '') return null;
  if (/^[+-]?\d+$/.test(t)) return BY_CODE.get(String(Number(t))) ?? null;
  return BY_NAME.get(t) ?? null;
}

const PITCH_SCALE: Record<WireMeshSubType, number> = { hex: 10, square: 20, diamond: 10 };

/** The wire-mesh cell size of a legacy pitch, or undefined when the pitch is not positive. */
export function wireMeshCellSize(subType: WireMeshSubType, pitch: number | null): number | undefined {
  return pitch !== null && pitch > 0 ? pitch * PITCH_SCALE[subType] : undefined;
}
