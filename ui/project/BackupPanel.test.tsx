// @vitest-environment happy-dom
import * as nodeFs from 'node:fs';
import * as nodePath from 'node:path';
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { answerConfirm, registerConfirmHost, type ConfirmChoice } from '../foundation/confirmDialog';
import { setUiLanguage } from '../foundation/i18n';
import { settingsStore } from '../foundation/settingsStore';
import { mount, unmountAll } from '../foundation/testUtils';
import { autoSaveKey } from './autoSave';
import { BackupPanel, usagePercent } from './BackupPanel';
import { formatBytes } from './formatBytes';
import { installTestHost, type TestHost } from './testHost';

let host: TestHost;
let folder: string;

function backup(key: string, seconds: number, thumbnail?: string): string {
  const path = nodePath.join(folder, `${key}__${seconds * 1000}.tarvo4`);
  nodeFs.writeFileSync(path, JSON.stringify(thumbnail === undefined ? { version: '4' } : { version: '4', thumbnail }));
  nodeFs.utimesSync(path, seconds, seconds);
  return path;
}

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));
async function settled() {
  for (let i = 0; i < 10; i++) await settle();
}
const tiles = (root: HTMLElement) => [...root.querySelectorAll<HTMLElement>('.vp-backup__tile')];
const images = (root: HTMLElement) => tiles(root).map((tile) => tile.querySelector('img')?.getAttribute('src') ?? null);

let confirmChoice: ConfirmChoice = 'confirm';
let asked: unknown[] = [];

beforeEach(() => {
  setUiLanguage('en');
  host = installTestHost();
  folder = nodePath.join(host.appDataDir, 'autosave');
  nodeFs.mkdirSync(folder);
  settingsStore.getState().setAutoSaveMaxSizeMb(500);
  asked = [];
  confirmChoice = 'confirm';
  registerConfirmHost({
    show: (request) => {
      if (!request) return;
      asked.push(request);
      queueMicrotask(() => answerConfirm(request.id, confirmChoice));
    },
  });
});

afterEach(() => {
  unmountAll();
  host.dispose();
  vi.restoreAllMocks();
});

describe('formatBytes', () => {
  it.each([
    [0, '0 B'],
    [-1, '0 B'],
    [Number.NaN, '0 B'],
    [Number.POSITIVE_INFINITY, '0 B'],
    [1023, '1023 B'],
    [1536, '2 KB'],
    [1572864, '1.5 MB'],
    [1024 * 1024 - 1, '1024 KB'],
  ])('%s bytes show as %s', (n, text) => expect(formatBytes(n)).toBe(text));
});

describe('usagePercent', () => {
  it.each([
    [460 * 1024 * 1024, 500, 92],
    [600 * 1024 * 1024, 500, 100],
    [0, 500, 0],
    [1, 0, 0],
  ])('%s bytes of %s MB fill %s %%', (bytes, limit, percent) => expect(usagePercent(bytes, limit)).toBe(percent));
});

