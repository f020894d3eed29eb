// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import { CanvasHoverFollower } from './canvasHoverFollower';

function canvasIn(parent: HTMLElement): HTMLCanvasElement {
  const canvas = document.createElement('canvas');
  parent.appendChild(canvas);
  return canvas;
}

describe('CanvasHoverFollower', () => {
  it('moves its listener to a new canvas, reports the parent, and lets go on dispose', () => {
    const parentA = document.createElement('div');
    const parentB = document.createElement('div');
    const a = canvasIn(parentA);
    const b = canvasIn(parentB);
    let now: HTMLCanvasElement | null = null;
    const seen: EventTarget[] = [];
    const follower = new CanvasHoverFollower(() => now, (e) => seen.push(e.currentTarget!));

    expect(follower.follow()).toBeNull();
    now = a;
    expect(follower.follow()).toBe(parentA);
    expect(follower.follow()).toBe(parentA);
    a.dispatchEvent(new MouseEvent('mousemove'));
    expect(seen).toEqual([a]);

    now = b;
    expect(follower.follow()).toBe(parentB);
    expect(follower.canvas).toBe(b);
    a.dispatchEvent(new MouseEvent('mousemove'));
    b.dispatchEvent(new MouseEvent('mousemove'));
    expect(seen).toEqual([a, b]);

    follower.dispose();
    b.dispatchEvent(new MouseEvent('mousemove'));
    expect(seen).toEqual([a, b]);
    expect(follower.canvas).toBeNull();
  });
});
