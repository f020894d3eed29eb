// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ensureUserDocumentsDir, userDocumentsDir } from './documentsDir';

// A stand-in for the host's bridge that records the calls and answers from a table.
function installBridge(answers: Record<string, (args: Record<string, unknown>) => unknown>) {
  const calls: [string, Record<string, unknown>][] = [];
  window.__VARNEL_HOST__ = {
    invoke: async (cmd, args = {}) => {
      calls.push([cmd, args]);
      const answer = answers[cmd];
      if (!answer) throw new Error(`unknown command ${cmd}`);
      return Promise.resolve(answer(args));
    },
    listen: () => () => {},
  };
  return calls;
}

const HOST = {
  'path.document_dir': () => '/home/u/Documents',
  'path.join': (args: Record<string, unknown>) => (args.paths as string[]).join('/'),
};

afterEach(() => {
  delete window.__VARNEL_HOST__;
  vi.restoreAllMocks();
});

describe('the documents folder', () => {
  it('is none outside the desktop host', async () => {
    expect(await userDocumentsDir()).toBeNull();
    expect(await ensureUserDocumentsDir()).toBeNull();
  });

  it('is "varnel-v4" in the user\'s documents, made with its parents when missing', async () => {
    const calls = installBridge({ ...HOST, 'fs.exists': () => false, 'fs.mkdir': () => undefined });
    expect(await ensureUserDocumentsDir()).toBe('/home/u/Documents/varnel-v4');
    expect(calls.filter(([cmd]) => cmd === 'fs.mkdir')).toEqual([['fs.mkdir', { path: '/home/u/Documents/varnel-v4', recursive: true }]]);
  });

  it('is left alone when it exists', async () => {
    const calls = installBridge({ ...HOST, 'fs.exists': () => true });
    expect(await ensureUserDocumentsDir()).toBe('/home/u/Documents/varnel-v4');
    expect(calls.map(([cmd]) => cmd)).not.toContain('fs.mkdir');
  });

  it.each([
    ['the documents folder cannot be found', { 'path.document_dir': () => { throw new Error('no folder'); } }, '[userDocumentsDir] documentDir / join に失敗:'],
    ['it cannot be made', { 'fs.exists': () => false, 'fs.mkdir': () => { throw new Error('read-only'); } }, '[userDocumentsDir] mkdir に失敗:'],
  ])('is none, with a warning, when %s', async (_name, answers, warning) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    installBridge({ ...HOST, ...answers });
    expect(await ensureUserDocumentsDir()).toBeNull();
    expect(warn).toHaveBeenCalledWith(warning, expect.any(Error));
  });
});
