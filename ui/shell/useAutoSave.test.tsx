// @vitest-environment happy-dom
import * as nodeFs from 'node:fs';
import * as nodePath from 'node:path';
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { settingsStore } from '../foundation/settingsStore';
import { mount, unmountAll } from '../foundation/testUtils';
import { editorStore } from '../model/editorStore';
import { writeAutoSave, type AutoSaveWriter } from '../project/autoSave';
import { dialogVisibilityStore } from '../project/dialogVisibilityStore';
import { installTestHost, type TestHost } from '../project/testHost';
import { AUTOSAVE_INDICATOR_MIN_MS, useAutoSave } from './useAutoSave';

const MINUTE = 60_000;

// The document as the timer's writer sees it: its fingerprint is what a test says it is.
let fingerprint = 'doc 1';
const writer: AutoSaveWriter = { fingerprint: () => fingerprint, serialize: () => ({ json: '{}' }) };
const write: typeof writeAutoSave = (models, path, now, generations, bytes, last, onStart) =>
  writeAutoSave(models, path, now, generations, bytes, last, onStart, writer);

function Timer() {
  useAutoSave(write);
  return null;
}

let host: TestHost;
const backups = () => {
  const folder = nodePath.join(host.appDataDir, 'autosave');
  return nodeFs.existsSync(folder) ? nodeFs.readdirSync(folder).sort() : [];
};
const tick = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

beforeEach(() => {
  vi.useFakeTimers({ now: 1_700_000_000_000 });
  host = installTestHost();
  fingerprint = 'doc 1';
  settingsStore.getState().setAutoSaveEnabled(true);
  settingsStore.getState().setAutoSaveIntervalMin(1);
  editorStore.getState().setDirty(true);
  dialogVisibilityStore.setState({ lastSavedPath: null });
});

afterEach(() => {
  unmountAll();
  host.dispose();
  vi.useRealTimers();
  editorStore.getState().setDirty(false);
});

describe('the autosave timer', () => {
  it('writes one backup per change, none for ticks without one', async () => {
    mount(<Timer />);
    await tick(MINUTE - 1);
    expect(backups()).toEqual([]);
    await tick(1);
    expect(backups()).toEqual([`unsaved__${1_700_000_000_000 + MINUTE}.tarvo4`]);
    await tick(MINUTE);
    expect(backups()).toHaveLength(1);
    fingerprint = 'doc 2';
    await tick(MINUTE);
    expect(backups()).toHaveLength(2);
  });

  it('writes nothing while the document is clean, and keeps it dirty after a backup', async () => {
    editorStore.getState().setDirty(false);
    mount(<Timer />);
    await tick(3 * MINUTE);
    expect(backups()).toEqual([]);
    editorStore.getState().setDirty(true);
    await tick(MINUTE);
    expect(backups()).toHaveLength(1);
    expect(editorStore.getState().isDirty).toBe(true);
  });

  it('shows the indicator for at least its minimum time', async () => {
    mount(<Timer />);
    await tick(MINUTE);
    expect(editorStore.getState().isAutoSaving).toBe(true);
    await tick(AUTOSAVE_INDICATOR_MIN_MS - 1);
    expect(editorStore.getState().isAutoSaving).toBe(true);
    await tick(1);
    expect(editorStore.getState().isAutoSaving).toBe(false);
  });

  it('follows the interval setting and stops when turned off', async () => {
    mount(<Timer />);
    act(() => settingsStore.getState().setAutoSaveIntervalMin(2));
    await tick(MINUTE);
    expect(backups()).toEqual([]);
    await tick(MINUTE);
    expect(backups()).toHaveLength(1);
    act(() => settingsStore.getState().setAutoSaveEnabled(false));
    fingerprint = 'doc 2';
    await tick(10 * MINUTE);
    expect(backups()).toHaveLength(1);
  });

  it('logs a failed write and tries again at the next tick', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    nodeFs.writeFileSync(nodePath.join(host.appDataDir, 'autosave'), 'a file in the way');
    mount(<Timer />);
    await tick(MINUTE);
    expect(warn).toHaveBeenCalledWith('[App] auto-save failed', expect.anything());
    nodeFs.rmSync(nodePath.join(host.appDataDir, 'autosave'));
    await tick(MINUTE);
    expect(backups()).toHaveLength(1);
    warn.mockRestore();
  });
});
