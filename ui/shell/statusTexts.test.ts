import { describe, expect, it } from 'vitest';
import { i18n } from '../foundation/i18n';
import { graphicsValue, navHintLabel } from './StatusBar';
import { alignIconRotation } from './ViewToolbar';
import { paletteDisabled } from './TransformToolPalette';

const en = i18n.getFixedT('en') as (key: string, params?: Record<string, unknown>) => string;

describe('status bar texts', () => {
  it('joins the navigation pairs of the style', () => {
    expect(navHintLabel('trackpad', en)).toBe('Two fingers: Pan, Shift + two fingers: Rotate, Ctrl + two fingers: Zoom');
    expect(navHintLabel(null, en)).toBe(navHintLabel('trackpad', en));
    expect(navHintLabel('mouse', en)).toMatch(/^Middle button: Pan, /);
  });

  it.each<[string, number | undefined, string]>([
    ['auto', 3, 'Auto'],
    ['manual', 2, '1.25'],
    ['manual', 0, '0.75'],
    ['manual', undefined, '1.00'],
  ])('graphics %s step %s reads %s', (quality, step, text) => {
    expect(graphicsValue(quality, step, en)).toBe(text);
  });
});

describe('toolbar rules', () => {
  it.each<['fb' | 'lr' | 'tb', number, number, number]>([
    ['fb', 180, 60, 180],
    ['lr', 30, 60, -60],
    ['lr', 30, 120, 120],
    ['tb', 45, 60, 0],
  ])('%s icons at azimuth %s, polar %s turn %s degrees', (axis, az, polar, turn) => {
    expect(alignIconRotation(axis, az, polar)).toBe(turn);
  });

  const model = (shape: boolean, edge: boolean) => ({ isShapeEditable: () => shape, isEdgeCutEditable: () => edge });
  it.each([
    ['no primary', null, 1, { scale: false, edge: false }],
    ['editable, one selected', model(true, true), 1, { scale: false, edge: false }],
    ['editable, two selected', model(true, true), 2, { scale: false, edge: true }],
    ['not edge-cut editable', model(true, false), 1, { scale: false, edge: true }],
    ['not shape editable', model(false, true), 1, { scale: true, edge: true }],
  ] as const)('palette with %s', (_name, primary, count, expected) => {
    expect(paletteDisabled(primary, count)).toEqual(expected);
  });
});
