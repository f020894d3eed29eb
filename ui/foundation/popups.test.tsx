// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { ColorField } from './ColorField';
import { ContextMenu, DropdownMenu } from './DropdownMenu';
import { MenuBar, MenuButton, MenuItem, MenuSubmenu } from './MenuBar';
import { Modal } from './Modal';
import { TextureSelect } from './TextureSelect';
import { Tooltip } from './Tooltip';
import { click, mount, pressKey, unmountAll } from './testUtils';

afterEach(() => {
  unmountAll();
  vi.useRealTimers();
});

function Dropdown({ onSelect }: { onSelect: (value: string) => void }) {
  return (
    <DropdownMenu
      items={[
        { value: 'a', label: 'Alpha' },
        { value: 'b', label: 'Beta', disabled: true },
      ]}
      onSelect={onSelect}
      trigger={({ open, isOpen }) => (
        <button type="button" id="trigger" aria-expanded={isOpen} onClick={open}>
          open
        </button>
      )}
    />
  );
}

describe('Escape and stacked popups', () => {
  it('closes a dropdown inside a dialog first, then the dialog', () => {
    const closeModal = vi.fn();
    mount(
      <Modal open onClose={closeModal}>
        <Dropdown onSelect={() => {}} />
      </Modal>,
    );
    click(document.getElementById('trigger'));
    expect(document.querySelector('[role="menu"]')).not.toBeNull();
    pressKey('Escape');
    expect(document.querySelector('[role="menu"]')).toBeNull();
    expect(closeModal).not.toHaveBeenCalled();
    pressKey('Escape');
    expect(closeModal).toHaveBeenCalledTimes(1);
  });

  it('a dropdown skips disabled items and reports the chosen value', () => {
    const onSelect = vi.fn();
    mount(<Dropdown onSelect={onSelect} />);
    click(document.getElementById('trigger'));
    const items = document.querySelectorAll<HTMLElement>('[role="menuitem"]');
    click(items[1]);
    expect(onSelect).not.toHaveBeenCalled();
    click(items[0]);
    expect(onSelect).toHaveBeenCalledWith('a');
    expect(document.querySelector('[role="menu"]')).toBeNull();
  });

  it('a context menu closes before running the chosen item', () => {
    const order: string[] = [];
    mount(
      <ContextMenu
        x={5}
        y={5}
        onClose={() => order.push('close')}
        items={[{ label: 'Delete', danger: true, onSelect: () => order.push('select') }, { separator: true }]}
      />,
    );
    expect(document.querySelector('.vk-menu__item--danger')).not.toBeNull();
    click(document.querySelector('[role="menuitem"]'));
    expect(order).toEqual(['close', 'select']);
  });
});

describe('menu bar', () => {
  function Bar({ onSave }: { onSave: () => void }) {
    const [grid, setGrid] = useState(true);
    return (
      <MenuBar>
        <MenuButton label="File">
          <MenuItem label="Save" shortcut="Ctrl+S" onSelect={onSave} />
          <MenuItem label="Locked" disabled onSelect={onSave} />
        </MenuButton>
        <MenuButton label="View">
          <MenuItem label="Grid" checked={grid} onSelect={() => setGrid(!grid)} />
          <MenuSubmenu label="More">
            <MenuItem label="Inner" />
          </MenuSubmenu>
        </MenuButton>
      </MenuBar>
    );
  }

  const buttons = () => document.querySelectorAll<HTMLElement>('.vk-menubar__button');

  it('opens on click, switches on hover while open, closes on Escape', () => {
    mount(<Bar onSave={() => {}} />);
    click(buttons()[0]);
    expect(document.querySelector('[role="menu"]')?.getAttribute('aria-label')).toBe('File');
    act(() => {
      buttons()[1].dispatchEvent(new PointerEvent('pointerover', { bubbles: true }));
      buttons()[1].dispatchEvent(new PointerEvent('pointerenter', { bubbles: false }));
    });
    expect(document.querySelector('[role="menu"]')?.getAttribute('aria-label')).toBe('View');
    pressKey('Escape');
    expect(document.querySelector('[role="menu"]')).toBeNull();
  });

  it('an item closes the menu and runs; a disabled one does nothing', () => {
    const onSave = vi.fn();
    mount(<Bar onSave={onSave} />);
    click(buttons()[0]);
    const [save, locked] = Array.from(document.querySelectorAll<HTMLElement>('[role="menuitem"]')).filter((el) =>
      el.classList.contains('vk-menu__item'),
    );
    click(locked);
    expect(onSave).not.toHaveBeenCalled();
    click(save);
    expect(onSave).toHaveBeenCalledTimes(1);
    expect(document.querySelector('[role="menu"]')).toBeNull();
  });

  it('menu elements outside a menu bar throw', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const container = document.createElement('div');
    const root = createRoot(container);
    for (const [element, message] of [
      [<MenuButton label="x" />, 'MenuButton must be used inside <MenuBar>'],
      [<MenuItem label="x" />, 'MenuItem must be used inside <MenuBar>'],
      [<MenuSubmenu label="x" />, 'MenuSubmenu must be used inside <MenuBar>'],
    ] as const) {
      expect(() => act(() => root.render(element))).toThrow(message);
    }
    error.mockRestore();
  });
});

