import { describe, expect, it } from 'vitest';
import { placeAtPoint, placeBelowAnchor, placeMenuPopup, placeSubmenu, placeTooltip, rectOf } from './popupPlacement';

const view = { width: 1000, height: 800 };
const windowBox = rectOf(0, 0, 1000, 800);
const tip = { width: 100, height: 30 };

describe('tooltip placement', () => {
  it('centres above the anchor at the offset', () => {
    const placed = placeTooltip({ anchor: rectOf(450, 400, 100, 20), tooltip: tip, placement: 'top', offset: 10, clip: windowBox });
    expect(placed).toEqual({ left: 450, top: 360, side: 'top', arrow: 50 });
  });

  it('flips to the bottom for an element touching the top edge', () => {
    const placed = placeTooltip({ anchor: rectOf(450, 0, 100, 20), tooltip: tip, placement: 'top', offset: 10, clip: windowBox });
    expect(placed.side).toBe('bottom');
    expect(placed.top).toBe(30);
  });

  it.each([
    ['bottom', rectOf(450, 780, 100, 20), 'top'],
    ['left', rectOf(0, 400, 50, 20), 'right'],
    ['right', rectOf(950, 400, 50, 20), 'left'],
  ] as const)('flips %s to %s near the edge', (placement, anchor, side) => {
    expect(placeTooltip({ anchor, tooltip: tip, placement, offset: 10, clip: windowBox }).side).toBe(side);
  });

  it('clamps 4 px inside the clip box and keeps the arrow 12 px from the ends', () => {
    const placed = placeTooltip({ anchor: rectOf(0, 400, 10, 20), tooltip: tip, placement: 'top', offset: 10, clip: windowBox });
    expect(placed.left).toBe(4);
    expect(placed.arrow).toBe(12);
  });

  it('stays inside a scrolling ancestor', () => {
    const clip = rectOf(100, 100, 300, 300);
    const placed = placeTooltip({ anchor: rectOf(120, 110, 40, 20), tooltip: tip, placement: 'top', offset: 10, clip });
    expect(placed.side).toBe('bottom');
    expect(placed.left).toBe(104);
  });

  it('a top tooltip over the window buttons moves below the anchor', () => {
    const corner = rectOf(0, 0, 72, 48);
    const placed = placeTooltip({ anchor: rectOf(20, 50, 30, 20), tooltip: tip, placement: 'top', offset: 10, clip: windowBox, avoid: corner });
    expect(placed.side).toBe('bottom');
    expect(placed.top).toBe(80);
  });

  it('a tooltip that cannot switch sides is pushed below the window buttons', () => {
    const corner = rectOf(0, 0, 72, 48);
    const placed = placeTooltip({ anchor: rectOf(2, 30, 4, 10), tooltip: tip, placement: 'right', offset: 10, clip: windowBox, avoid: corner });
    expect(placed).toMatchObject({ side: 'right', left: 16, top: 52 });
  });

  it('is pushed to the right of the window buttons when that is the shorter move', () => {
    const corner = rectOf(0, 0, 72, 48);
    const placed = placeTooltip({ anchor: rectOf(10, 4, 20, 20), tooltip: tip, placement: 'right', offset: 10, clip: windowBox, avoid: corner });
    expect(placed).toMatchObject({ side: 'right', left: 76, top: 4 });
  });
});

describe('popup placement', () => {
  it('opens below with a 2 px gap, flips above near the bottom, moves left near the right edge', () => {
    expect(placeBelowAnchor(rectOf(100, 100, 80, 20), { width: 160, height: 200 }, view)).toEqual({ left: 100, top: 122 });
    expect(placeBelowAnchor(rectOf(100, 700, 80, 20), { width: 160, height: 200 }, view)).toEqual({ left: 100, top: 498 });
    expect(placeBelowAnchor(rectOf(950, 100, 40, 20), { width: 160, height: 200 }, view).left).toBe(836);
  });

  it('keeps a context menu 4 px inside the window', () => {
    expect(placeAtPoint(990, 790, { width: 180, height: 100 }, view)).toEqual({ left: 816, top: 696 });
    expect(placeAtPoint(10, 10, { width: 180, height: 100 }, view)).toEqual({ left: 10, top: 10 });
  });

  it('aligns a menu-bar popup to its button, or ends it at the button right edge', () => {
    expect(placeMenuPopup(rectOf(10, 0, 50, 24), { width: 200, height: 100 }, view)).toEqual({ left: 10, top: 24 });
    expect(placeMenuPopup(rectOf(900, 0, 50, 24), { width: 200, height: 100 }, view)).toEqual({ left: 750, top: 24 });
  });

  it('puts a submenu at the item right edge minus 2, or on its left side', () => {
    expect(placeSubmenu(rectOf(100, 100, 200, 24), { width: 180, height: 100 }, view)).toEqual({ left: 298, top: 96 });
    expect(placeSubmenu(rectOf(700, 100, 200, 24), { width: 180, height: 100 }, view)).toEqual({ left: 522, top: 96 });
  });
});
