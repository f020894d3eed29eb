// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { SplitButton } from './SplitButton';
import { click, mount, unmountAll } from './testUtils';

afterEach(unmountAll);

describe('SplitButton', () => {
  it('runs the current item, and a chosen item becomes current', () => {
    const ran: string[] = [];
    const items = ['move', 'rotate', 'scale'].map((key) => ({
      key,
      label: key,
      icon: null,
      disabled: key === 'scale',
      onSelect: () => ran.push(key),
    }));
    mount(<SplitButton items={items} defaultKey="move" activeKey="rotate" />);
    const main = () => document.querySelector<HTMLElement>('.vk-split__main')!;
    click(main());
    expect(ran).toEqual(['move']);
    expect(main().getAttribute('aria-pressed')).toBe('false');

    click(document.querySelector('.vk-split__arrow'));
    const entries = document.querySelectorAll<HTMLElement>('[role="menuitem"]');
    expect(entries[0].classList.contains('vk-menu__item--current')).toBe(true);
    click(entries[2]);
    expect(ran).toEqual(['move']);
    click(entries[1]);
    expect(ran).toEqual(['move', 'rotate']);
    expect(document.querySelector('[role="menu"]')).toBeNull();
    expect(main().textContent).toBe('rotate');
    expect(main().getAttribute('aria-pressed')).toBe('true');
  });
});
