// The value a balloon edits, as the engine hands it over, and its texts.
import { formatLength, resolveLengthUnit, type UnitSystem } from '../foundation/units';
import type { BalloonContext, ScreenPoint } from '../viewport/manipulatorPort';

export type { BalloonContext, ScreenPoint } from '../viewport/manipulatorPort';

export interface BalloonState {
  visible: boolean;
  point: ScreenPoint;
  context: BalloonContext | null;
  expanded: boolean;
  persistent: boolean;
  subLabel: string | null;
  fieldText: string;
  /** Select the whole field when it opens (false when a typed character opened it). */
  selectField: boolean;
  /** Bumped on each change; the view reads state through it. */
  version: number;
}

export const REPEAT_INITIAL_DELAY_MS = 400;
export const REPEAT_INTERVAL_MS = 60;

/** The collapsed text: one decimal, trailing zeros trimmed, with the unit. */
export function balloonValueText(value: number, unit: string, lengthUnit?: UnitSystem): string {
  if (unit === 'length') {
    return formatLength(value, { decimals: 1, trimTrailingZeros: true, unitOverride: lengthUnit ?? resolveLengthUnit() });
  }
  return `${value.toFixed(1)}${unit}`;
}

/** The field's text: as the collapsed text, without the unit for lengths. */
export function balloonFieldText(value: number, unit: string, lengthUnit?: UnitSystem): string {
  if (unit === 'length') {
    return formatLength(value, { decimals: 1, trimTrailingZeros: true, withUnit: false, unitOverride: lengthUnit ?? resolveLengthUnit() });
  }
  return value.toFixed(1);
}

/** The unit shown beside the field (none for lengths: the field reads any length unit). */
export function balloonFieldUnit(unit: string): string {
  return unit === 'length' ? '' : unit;
}

/** "+" stays enabled while the value is below the maximum by more than 1 % of a step. */
export function canStepUp(context: Pick<BalloonContext, 'currentValue' | 'stepSize' | 'max'>): boolean {
  return context.max === undefined || context.currentValue < context.max - context.stepSize * 0.01;
}

export function canStepDown(context: Pick<BalloonContext, 'currentValue' | 'stepSize' | 'min'>): boolean {
  return context.min === undefined || context.currentValue > context.min + context.stepSize * 0.01;
}
