// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, useState } from 'react';
import { NumberField } from './NumberField';
import { normaliseNumber, readNumberText, stepDecimals } from './numberFieldText';
import { click, mount, pressKey, unmountAll } from './testUtils';

describe('reading typed text', () => {
  it.each([
    ['42', 10, 42],
    ['-3', 10, 7],
    ['+ 2.5', 10, 12.5],
    ['１２３', 0, 123],
    ['（１＋２）＊３', 0, 9],
    ['2+3*4', 0, 14],
    ['-(3)', 10, -3],
    ['10-3', 0, 7],
    ['-3*2', 10, -6],
    ['12 cm', 0, 12],
    ['5++2', 0, null],
    ['5--2', 0, null],
    ['', 5, null],
    ['   ', 5, null],
    ['abc', 5, null],
    ['1/0', 5, null],
    ['-3', undefined, null],
  ] as const)('%j with current %s gives %s', (text, current, expected) => {
    expect(readNumberText(text, current)).toBe(expected);
  });

  it.each([
    [1.234, { integer: false, step: 0.1 }, 1.2],
    [1.6, { integer: true, step: 1 }, 2],
    [1.13, { integer: false, step: 0.25 }, 1.13],
    [1.137, { integer: false, step: 0.25 }, 1.14],
    [7.7, { integer: false, step: 5 }, 7.7],
    [150, { integer: true, step: 1, max: 100 }, 100],
    [-4, { integer: true, step: 1, min: 0 }, 0],
  ])('normalises %s with %o to %s', (value, options, expected) => {
    expect(
      normaliseNumber(value, { min: -Infinity, max: Infinity, ...options }),
    ).toBe(expected);
  });

  it('counts step decimals from the text form', () => {
    expect([0.1, 0.25, 1, 10, 0.05].map(stepDecimals)).toEqual([1, 2, 0, 0, 2]);
  });
});

describe('NumberField', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    unmountAll();
    vi.useRealTimers();
  });

  function input(): HTMLInputElement {
    return document.querySelector('.vk-number-field__input')!;
  }

  function type(text: string) {
    const el = input();
    act(() => {
      const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
      setter.call(el, text);
      el.dispatchEvent(new Event('input', { bubbles: true }));
    });
  }

  function blur() {
    act(() => {
      input().dispatchEvent(new FocusEvent('focusout', { bubbles: true }));
      input()?.dispatchEvent(new FocusEvent('blur'));
    });
  }

  it('leaving the field without typing keeps an unrounded value', () => {
    const onChange = vi.fn();
    mount(<NumberField value={100.4} onChange={onChange} ariaLabel="w" />);
    click(document.querySelector('.vk-number-field--display'));
    blur();
    expect(onChange).not.toHaveBeenCalled();
    expect(document.querySelector('.vk-number-field__value')?.textContent).toBe('100.4');
  });

  it('Enter commits the typed arithmetic, normalised and clamped', () => {
    const onChange = vi.fn();
    mount(<NumberField value={10} onChange={onChange} ariaLabel="w" max={50} />);
    click(document.querySelector('.vk-number-field--display'));
    type('20*3');
    act(() => {
      input().dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
    });
    expect(onChange).toHaveBeenCalledWith(50);
    expect(document.querySelector('.vk-number-field__input')).toBeNull();
  });

  it('a relative text changes the value by the signed number', () => {
    const onChange = vi.fn();
    mount(<NumberField value={10} onChange={onChange} ariaLabel="w" />);
    click(document.querySelector('.vk-number-field--display'));
    type('-3');
    blur();
    expect(onChange).toHaveBeenCalledWith(7);
  });

  it('unreadable text and an unchanged result commit nothing', () => {
    const onChange = vi.fn();
    mount(<NumberField value={10} onChange={onChange} ariaLabel="w" />);
    click(document.querySelector('.vk-number-field--display'));
    type('abc');
    blur();
    click(document.querySelector('.vk-number-field--display'));
    type('10.2');
    blur();
    expect(onChange).not.toHaveBeenCalled();
  });

  it('Escape leaves the value unchanged and is not seen by other handlers', () => {
    const onChange = vi.fn();
    const other = vi.fn();
    window.addEventListener('keydown', other);
    mount(<NumberField value={10} onChange={onChange} ariaLabel="w" />);
    click(document.querySelector('.vk-number-field--display'));
    type('99');
    pressKey('Escape', input());
    expect(document.querySelector('.vk-number-field__input')).toBeNull();
    expect(onChange).not.toHaveBeenCalled();
    expect(other).not.toHaveBeenCalled();
    window.removeEventListener('keydown', other);
  });

  it('holding + steps at once, at 460 ms, then every 60 ms until release', () => {
    let value = 0;
    const onChange = vi.fn((next: number) => {
      value = next;
    });
    function Controlled() {
      const [v, setV] = useState(0);
      return (
        <NumberField
          value={v}
          onChange={(next) => {
            onChange(next);
            setV(next);
          }}
          ariaLabel="w"
          step={1}
        />
      );
    }
    mount(<Controlled />);
    click(document.querySelector('.vk-number-field--display'));
    const plus = document.querySelector('[data-step="up"]')!;
    act(() => {
      plus.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, button: 0 }));
    });
    expect(onChange).toHaveBeenCalledTimes(1);
    act(() => {
      vi.advanceTimersByTime(459);
    });
    expect(onChange).toHaveBeenCalledTimes(1);
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(onChange).toHaveBeenCalledTimes(2);
    act(() => {
      vi.advanceTimersByTime(120);
    });
    expect(onChange).toHaveBeenCalledTimes(4);
    act(() => {
      plus.dispatchEvent(new MouseEvent('mouseup', { bubbles: true }));
    });
    act(() => {
      vi.advanceTimersByTime(1000);
    });
    expect(onChange).toHaveBeenCalledTimes(4);
    expect(value).toBe(4);
    expect(input().value).toBe('4');
  });

  it('stepping stops at the clamp', () => {
    const onChange = vi.fn();
    mount(<NumberField value={1} onChange={onChange} ariaLabel="w" max={1} />);
    click(document.querySelector('.vk-number-field--display'));
    act(() => {
      document.querySelector('[data-step="up"]')!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, button: 0 }));
      document.querySelector('[data-step="up"]')!.dispatchEvent(new MouseEvent('mouseup', { bubbles: true }));
    });
    expect(onChange).not.toHaveBeenCalled();
  });

  it('an absent value shows a dash with prefix and unit', () => {
    mount(<NumberField value={undefined} onChange={() => {}} ariaLabel="w" prefix="W" unit="mm" />);
    expect(document.querySelector('.vk-number-field--display')?.textContent).toBe('W—mm');
  });
});