describe('the backup panel', () => {
  it('shows the spinner, then the tiles newest first with their thumbnails, labels and usage', async () => {
    const older = backup(autoSaveKey('/home/u/a.tarvo4'), 1_700_000_000, 'data:image/png;base64,T0xE');
    const newer = backup('unsaved', 1_700_000_100, 'data:image/png;base64,TkVX');
    const { container } = mount(<BackupPanel />);
    expect(container.textContent).toContain('Loading backups...');
    await settled();
    expect(tiles(container).map((t) => t.dataset.path)).toEqual([newer, older]);
    expect(images(container)).toEqual(['data:image/png;base64,TkVX', 'data:image/png;base64,T0xE']);
    const [first, second] = tiles(container);
    expect(first.textContent).toContain('Unsaved project');
    expect(second.textContent).not.toContain('Unsaved project');
    expect(first.querySelector('.vp-backup__open')?.getAttribute('aria-label')).toBe('Open this backup');
    const size = nodeFs.statSync(newer).size;
    expect(first.textContent).toContain(`${size} B`);
    expect(first.textContent).toContain(new Date(1_700_000_100_000).toLocaleString(undefined, { year: 'numeric', month: 'numeric', day: 'numeric', hour: '2-digit', minute: '2-digit' }));
    const usage = container.querySelector('.vp-backup__usage')!;
    expect(usage.textContent).toBe(`Usage${formatBytes(size + nodeFs.statSync(older).size)} / 500MB (2)`);
    expect(container.querySelector('.vp-backup__bar-fill--warning')).toBeNull();
  });

  it('says so when there are no backups, or when they cannot be listed', async () => {
    let { container } = mount(<BackupPanel />);
    await settled();
    expect(container.textContent).toContain('No backups yet');
    expect(container.textContent).toContain('If the app quits unexpectedly, you can restore it from here.');
    unmountAll();
    nodeFs.rmSync(folder, { recursive: true });
    nodeFs.writeFileSync(folder, 'not a folder');
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    ({ container } = mount(<BackupPanel />));
    await settled();
    expect(error).toHaveBeenCalledWith('[BackupPanel] listAutoSaves に失敗:', expect.anything());
    expect(container.textContent).toContain('No backups yet');
  });

  it('opens a backup: the dialog closes first', async () => {
    const path = backup('unsaved', 1_700_000_000);
    const calls: string[] = [];
    const { container } = mount(<BackupPanel onActionStarted={() => calls.push('started')} onOpenBackup={(p) => void calls.push(`open ${p}`)} />);
    await settled();
    act(() => tiles(container)[0].querySelector<HTMLButtonElement>('.vp-backup__open')!.click());
    expect(calls).toEqual(['started', `open ${path}`]);
  });

  it('deletes a backup only after the user agrees, then lists again', async () => {
    const keep = backup('unsaved', 1_700_000_000);
    const doomed = backup('unsaved', 1_700_000_100);
    const { container } = mount(<BackupPanel />);
    await settled();
    const remove = () => act(() => tiles(container)[0].querySelector<HTMLButtonElement>('.vp-backup__remove')!.click());
    confirmChoice = 'cancel';
    remove();
    await settled();
    expect(nodeFs.existsSync(doomed)).toBe(true);
    confirmChoice = 'confirm';
    remove();
    await settled();
    expect(asked.at(-1)).toMatchObject({ title: 'Delete backup', message: 'Delete this backup?\nThis action cannot be undone.', confirmLabel: 'Delete' });
    expect(nodeFs.existsSync(doomed)).toBe(false);
    expect(tiles(container).map((t) => t.dataset.path)).toEqual([keep]);
    expect(container.querySelector('.vp-backup__usage')?.textContent).toContain('(1)');
  });

  it('draws the bar in the warning colour from 90 % of the limit', async () => {
    settingsStore.getState().setAutoSaveMaxSizeMb(50);
    const path = backup('unsaved', 1_700_000_000);
    nodeFs.truncateSync(path, 46 * 1024 * 1024); // a sparse file: 92 % of 50 MB
    const { container } = mount(<BackupPanel />);
    await settled();
    const fill = container.querySelector<HTMLElement>('.vp-backup__bar-fill')!;
    expect(fill.style.width).toBe('92%');
    expect(fill.classList.contains('vp-backup__bar-fill--warning')).toBe(true);
  });

  it('reads thumbnails one after another and stops when the panel goes away', async () => {
    for (let i = 0; i < 3; i++) backup('unsaved', 1_700_000_000 + i, `data:image/png;base64,${i}`);
    const bridge = window.__VARNEL_HOST__!;
    const reads: string[] = [];
    const gates: (() => void)[] = [];
    window.__VARNEL_HOST__ = {
      ...bridge,
      invoke: async (cmd, args) => {
        if (cmd === 'fs.read_text_file') {
          reads.push(String(args?.path));
          await new Promise<void>((resolve) => gates.push(resolve));
        }
        return bridge.invoke(cmd, args);
      },
    };
    const panel = mount(<BackupPanel />);
    await settled();
    expect(reads).toHaveLength(1);
    expect(images(panel.container)).toEqual([null, null, null]);
    expect(panel.container.querySelectorAll('.vk-shimmer')).toHaveLength(3);
    gates.shift()!();
    await settled();
    expect(reads).toHaveLength(2);
    expect(images(panel.container)).toEqual(['data:image/png;base64,2', null, null]);
    panel.unmount();
    gates.shift()!();
    await settled();
    expect(reads).toHaveLength(2);
  });
});
