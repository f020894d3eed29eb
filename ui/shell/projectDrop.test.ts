import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { i18n } from '../foundation/i18n';
import { createToastStore, registerToastStore, type ToastStore } from '../foundation/notify';
import { openDroppedProject, type LoadedProjectLike, type ProjectDropSteps } from './projectDrop';

function steps(opts: { read?: LoadedProjectLike | Error; allow?: boolean }) {
  const log: string[] = [];
  const s: ProjectDropSteps = {
    readProjectFile: async () => {
      log.push('read');
      if (opts.read instanceof Error) throw opts.read;
      return opts.read ?? { project: {}, rootName: 'Shelf' };
    },
    confirmSaveIfDirty: async (reason) => {
      log.push(`ask ${reason}`);
      return opts.allow ?? true;
    },
    applyLoadedProject: () => {
      log.push('apply');
    },
    clearSaveTarget: () => {
      log.push('unbind');
    },
  };
  return { s, log };
}

describe('dropping a project on the view', () => {
  let toasts: ToastStore;
  let unregister: () => void;
  const file = new File(['{}'], 'shelf.tarvo4');
  const shown = () => toasts.getState().items.map((i) => [i.message, i.severity, i.duration]);

  beforeEach(() => {
    toasts = createToastStore();
    unregister = registerToastStore(toasts);
    void i18n.changeLanguage('en');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(console, 'warn').mockImplementation(() => {});
  });
  afterEach(() => {
    unregister();
    vi.restoreAllMocks();
  });

  it('asks about unsaved changes, replaces the document and unbinds it from the old file', async () => {
    const { s, log } = steps({});
    expect(await openDroppedProject(file, s)).toBe(true);
    expect(log).toEqual(['read', 'ask open', 'apply', 'unbind']);
    expect(shown()).toEqual([['Loaded project: Shelf', 'success', 3000]]);
  });

  it('keeps the document when the user cancels', async () => {
    const { s, log } = steps({ allow: false });
    expect(await openDroppedProject(file, s)).toBe(false);
    expect(log).toEqual(['read', 'ask open']);
    expect(shown()).toEqual([]);
  });

  it('reports a file that is no project without asking or touching the document', async () => {
    const { s, log } = steps({ read: new Error('not a project') });
    expect(await openDroppedProject(file, s)).toBe(false);
    expect(log).toEqual(['read']);
    expect(shown()).toEqual([['Failed to open the project\nnot a project', 'error', 0]]);
  });

  it('shows import warnings until dismissed, and the anonymous message without a root name', async () => {
    const { s } = steps({ read: { project: {}, warnings: ['a', 'b'] } });
    await openDroppedProject(file, s);
    expect(shown()).toEqual([
      ['Project loaded', 'success', 3000],
      ['Import warnings (2)\na\nb', 'warning', 0],
    ]);
  });
});
