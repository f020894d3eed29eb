import { describe, expect, it } from 'vitest';
import { captureCrop, logoForLuminance, logoPlacement, meanLuminance, LOGO_FOR_DARK, LOGO_FOR_LIGHT } from './capture';

describe('capture crop', () => {
  it('scales a rectangle by the device pixel ratio', () => {
    expect(captureCrop({ left: 10, top: 20, width: 100, height: 50 }, 800, 600, 1600, 1200)).toEqual({ sx: 20, sy: 40, sw: 200, sh: 100 });
  });
  it('clips to the canvas', () => {
    expect(captureCrop({ left: -10, top: 590, width: 50, height: 50 }, 800, 600, 800, 600)).toEqual({ sx: 0, sy: 590, sw: 40, sh: 10 });
  });
  it.each([
    [{ left: 900, top: 0, width: 50, height: 50 }, 800, 600, 800, 600],
    [{ left: 0, top: 0, width: 50, height: 50 }, 0, 600, 800, 600],
    [{ left: 0, top: 0, width: 50, height: 50 }, 800, 600, 800, 0],
  ])('gives no crop outside or without a size', (rect, cw, ch, pw, ph) => {
    expect(captureCrop(rect, cw, ch, pw, ph)).toBeNull();
  });
});

describe('logo placement', () => {
  it.each<[number, number, number | null]>([
    [300, 200, 96],
    [150, 200, 75],
    [90, 200, null],
    [2000, 1000, 320],
  ])('a picture %s px wide gets a logo %s px wide', (W, H, width) => {
    const place = logoPlacement(W, H, 400, 100);
    expect(place?.width ?? null).toBe(width);
  });
  it('puts the logo in the bottom-right corner with its margin', () => {
    expect(logoPlacement(300, 200, 400, 100)).toEqual({ x: 300 - 96 - 6, y: 200 - 24 - 6, width: 96, height: 24 });
  });
  it('drops a logo taller than half the picture', () => {
    expect(logoPlacement(300, 40, 400, 100)).toBeNull();
    expect(logoPlacement(300, 200, 0, 100)).toBeNull();
  });
});

describe('logo colouring', () => {
  const fill = (n: number, rgb: [number, number, number]) => Uint8ClampedArray.from({ length: n * 4 }, (_, i) => (i % 4 === 3 ? 255 : rgb[i % 4]));
  it('samples every fourth pixel and picks by luminance', () => {
    expect(meanLuminance(new Uint8ClampedArray(0))).toBe(255);
    expect(meanLuminance(fill(8, [255, 255, 255]))).toBeCloseTo(255);
    expect(logoForLuminance(meanLuminance(fill(8, [230, 240, 250])))).toBe(LOGO_FOR_LIGHT);
    expect(logoForLuminance(meanLuminance(fill(8, [40, 30, 20])))).toBe(LOGO_FOR_DARK);
    // only pixels 0 and 4 are sampled: a bright pixel between them changes nothing
    const mixed = fill(8, [0, 0, 0]);
    mixed.set([255, 255, 255], 4);
    expect(meanLuminance(mixed)).toBe(0);
  });
});
