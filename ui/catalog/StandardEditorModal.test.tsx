// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setUiLanguage } from '../foundation/i18n';
import { createToastStore, registerToastStore } from '../foundation/notify';
import { click, mount, unmountAll } from '../foundation/testUtils';
import type { StandardEditorContext } from './standardEditorActions';
import { StandardEditorModal } from './StandardEditorModal';
import { createStandardSaveQueue, reportStandardSaveFailure, STANDARD_SAVE_DELAY_MS } from './standardSaveQueue';
import { createStandardSetStore } from './standardSetStore';
import type { StandardSet } from './standardTypes';

function type(input: Element | null, value: string): void {
  if (!(input instanceof HTMLInputElement)) throw new Error('no input');
  act(() => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

const userSet = (): StandardSet => ({
  id: 'user.mine',
  name: '<b>Mine</b>',
  version: '4.0',
  editable: true,
  region: 'ja-JP',
  standards: [
    { id: 's1', name: 'SPF 2x4', category: 'lumber', targetType: 'lumber', size: { x: 0.038, y: 0.089, z: 1.82 }, specificGravity: 0.5 },
    { id: 's2', name: 'SPF 2x4', category: 'lumber', targetType: 'lumber', size: { x: 0.038, y: 0.089, z: 0.91 }, specificGravity: 0.5, unitPrice: 300 },
    { id: 'b1', name: 'Ply', category: 'board', targetType: 'board', size: { x: 0.9, y: 0.012, z: 1.8 } },
  ],
});

let writes: StandardSet[];

function context(): StandardEditorContext {
  const store = createStandardSetStore();
  store.getState().addSet(userSet());
  const queue = createStandardSaveQueue({
    read: (id) => store.getState().sets.find((s) => s.id === id),
    write: async (set) => {
      writes.push(structuredClone(set));
    },
    onFailure: reportStandardSaveFailure,
  });
  return { store, queue };
}

const q = <E extends Element = HTMLElement>(selector: string) => document.body.querySelector<E>(selector);
const qa = (selector: string) => [...document.body.querySelectorAll<HTMLElement>(selector)];

let unregister: () => void;
beforeEach(() => {
  setUiLanguage('en');
  writes = [];
  unregister = registerToastStore(createToastStore());
});
afterEach(() => {
  unmountAll();
  unregister();
  vi.useRealTimers();
});

describe('StandardEditorModal', () => {
  it('lists the groups of the lumber tab and shows names as text', () => {
    const ctx = context();
    mount(<StandardEditorModal open onClose={() => {}} initialSetId="user.mine" context={ctx} />);
    expect(q('.vk-modal__title')?.textContent).toBe('Edit standard / <b>Mine</b>');
    expect(q('.vk-modal__title b')).toBeNull();
    expect(qa('.std-editor__row--group .std-editor__name').map((e) => e.textContent)).toEqual(['SPF 2x4']);
    expect(q('.std-editor__left-footer .std-editor__count')?.textContent).toBe('1 groups');
    click(q('.std-editor__row--group'));
    // sizes by volume (English means imperial lengths), the price in the set region's currency
    expect(qa('.std-editor__row--size .std-editor__size-text').map((e) => e.textContent)).toEqual([
      '1 1/2 × 3 1/2 × 2\' 11 13/16"',
      '1 1/2 × 3 1/2 × 5\' 11 21/32"',
    ]);
    expect(q('.std-editor__row--size .std-editor__price')?.textContent).toMatch(/[¥￥]300$/);
    expect(q('[data-form="group"]')).not.toBeNull();
  });

  it('shows a built-in set read-only', () => {
    const ctx = context();
    mount(<StandardEditorModal open onClose={() => {}} initialSetId="preset.basic" context={ctx} />);
    expect(q('.vk-modal__title')?.textContent).toMatch(/\(read only\)$/);
    expect(q('.std-editor__banner')?.textContent).toContain('cannot be edited');
    expect(q('[data-add]')).toBeNull();
    expect(q('.std-editor__delete')).toBeNull();
    click(q('.std-editor__row--group'));
    expect(qa('[data-form="group"] input, [data-form="group"] select').every((e) => (e as HTMLInputElement).disabled)).toBe(true);
  });

  it('writes a pending rename when the editor goes away before the pause ends', async () => {
    vi.useFakeTimers();
    const ctx = context();
    const view = mount(<StandardEditorModal open onClose={() => {}} initialSetId="user.mine" context={ctx} />);
    click(q('.std-editor__row--group'));
    type(q('[data-form="group"] input'), 'SPF 2x6');
    expect(ctx.store.getState().getStandard('user.mine', 's1')?.name).toBe('SPF 2x6');
    // the selection follows the renamed group
    expect(q('.std-editor__row--group')?.getAttribute('aria-expanded')).toBe('true');
    expect(writes).toHaveLength(0);
    view.unmount();
    await vi.advanceTimersByTimeAsync(0);
    expect(writes).toHaveLength(1);
    expect(writes[0].standards.filter((s) => s.name === 'SPF 2x6')).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(STANDARD_SAVE_DELAY_MS);
    expect(writes).toHaveLength(1);
  });

  it('keeps a duplicate group name in the form with its message', () => {
    const ctx = context();
    mount(<StandardEditorModal open onClose={() => {}} initialSetId="user.mine" context={ctx} />);
    click(q('[data-add="lumber"]'));
    type(q('[data-form="group"] input'), 'SPF 2x4');
    expect(q('[data-form="group"] .std-editor__error')?.textContent).toBe('A group with the same name already exists');
    expect(ctx.store.getState().sets.find((s) => s.id === 'user.mine')?.standards.filter((s) => s.name === 'SPF 2x4')).toHaveLength(2);
  });

  it('adds a group into its tab and selects it', () => {
    const ctx = context();
    mount(<StandardEditorModal open onClose={() => {}} initialSetId="user.mine" context={ctx} />);
    click(qa('.std-editor__tab')[2]);
    click(q('[data-add="roundBoard"]'));
    expect(q('.std-editor__tab--active')?.textContent).toBe('Round');
    expect(q('.std-editor__row--selected .std-editor__name')?.textContent).toBe('Untitled group');
    expect((q<HTMLInputElement>('[data-form="group"] input'))?.value).toBe('Untitled group');
  });

  it('offers the price search sites of the language and opens the chosen one', async () => {
    const opened: string[] = [];
    const ctx = context();
    mount(
      <StandardEditorModal
        open
        onClose={() => {}}
        initialSetId="user.mine"
        context={ctx}
        openAddress={async (address) => {
          opened.push(address);
        }}
      />,
    );
    click(q('.std-editor__row--group'));
    click(q('.std-editor__row--size'));
    click(q('.std-editor__price-lookup button'));
    expect(qa('[role="menuitem"]').map((e) => e.dataset.site)).toEqual(['google-com', 'amazon-com']);
    expect(q('.std-editor__price-query')?.textContent).toBe('Query: SPF 2x4 38×89×910mm');
    await act(async () => {
      q('[data-site="amazon-com"]')!.click();
      await Promise.resolve();
    });
    expect(opened).toHaveLength(1);
    expect(new URL(opened[0]).searchParams.get('k')).toBe('SPF 2x4 38×89×910mm');
    expect(q('[role="menu"]')).toBeNull();
  });

  it('keeps a size with a zero width in the form with its message, and writes a valid one', async () => {
    vi.useFakeTimers();
    const ctx = context();
    mount(<StandardEditorModal open onClose={() => {}} initialSetId="user.mine" context={ctx} />);
    click(q('.std-editor__row--group'));
    click(q('.std-editor__row--size'));
    const enter = (field: string, text: string) => {
      click(q(`[data-field="${field}"] button.vk-number-field`));
      const input = q<HTMLInputElement>(`[data-field="${field}"] input`);
      type(input, text);
      act(() => {
        input!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
      });
    };
    enter('x', '0');
    expect(q('.std-editor__errors')?.textContent).toBe('Size (x) must be greater than 0');
    expect(ctx.store.getState().getStandard('user.mine', 's2')?.size.x).toBe(0.038);
    enter('x', '2');
    expect(q('.std-editor__errors')).toBeNull();
    expect(ctx.store.getState().getStandard('user.mine', 's2')?.size.x).toBeCloseTo(0.0508, 6);
    await vi.advanceTimersByTimeAsync(STANDARD_SAVE_DELAY_MS);
    expect(writes).toHaveLength(1);
  });

  it('starts afresh on every opening', () => {
    const ctx = context();
    const view = mount(<StandardEditorModal open onClose={() => {}} initialSetId="user.mine" context={ctx} />);
    click(qa('.std-editor__tab')[1]);
    click(q('.std-editor__row--group'));
    view.rerender(<StandardEditorModal open={false} onClose={() => {}} initialSetId="user.mine" context={ctx} />);
    view.rerender(<StandardEditorModal open onClose={() => {}} initialSetId="user.mine" context={ctx} />);
    expect(q('.std-editor__tab--active')?.textContent).toBe('Lumber');
    expect(q('.std-editor__hints')).not.toBeNull();
    // another set while open: the tab stays, the selection and expansion go
    click(qa('.std-editor__tab')[1]);
    click(q('.std-editor__row--group'));
    view.rerender(<StandardEditorModal open onClose={() => {}} initialSetId="preset.basic" context={ctx} />);
    expect(q('.std-editor__tab--active')?.textContent).toBe('Board');
    expect(q('.std-editor__hints')).not.toBeNull();
    expect(q('.std-editor__row--group')?.getAttribute('aria-expanded')).toBe('false');
  });
});