describe('ColorField', () => {
  function open() {
    click(document.querySelector('.vk-color-field'));
  }

  function typeHex(text: string) {
    const input = document.querySelector<HTMLInputElement>('.vk-color-popover__hex')!;
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, text);
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    act(() => {
      input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
    });
    return input;
  }

  it('the hex input takes ABC as #aabbcc and restores the value for #abcd', () => {
    const onChange = vi.fn();
    mount(<ColorField value="#112233" onChange={onChange} ariaLabel="colour" />);
    open();
    typeHex('ABC');
    expect(onChange).toHaveBeenLastCalledWith('#aabbcc');
    onChange.mockClear();
    const input = typeHex('#abcd');
    expect(onChange).not.toHaveBeenCalled();
    expect(input.value).toBe('#112233');
  });

  it('a new value from outside replaces the hex text being typed', () => {
    const field = mount(<ColorField value="#112233" onChange={() => {}} ariaLabel="colour" />);
    open();
    const input = document.querySelector<HTMLInputElement>('.vk-color-popover__hex')!;
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, '#99');
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    expect(input.value).toBe('#99');
    field.rerender(<ColorField value="#445566" onChange={() => {}} ariaLabel="colour" />);
    expect(input.value).toBe('#445566');
  });

  it('a swatch click picks and closes; Escape closes', () => {
    const onChange = vi.fn();
    mount(<ColorField value="#ffffff" onChange={onChange} ariaLabel="colour" />);
    open();
    const swatches = document.querySelectorAll<HTMLElement>('.vk-color-popover__swatch');
    expect(swatches).toHaveLength(40);
    expect(swatches[0].getAttribute('aria-pressed')).toBe('true');
    click(swatches[18]);
    expect(onChange).toHaveBeenCalledWith('#ef4444');
    expect(document.querySelector('.vk-color-popover')).toBeNull();
    open();
    pressKey('Escape');
    expect(document.querySelector('.vk-color-popover')).toBeNull();
  });
});

describe('TextureSelect', () => {
  it('shows its list once placed, closes on a press outside but not on its button, and picks an option', () => {
    const onChange = vi.fn();
    mount(<TextureSelect value={1} onChange={onChange} ariaLabel="texture" />);
    const button = document.querySelector('.vk-texture')!;
    const list = () => document.querySelector<HTMLElement>('[role="listbox"]');
    const press = (target: Element) => act(() => void target.dispatchEvent(new MouseEvent('mousedown', { bubbles: true })));
    click(button);
    expect(list()?.style.visibility).toBe('visible');
    press(button);
    expect(list()).not.toBeNull();
    press(document.body);
    expect(list()).toBeNull();
    click(button);
    click(document.querySelectorAll('[role="option"]')[3]);
    expect(onChange).toHaveBeenCalledWith(3);
    expect(list()).toBeNull();
  });
});

describe('Tooltip', () => {
  it('shows after the enter delay, hides on leave and on scroll', () => {
    vi.useFakeTimers();
    mount(
      <Tooltip content="Hint">
        <button type="button" id="anchor">
          a
        </button>
      </Tooltip>,
    );
    const anchor = document.getElementById('anchor')!;
    act(() => {
      anchor.dispatchEvent(new PointerEvent('pointerover', { bubbles: true }));
      anchor.dispatchEvent(new PointerEvent('pointerenter'));
    });
    act(() => {
      vi.advanceTimersByTime(199);
    });
    expect(document.querySelector('[role="tooltip"]')).toBeNull();
    act(() => {
      vi.advanceTimersByTime(1);
    });
    const tooltip = document.querySelector('[role="tooltip"]');
    expect(tooltip?.textContent).toBe('Hint');
    expect(anchor.getAttribute('aria-describedby')).toBe(tooltip?.id);
    act(() => {
      document.body.dispatchEvent(new Event('scroll'));
    });
    expect(document.querySelector('[role="tooltip"]')).toBeNull();
  });

  it('disabling hides a shown tooltip and drops a pending one', () => {
    vi.useFakeTimers();
    const tip = (disabled: boolean) => (
      <Tooltip content="Hint" disabled={disabled}>
        <button type="button" id="anchor">
          a
        </button>
      </Tooltip>
    );
    const field = mount(tip(false));
    const anchor = document.getElementById('anchor')!;
    const hover = () =>
      act(() => {
        anchor.dispatchEvent(new PointerEvent('pointerover', { bubbles: true }));
        anchor.dispatchEvent(new PointerEvent('pointerenter'));
      });
    const wait = (ms: number) =>
      act(() => {
        vi.advanceTimersByTime(ms);
      });
    const tooltip = () => document.querySelector('[role="tooltip"]');
    hover();
    wait(200);
    expect(tooltip()).not.toBeNull();
    field.rerender(tip(true));
    expect(tooltip()).toBeNull();
    expect(anchor.hasAttribute('aria-describedby')).toBe(false);
    field.rerender(tip(false));
    expect(tooltip()).toBeNull();
    hover();
    wait(100);
    field.rerender(tip(true));
    field.rerender(tip(false));
    wait(500);
    expect(tooltip()).toBeNull();
  });
});
