// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setUiLanguage } from '../foundation/i18n';
import { createToastStore, registerToastStore } from '../foundation/notify';
import { click, mount, pressKey, unmountAll } from '../foundation/testUtils';
import { resetMemoryStore } from '../platform/fs';
import { builtinStandardSets } from './builtinStandardSets';
import type { StandardSetFileDialogs } from './standardSetActions';
import { StandardSetManagerModal } from './StandardSetManagerModal';
import { standardSetStore } from './standardSetStore';

const state = () => standardSetStore.getState();

function type(input: Element | null, value: string): void {
  if (!(input instanceof HTMLInputElement)) throw new Error('no input');
  act(() => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

async function settle(): Promise<void> {
  await act(async () => {
    for (let i = 0; i < 5; i++) await Promise.resolve();
    await new Promise((r) => setTimeout(r, 0));
  });
}

const byText = (text: string) => [...document.querySelectorAll('button')].find((b) => b.textContent?.includes(text)) ?? null;
const row = (id: string) => document.querySelector(`[data-set-id="${id}"]`);

const noDialogs: StandardSetFileDialogs = { importStandardSetDialog: () => Promise.resolve(null), exportStandardSetDialog: () => Promise.resolve(null) };

beforeEach(() => {
  resetMemoryStore();
  localStorage.clear();
  setUiLanguage('en');
  standardSetStore.setState({ sets: builtinStandardSets(), activeSetId: 'preset.basic.us' });
  const toasts = createToastStore(20);
  const unregister = registerToastStore(toasts);
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  return () => unregister();
});
afterEach(() => {
  unmountAll();
  vi.restoreAllMocks();
});

describe('StandardSetManagerModal', () => {
  it('lists the sets of the interface region with their state; built-in sets have no actions', () => {
    mount(<StandardSetManagerModal open onClose={() => {}} fileDialogs={noDialogs} />);
    expect([...document.querySelectorAll('[data-set-id]')].map((r) => r.getAttribute('data-set-id'))).toEqual(['preset.basic.us', 'preset.printerParts.us']);
    expect(document.body.textContent).toContain('2 sets loaded');
    expect(row('preset.basic.us')?.className).toContain('std-sets__row--active');
    expect(row('preset.basic.us')?.textContent).toContain('(read only)');
    expect(row('preset.basic.us')?.textContent).toContain('107 standards / version 3.2');
    expect([...row('preset.basic.us')!.querySelectorAll('button')].every((b) => b.disabled)).toBe(true);
  });

  it('creates a clone of the basic set from the new-set dialog and makes it active', async () => {
    mount(<StandardSetManagerModal open onClose={() => {}} fileDialogs={noDialogs} />);
    click(byText('New set'));
    const name = document.querySelector('input[placeholder]');
    type(name, 'North American Standard');
    expect(document.body.textContent).toContain('A set with this name already exists');
    expect(byText('Create')?.disabled).toBe(true);
    type(name, 'Garage');
    const select = document.querySelector('select')!;
    expect([...select.options].map((o) => o.textContent)).toEqual(['Empty (new)', 'Clone North American Standard (107 items)']);
    act(() => {
      select.value = 'preset.basic.us';
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    pressKey('Enter', name!);
    await settle();
    const created = state().sets.at(-1)!;
    expect(created).toMatchObject({ name: 'Garage', region: 'en-US', editable: true });
    expect(created.standards).toHaveLength(107);
    expect(state().activeSetId).toBe(created.id);
    expect(document.querySelector('select')).toBeNull();
    expect(row(created.id)?.textContent).toContain('● in use');
  });

  it('renames in place; Escape cancels the rename and keeps the dialog open', async () => {
    state().addSet({ id: 'user.g', name: 'Garage', version: '4.0', editable: true, region: 'en-US', standards: [] });
    const onClose = vi.fn();
    mount(<StandardSetManagerModal open onClose={onClose} fileDialogs={noDialogs} />);
    const renameButton = () => row('user.g')!.querySelector('button[aria-label="Rename this set"]');
    click(renameButton());
    pressKey('Escape', row('user.g')!.querySelector('input')!);
    expect(onClose).not.toHaveBeenCalled();
    expect(row('user.g')!.querySelector('input')).toBeNull();
    click(renameButton());
    type(row('user.g')!.querySelector('input'), 'Shed');
    click(byText('OK'));
    await settle();
    expect(state().sets.at(-1)!.name).toBe('Shed');
    expect(row('user.g')!.querySelector('input')).toBeNull();
  });

  it('asks the region of an imported set with the guess preselected', async () => {
    const text = JSON.stringify({ schema: 'tarvo4-standard-set', version: '4.0', set: { name: 'Shop', standards: [{ id: 'a', name: 'SPF 材', category: 'lumber', targetType: 'lumber', size: { x: 0.089, y: 0.038, z: 1.82 } }] } });
    const dialogs: StandardSetFileDialogs = { ...noDialogs, importStandardSetDialog: () => Promise.resolve({ text, fileName: 'shop.json', path: '/x/shop.json' }) };
    mount(<StandardSetManagerModal open onClose={() => {}} fileDialogs={dialogs} />);
    click(byText('Import'));
    await settle();
    expect(document.body.textContent).toContain('"shop.json" does not specify a target region.');
    expect(document.body.textContent).toContain('Material names contain Japanese, so Japanese was assumed.');
    const checked = document.querySelector<HTMLInputElement>('input[type="radio"]:checked');
    expect(checked?.value).toBe('ja-JP');
    expect(checked?.parentElement?.textContent).toContain('(assumed)');
    click(byText('Import with this region'));
    await settle();
    expect(state().sets.at(-1)).toMatchObject({ name: 'Shop', region: 'ja-JP' });
    // a Japanese set is not listed (nor activated) under the English interface
    expect(state().activeSetId).toBe('preset.basic.us');
    expect(document.querySelector('input[type="radio"]')).toBeNull();
  });
});
