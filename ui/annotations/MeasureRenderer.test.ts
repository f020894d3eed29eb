// @vitest-environment happy-dom
import { beforeEach, describe, expect, it } from 'vitest';
import { PerspectiveCamera, Vector3 } from 'three';
import { settingsStore } from '../foundation/settingsStore';
import { MeasureRenderer } from './MeasureRenderer';

beforeEach(() => settingsStore.setState({ lengthUnit: 'metric' } as never));

describe('MeasureRenderer', () => {
  it('labels the main line and the legs long enough to show', () => {
    const r = new MeasureRenderer();
    r.show();
    r.updateEnd(new Vector3(1, 0, 0));
    expect(r.labelTexts()).toEqual([]);
    r.setStartPoint(new Vector3(0, 0, 0));
    r.updateEnd(new Vector3(0.3, 0, 0.4));
    expect(r.labelTexts()).toEqual(['500 mm', 'X: +300 mm', 'Z: +400 mm']);
    expect(r.getCurrentPoints()!.end.toArray()).toEqual([0.3, 0, 0.4]);
    r.updateEnd(null);
    expect(r.labelTexts()).toEqual([]);
    expect(r.getCurrentPoints()).toBeNull();
    r.dispose();
  });

  it('sets the line resolution and pixel dashes; hiding forgets both points', () => {
    const r = new MeasureRenderer();
    r.show();
    r.setStartPoint(new Vector3(0, 0, 0));
    r.updateEnd(new Vector3(0.2, 0.1, 0));
    const camera = new PerspectiveCamera(40, 2, 0.01, 100);
    camera.position.set(0, 0, 2);
    r.updateScale(camera, 800, 400);
    const legs = r.group.children.filter((c) => (c as { material?: { dashed?: boolean } }).material?.dashed) as unknown as { material: { resolution: { x: number; y: number }; dashSize: number; gapSize: number } }[];
    expect(legs).toHaveLength(3);
    expect([legs[0].material.resolution.x, legs[0].material.resolution.y]).toEqual([800, 400]);
    expect(legs[0].material.dashSize).toBeCloseTo(2 * legs[0].material.gapSize, 12);
    r.hide();
    expect(r.group.visible).toBe(false);
    expect(r.getCurrentPoints()).toBeNull();
    r.dispose();
  });
});
