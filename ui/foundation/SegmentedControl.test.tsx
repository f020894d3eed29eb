// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { SegmentedControl } from './SegmentedControl';
import { click, mount, unmountAll } from './testUtils';

afterEach(unmountAll);

describe('SegmentedControl', () => {
  it('reports a new choice only', () => {
    const onChange = vi.fn();
    mount(
      <SegmentedControl
        value="a"
        onChange={onChange}
        ariaLabel="pick"
        options={[
          { value: 'a', label: 'A' },
          { value: 'b', label: 'B' },
        ]}
      />,
    );
    const [a, b] = document.querySelectorAll<HTMLElement>('[role="radio"]');
    click(a);
    click(b);
    expect(onChange.mock.calls).toEqual([['b']]);
    expect(a.getAttribute('aria-checked')).toBe('true');
  });
});
