// Test helper: a stand-in for the desktop host's bridge that keeps files in a table and answers
// the file dialogs from a script, so the page's host paths run in Node.
import { base64ToBytes, bytesToBase64 } from '../platform/bytes';
import { dirnameLocal, joinLocal } from '../platform/path';

export const TEST_DOCUMENTS_DIR = '/home/user/Documents';

export interface TestHost {
  /** Text files by path. */
  files: Map<string, string>;
  /** Answers of the next open and save dialogs, in order: a path, or null for cancel. */
  dialogAnswers: (string | null)[];
  /** Paths that exist but cannot be read. */
  unreadable: Set<string>;
  /** When set, every write fails with this text (the old file stays). */
  writeFailure: string | null;
  calls: [string, Record<string, unknown>][];
  /** The commands called, by name. */
  called(cmd: string): Record<string, unknown>[];
  uninstall(): void;
}

/** Installs the stand-in; `extra` answers further commands (for example the command line). */
export function installTestHost(extra: Record<string, (args: Record<string, unknown>) => unknown> = {}): TestHost {
  const host: TestHost = {
    files: new Map(),
    dialogAnswers: [],
    unreadable: new Set(),
    writeFailure: null,
    calls: [],
    called: (cmd) => host.calls.filter(([name]) => name === cmd).map(([, args]) => args),
    uninstall: () => {
      delete window.__VARNEL_HOST__;
    },
  };
  const path = (args: Record<string, unknown>) => String(args.path);
  const isDir = (p: string) => p === '/' || [...host.files.keys()].some((f) => f.startsWith(`${p.replace(/\/$/, '')}/`));
  const read = (p: string): string => {
    if (host.unreadable.has(p)) throw new Error(`permission denied: ${p}`);
    const text = host.files.get(p);
    if (text === undefined) throw new Error(`no such file or folder: ${p}`);
    return text;
  };
  const write = (p: string, text: string): null => {
    if (host.writeFailure !== null) throw new Error(host.writeFailure);
    host.files.set(p, text);
    return null;
  };
  const commands: Record<string, (args: Record<string, unknown>) => unknown> = {
    'fs.exists': (args) => host.files.has(path(args)) || host.unreadable.has(path(args)) || isDir(path(args)),
    'fs.read_text_file': (args) => read(path(args)),
    'fs.read_file': (args) => bytesToBase64(new TextEncoder().encode(read(path(args)))),
    'fs.write_text_file': (args) => write(path(args), String(args.text)),
    'fs.write_file': (args) => write(path(args), new TextDecoder().decode(base64ToBytes(String(args.data)))),
    'fs.mkdir': () => null,
    'fs.stat': (args) => {
      const text = read(path(args));
      return { isFile: true, isDirectory: false, isSymlink: false, size: text.length, mtime: 0, atime: null, birthtime: null, readonly: false };
    },
    'dialog.open': () => host.dialogAnswers.shift() ?? null,
    'dialog.save': () => host.dialogAnswers.shift() ?? null,
    'path.join': (args) => joinLocal(...(args.paths as string[])),
    'path.dirname': (args) => dirnameLocal(path(args)),
    'path.document_dir': () => TEST_DOCUMENTS_DIR,
    'path.app_data_dir': () => '/home/user/.local/share/varnel',
    ...extra,
  };
  window.__VARNEL_HOST__ = {
    invoke: (cmd, args = {}) => {
      host.calls.push([cmd, args]);
      const answer = commands[cmd];
      if (!answer) return Promise.reject(new Error(`unknown command \`${cmd}\``));
      try {
        return Promise.resolve(answer(args));
      } catch (error) {
        return Promise.reject(error instanceof Error ? error : new Error(String(error)));
      }
    },
    listen: () => () => {},
  };
  return host;
}
