// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act } from 'react';
import { settingsStore } from '../foundation/settingsStore';
import '../foundation/testUtils';
import { ManipulatorBalloon } from './ManipulatorBalloon';
import type { BalloonContext } from './balloonContext';

let parent: HTMLElement;
let balloon: ManipulatorBalloon;
let deltas: number[];

function resizeContext(currentValue: number, max?: number): BalloonContext {
  return { unit: 'length', currentValue, stepSize: 0.0005, min: 0.001, max, onApplyDelta: (d) => deltas.push(d) };
}

const q = (selector: string) => parent.querySelector(selector);
const input = () => q('.manipulator-balloon-input') as HTMLInputElement;

function type(text: string) {
  act(() => {
    const el = input();
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
    setter.call(el, text);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

function key(k: string, target: Element = input()): KeyboardEvent {
  const event = new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true });
  act(() => {
    target.dispatchEvent(event);
  });
  return event;
}

function press(selector: string) {
  act(() => {
    q(selector)!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true }));
  });
}

function release() {
  act(() => {
    window.dispatchEvent(new MouseEvent('mouseup', { bubbles: true }));
  });
}

beforeEach(() => {
  settingsStore.getState().setLengthUnit('metric');
  deltas = [];
  parent = document.createElement('div');
  document.body.appendChild(parent);
  balloon = new ManipulatorBalloon();
  act(() => balloon.attach(parent));
});

afterEach(() => {
  act(() => balloon.dispose());
  parent.remove();
  vi.useRealTimers();
});

describe('the value balloon', () => {
  it('shows the collapsed value at the screen point, with a sub-label', () => {
    act(() => balloon.show({ x: 120, y: 80 }, resizeContext(0.6)));
    act(() => balloon.setSubLabel('Step 5°'));
    const wrapper = q('.manipulator-balloon-wrapper') as HTMLElement;
    expect(wrapper.style.left).toBe('120px');
    expect(wrapper.style.zIndex).toBe('50');
    expect(q('.manipulator-balloon-collapsed')?.textContent).toContain('600 mm');
    expect(q('.manipulator-balloon-sublabel')?.textContent).toBe('Step 5°');
  });

  it('opens the field with a typed character and applies "1200/2" on Enter as 600 mm', () => {
    act(() => balloon.show({ x: 0, y: 0 }, resizeContext(0.5)));
    let taken = false;
    act(() => {
      taken = balloon.beginInputWithChar('1');
    });
    expect(taken).toBe(true);
    expect(input().value).toBe('1');
    type('1200/2');
    key('Enter');
    expect(deltas).toHaveLength(1);
    expect(deltas[0]).toBeCloseTo(0.1, 9);
    expect(balloon.isExpanded).toBe(false);
    expect(q('.manipulator-balloon-collapsed')?.textContent).toContain('600 mm');
  });

  it('restores the field and applies nothing for unreadable text; Escape applies nothing', () => {
    act(() => balloon.show({ x: 0, y: 0 }, resizeContext(0.6)));
    act(() => balloon.expand());
    expect(input().value).toBe('600');
    type('abc');
    key('Enter');
    expect(deltas).toEqual([]);
    act(() => balloon.expand());
    expect(input().value).toBe('600');
    type('700');
    key('Escape');
    expect(deltas).toEqual([]);
    expect(balloon.isExpanded).toBe(false);
  });

  it('applies on Tab and keeps the key from the page', () => {
    const pageKeys = vi.fn();
    window.addEventListener('keydown', pageKeys);
    act(() => balloon.show({ x: 0, y: 0 }, resizeContext(0.6)));
    act(() => {
      balloon.beginInputWithChar('+');
    });
    type('+10');
    const event = key('Tab');
    expect(event.defaultPrevented).toBe(true);
    expect(deltas[0]).toBeCloseTo(0.01, 9);
    key('Enter', document.body);
    window.removeEventListener('keydown', pageKeys);
    // only the key sent to the page itself arrives there
    expect(pageKeys).toHaveBeenCalledTimes(1);
  });

  it('takes no character while hidden or already typing', () => {
    expect(balloon.beginInputWithChar('5')).toBe(false);
    act(() => balloon.show({ x: 0, y: 0 }, resizeContext(0.6)));
    act(() => balloon.expand());
    expect(balloon.beginInputWithChar('5')).toBe(false);
  });

  it('repeats a held + after 400 ms every 60 ms, stops at the maximum and greys the button', () => {
    vi.useFakeTimers();
    act(() => balloon.show({ x: 0, y: 0 }, resizeContext(1.818, 1.82)));
    act(() => balloon.expand());
    press('.manipulator-balloon-plus');
    expect(deltas).toHaveLength(1);
    act(() => {
      vi.advanceTimersByTime(399);
    });
    expect(deltas).toHaveLength(1);
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(deltas).toHaveLength(2);
    act(() => {
      vi.advanceTimersByTime(60 * 10);
    });
    expect(deltas).toHaveLength(4);
    expect(balloon.getState().context!.currentValue).toBeCloseTo(1.82, 9);
    const plus = q('.manipulator-balloon-plus') as HTMLElement;
    expect(plus.style.opacity).toBe('0.4');
    expect(plus.style.cursor).toBe('not-allowed');
    press('.manipulator-balloon-plus');
    expect(deltas).toHaveLength(4);
    release();
  });

  it('stops repeating when the button is released anywhere', () => {
    vi.useFakeTimers();
    act(() => balloon.show({ x: 0, y: 0 }, { ...resizeContext(0.6), min: undefined }));
    act(() => balloon.expand());
    press('.manipulator-balloon-minus');
    act(() => {
      vi.advanceTimersByTime(400 + 60);
    });
    release();
    act(() => {
      vi.advanceTimersByTime(1000);
    });
    expect(deltas).toHaveLength(3);
    expect(deltas.every((d) => Math.abs(d + 0.0005) < 1e-12)).toBe(true);
  });

  it('ignores hide while persistent; forceHide clears it', () => {
    act(() => balloon.show({ x: 0, y: 0 }, resizeContext(0.6)));
    act(() => balloon.setPersistent(true));
    act(() => balloon.hide());
    expect(balloon.isVisible).toBe(true);
    act(() => balloon.forceHide());
    expect(balloon.isVisible).toBe(false);
    expect(balloon.getState().context).toBeNull();
    expect(q('.manipulator-balloon')).toBeNull();
  });

  it('shows degrees with one decimal and the unit beside the field', () => {
    act(() => balloon.show({ x: 0, y: 0 }, { unit: '°', currentValue: 45, stepSize: 0.1, min: 1, max: 359, onApplyDelta: (d) => deltas.push(d) }));
    expect(q('.manipulator-balloon-collapsed')?.textContent).toContain('45.0°');
    act(() => balloon.expand());
    expect(q('.manipulator-balloon-unit')?.textContent).toBe('°');
    type('(10+20)*3');
    key('Enter');
    expect(deltas[0]).toBeCloseTo(45, 9);
  });
});
