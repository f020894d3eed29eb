// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act } from 'react';
import { ConfirmDialogHost } from './ConfirmDialogHost';
import { confirmDialog, confirmFolderDeleteDialog, confirmSaveDialog } from './confirmDialog';
import { click, mount, pressKey, unmountAll } from './testUtils';

afterEach(unmountAll);

function button(choice: string): HTMLButtonElement | null {
  return document.querySelector(`[data-choice="${choice}"]`);
}

async function settle<T>(promise: Promise<T>): Promise<T> {
  let value!: T;
  await act(async () => {
    value = await promise;
  });
  return value;
}

describe('confirmation helpers without a host', () => {
  it.each([
    ['confirmDialog', () => confirmDialog('x'), false, 'confirmDialog() returns false'],
    ['confirmSaveDialog', () => confirmSaveDialog('x'), 'cancel', 'confirmSaveDialog() returns cancel'],
    ['confirmFolderDeleteDialog', () => confirmFolderDeleteDialog({ message: 'x' }), 'cancel', 'confirmFolderDeleteDialog() returns cancel'],
  ] as const)('%s resolves as declined and warns', async (_name, call, expected, warning) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    await expect(call()).resolves.toBe(expected);
    expect(warn).toHaveBeenCalledWith(`[ConfirmDialog] ConfirmDialogHost is not mounted; ${warning}`);
    warn.mockRestore();
  });
});

function ask<T>(call: () => Promise<T>): Promise<T> {
  let promise!: Promise<T>;
  act(() => {
    promise = call();
  });
  return promise;
}

describe('ConfirmDialogHost', () => {
  it('confirm and cancel buttons give true and false', async () => {
    mount(<ConfirmDialogHost />);
    let result = ask(() => confirmDialog({ title: 'T', message: 'line1\nline2' }));
    await act(async () => {});
    expect(document.querySelector('[role="dialog"]')?.textContent).toContain('line1\nline2');
    click(button('confirm'));
    expect(await settle(result)).toBe(true);
    expect(document.querySelector('[role="dialog"]')).toBeNull();

    result = ask(() => confirmDialog('again'));
    await act(async () => {});
    click(button('cancel'));
    expect(await settle(result)).toBe(false);
  });

  it('a new request declines the pending one and shows only itself', async () => {
    mount(<ConfirmDialogHost />);
    const first = ask(() => confirmDialog('first'));
    const second = ask(() => confirmDialog('second'));
    expect(await settle(first)).toBe(false);
    expect(document.querySelectorAll('[role="dialog"]')).toHaveLength(1);
    expect(document.querySelector('[role="dialog"]')?.textContent).toContain('second');
    click(button('confirm'));
    expect(await settle(second)).toBe(true);
  });

  it('a save request gives discard, save, and cancel on Escape', async () => {
    mount(<ConfirmDialogHost />);
    let result = ask(() => confirmSaveDialog('unsaved'));
    await act(async () => {});
    click(button('discard'));
    expect(await settle(result)).toBe('discard');

    result = ask(() => confirmSaveDialog({ message: 'unsaved' }));
    await act(async () => {});
    click(button('confirm'));
    expect(await settle(result)).toBe('save');

    result = ask(() => confirmSaveDialog('unsaved'));
    await act(async () => {});
    pressKey('Escape');
    expect(await settle(result)).toBe('cancel');
  });

  it('a folder request maps the extra and confirm buttons', async () => {
    mount(<ConfirmDialogHost />);
    let result = ask(() => confirmFolderDeleteDialog({ message: 'm', withChildrenLabel: 'All', onlyFolderLabel: 'Folder only' }));
    await act(async () => {});
    expect(button('extra')?.textContent).toBe('Folder only');
    click(button('extra'));
    expect(await settle(result)).toBe('onlyFolder');

    result = ask(() => confirmFolderDeleteDialog({ message: 'm', withChildrenLabel: 'All', onlyFolderLabel: 'Folder only' }));
    await act(async () => {});
    click(button('confirm'));
    expect(await settle(result)).toBe('withChildren');
  });

  it('cancelLabel null shows only the confirm button; Escape still declines', async () => {
    mount(<ConfirmDialogHost />);
    const result = ask(() => confirmDialog({ message: 'info', cancelLabel: null }));
    await act(async () => {});
    expect(button('cancel')).toBeNull();
    expect(document.querySelectorAll('.vk-modal__footer button')).toHaveLength(1);
    pressKey('Escape');
    expect(await settle(result)).toBe(false);
  });

  it('unmounting the host declines the pending request', async () => {
    const mounted = mount(<ConfirmDialogHost />);
    const result = ask(() => confirmSaveDialog('x'));
    await act(async () => {});
    mounted.unmount();
    expect(await settle(result)).toBe('cancel');
  });
});
