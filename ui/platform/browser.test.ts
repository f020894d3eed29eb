// @vitest-environment happy-dom
// The page-side calls outside the desktop host: each falls back to a browser means or does nothing.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { acceptFromFilters, downloadInBrowser, message, open, pickFilesInBrowser, save } from './dialog';
import { isOpenableAddress, openWithSystem } from './opener';
import { commandLineFile } from './cli';
import { check } from './updater';
import { closeWindow, isFullscreen, isMaximized, onCloseRequested, setWindowTitle, toggleMaximizeWindow } from './window';
import { getAppVersion } from './app';

afterEach(() => {
  vi.restoreAllMocks();
  document.body.innerHTML = '';
});

describe('dialogs outside the host', () => {
  it('answer null, so callers use a file input or a download', async () => {
    expect(await open({ title: 'Open project' })).toBeNull();
    expect(await save({ defaultPath: 'x.pdf' })).toBeNull();
  });

  it('offers a download through a temporary link', () => {
    const clicked: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push(this.download);
    });
    downloadInBrowser('cut list.pdf', new Uint8Array([37, 80, 68, 70]), 'application/pdf');
    expect(clicked).toEqual(['cut list.pdf']);
    expect(document.querySelector('a')).toBeNull();
  });

  it('picks files through a file input with the filters as accept', async () => {
    const click = vi.spyOn(HTMLInputElement.prototype, 'click').mockImplementation(() => {});
    const picked = pickFilesInBrowser({ filters: [{ name: 'Image file', extensions: ['png', 'jpg'] }], multiple: true });
    expect(click).toHaveBeenCalledTimes(1);
    const field = click.mock.contexts[0] as HTMLInputElement;
    expect(field.accept).toBe('.png,.jpg');
    expect(field.multiple).toBe(true);
    field.dispatchEvent(new Event('cancel'));
    expect(await picked).toBeNull();
    expect(acceptFromFilters([{ name: 'all', extensions: ['*'] }])).toBe('');
  });

  it('shows a message with the browser alert', async () => {
    const shown: string[] = [];
    window.alert = (text?: unknown) => void shown.push(String(text));
    await message('Saved');
    expect(shown).toEqual(['Saved']);
  });
});

describe('opening addresses outside the host', () => {
  it.each([
    ['https://example.com/manual', true],
    ['http://example.com', true],
    ['mailto:someone@example.com', true],
    ['file:///etc/passwd', false],
    ['javascript:alert(1)', false],
    ['/home/user/a.pdf', false],
  ])('%s openable: %s', async (target, allowed) => {
    expect(isOpenableAddress(target)).toBe(allowed);
    const opened = vi.spyOn(window, 'open').mockImplementation(() => null);
    if (allowed) {
      await openWithSystem(target);
      expect(opened).toHaveBeenCalledWith(target, '_blank', 'noopener,noreferrer');
    } else {
      await expect(openWithSystem(target)).rejects.toThrow(/not allowed/);
      expect(opened).not.toHaveBeenCalled();
    }
  });
});

describe('the rest outside the host', () => {
  it('does nothing or answers the neutral value', async () => {
    expect(await commandLineFile()).toBeNull();
    expect(await check()).toBeNull();
    expect(await getAppVersion()).toBeNull();
    expect(await isFullscreen()).toBe(false);
    expect(await isMaximized()).toBe(false);
    await toggleMaximizeWindow();
    await closeWindow();
    const stop = await onCloseRequested(() => {});
    stop();
    await setWindowTitle('Chair *');
    expect(document.title).toBe('Chair *');
  });
});
