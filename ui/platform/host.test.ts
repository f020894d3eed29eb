// @vitest-environment happy-dom
// The page-side calls inside the desktop host: command names and argument shapes, events.
import { afterEach, describe, expect, it } from 'vitest';
import type { HostEventHandler } from './hostBridge';
import { open, save } from './dialog';
import { commandLineFile } from './cli';
import { check, type DownloadEvent } from './updater';
import { onCloseRequested, startDragging, toggleMaximizeWindow } from './window';
import { writePng, writeRgba, readText } from './clipboard';
import { openWithSystem } from './opener';

function installBridge(answers: Record<string, (args: Record<string, unknown>) => unknown>) {
  const calls: Array<[string, Record<string, unknown>]> = [];
  const listeners = new Map<string, Set<HostEventHandler>>();
  window.__VARNEL_HOST__ = {
    invoke: async (cmd, args = {}) => {
      calls.push([cmd, args]);
      const answer = answers[cmd];
      if (!answer) throw `unknown command \`${cmd}\``;
      return answer(args);
    },
    listen: (event, handler) => {
      if (!listeners.has(event)) listeners.set(event, new Set());
      listeners.get(event)!.add(handler);
      return () => listeners.get(event)!.delete(handler);
    },
  };
  const emit = (event: string, payload: unknown) => listeners.get(event)?.forEach((h) => h(payload));
  return { calls, emit, listeners };
}

afterEach(() => {
  delete window.__VARNEL_HOST__;
});

describe('inside the host', () => {
  it('passes dialog options through and returns the chosen paths', async () => {
    const { calls } = installBridge({ 'dialog.open': () => ['/a.png', '/b.png'], 'dialog.save': () => null });
    const filters = [{ name: 'Image file', extensions: ['png'] }];
    expect(await open({ title: 'Open image', filters, multiple: true })).toEqual(['/a.png', '/b.png']);
    expect(await save({ defaultPath: '/docs/x.pdf' })).toBeNull();
    expect(calls).toEqual([
      ['dialog.open', { title: 'Open image', filters, multiple: true }],
      ['dialog.save', { defaultPath: '/docs/x.pdf' }],
    ]);
  });

  it('reads the command-line file', async () => {
    installBridge({ 'cli.matches': () => ({ args: { file: { value: '/p/desk.tarvo4', occurrences: 1 } }, subcommand: null }) });
    expect(await commandLineFile()).toBe('/p/desk.tarvo4');
    installBridge({ 'cli.matches': () => ({ args: { file: { value: null, occurrences: 0 } }, subcommand: null }) });
    expect(await commandLineFile()).toBeNull();
  });

  it('reports download progress while installing an update and stops listening after', async () => {
    const seen: DownloadEvent[] = [];
    const bridge = installBridge({
      'updater.check': () => ({ version: '4.2.0', currentVersion: '4.1.6', body: 'notes', date: null }),
      'updater.download_and_install': () => {
        bridge.emit('updater:progress', { event: 'Started', data: { contentLength: 10 } });
        bridge.emit('updater:progress', { event: 'Progress', data: { chunkLength: 10 } });
        bridge.emit('updater:progress', { event: 'Finished' });
        return null;
      },
    });
    const update = await check();
    expect(update).toMatchObject({ version: '4.2.0', currentVersion: '4.1.6', body: 'notes', date: null });
    await update!.downloadAndInstall((e) => seen.push(e));
    expect(seen.map((e) => e.event)).toEqual(['Started', 'Progress', 'Finished']);
    expect(bridge.listeners.get('updater:progress')!.size).toBe(0);
  });

  it('passes an install failure on', async () => {
    installBridge({
      'updater.check': () => ({ version: '4.2.0', currentVersion: '4.1.6', body: null, date: null }),
      'updater.download_and_install': () => {
        throw 'the update was not installed: the signature does not match the file';
      },
    });
    const update = await check();
    await expect(update!.downloadAndInstall()).rejects.toMatch(/not installed/);
  });

  it('holds back closes while a close listener is registered', async () => {
    const bridge = installBridge({ 'event.listen': () => null, 'event.unlisten': () => null });
    let asked = 0;
    const stop = await onCloseRequested(() => asked++);
    bridge.emit('window:close_requested', { label: 'main' });
    expect(asked).toBe(1);
    stop();
    stop();
    bridge.emit('window:close_requested', { label: 'main' });
    expect(asked).toBe(1);
    expect(bridge.calls.map(([cmd, args]) => [cmd, args])).toEqual([
      ['event.listen', { event: 'window:close_requested' }],
      ['event.unlisten', { event: 'window:close_requested' }],
    ]);
  });

  it('sends pictures and window actions with their names', async () => {
    const { calls } = installBridge({
      'clipboard.write_image': () => null,
      'clipboard.read_text': () => null,
      'window.toggle_maximize': () => null,
      'window.start_dragging': () => null,
      'opener.open': () => null,
    });
    await writePng(new Uint8Array([137, 80, 78, 71]));
    await writeRgba(new Uint8Array(8), 2, 1);
    await expect(writeRgba(new Uint8Array(7), 2, 1)).rejects.toThrow(/do not match/);
    expect(await readText()).toBe('');
    await toggleMaximizeWindow();
    await startDragging();
    await openWithSystem('https://example.com');
    expect(calls).toEqual([
      ['clipboard.write_image', { png: 'iVBORw==' }],
      ['clipboard.write_image', { rgba: 'AAAAAAAAAAA=', width: 2, height: 1 }],
      ['clipboard.read_text', {}],
      ['window.toggle_maximize', {}],
      ['window.start_dragging', {}],
      ['opener.open', { path: 'https://example.com' }],
    ]);
  });
});
