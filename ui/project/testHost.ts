// Test helper: a desktop host for Node tests. Its file commands work on a real temporary
// folder (the data and documents folders live inside it) and its dialogs answer from a script,
// as the host's scripted dialog answers do; every dialog request is recorded.
import * as nodeFs from 'node:fs';
import { tmpdir } from 'node:os';
import * as nodePath from 'node:path';
import { bytesToBase64, base64ToBytes } from '../platform/bytes';

export interface DialogCall {
  cmd: 'dialog.open' | 'dialog.save';
  args: Record<string, unknown>;
}

/** One scripted dialog answer: a path, several, or null for cancel. */
export type DialogAnswer = string | string[] | null;

export interface TestHost {
  root: string;
  appDataDir: string;
  documentDir: string;
  dialogCalls: DialogCall[];
  /** Queues the answers of the next dialogs. */
  answer(...answers: DialogAnswer[]): void;
  /** Removes the bridge and the folder. */
  dispose(): void;
}

type Args = Record<string, unknown>;

function str(args: Args, name: string): string {
  const value = args[name];
  if (typeof value !== 'string') throw new Error(`invalid argument ${name}`);
  return value;
}

/** Installs the host on `window` (happy-dom) with a fresh temporary folder. */
export function installTestHost(): TestHost {
  const root = nodeFs.mkdtempSync(nodePath.join(tmpdir(), 'varnel-project-'));
  const appDataDir = nodePath.join(root, 'data');
  const documentDir = nodePath.join(root, 'Documents');
  nodeFs.mkdirSync(appDataDir, { recursive: true });
  nodeFs.mkdirSync(documentDir, { recursive: true });
  const queue: DialogAnswer[] = [];
  const dialogCalls: DialogCall[] = [];

  const dialog = (cmd: DialogCall['cmd']) => (args: Args) => {
    dialogCalls.push({ cmd, args });
    if (queue.length === 0) throw new Error(`no scripted answer for ${cmd}`);
    return queue.shift() ?? null;
  };

  const commands: Record<string, (args: Args) => unknown> = {
    'dialog.open': dialog('dialog.open'),
    'dialog.save': dialog('dialog.save'),
    'path.app_data_dir': () => appDataDir,
    'path.document_dir': () => documentDir,
    'path.join': (args) => nodePath.join(...(args.paths as string[])),
    'path.dirname': (args) => nodePath.dirname(str(args, 'path')),
    'fs.exists': (args) => nodeFs.existsSync(str(args, 'path')),
    'fs.mkdir': (args) => void nodeFs.mkdirSync(str(args, 'path'), { recursive: args.recursive === true }),
    'fs.read_dir': (args) =>
      nodeFs.readdirSync(str(args, 'path'), { withFileTypes: true }).map((e) => ({
        name: e.name,
        isDirectory: e.isDirectory(),
        isFile: e.isFile(),
        isSymlink: e.isSymbolicLink(),
      })),
    'fs.read_file': (args) => bytesToBase64(nodeFs.readFileSync(str(args, 'path'))),
    'fs.read_text_file': (args) => nodeFs.readFileSync(str(args, 'path'), 'utf8'),
    'fs.write_file': (args) => void nodeFs.writeFileSync(str(args, 'path'), base64ToBytes(str(args, 'data'))),
    'fs.write_text_file': (args) => void nodeFs.writeFileSync(str(args, 'path'), str(args, 'text')),
    'fs.remove': (args) => void nodeFs.rmSync(str(args, 'path'), { recursive: args.recursive === true }),
    'fs.stat': (args) => {
      const info = nodeFs.statSync(str(args, 'path'));
      return {
        isFile: info.isFile(),
        isDirectory: info.isDirectory(),
        isSymlink: false,
        size: info.size,
        mtime: Math.round(info.mtimeMs),
        atime: null,
        birthtime: null,
        readonly: false,
      };
    },
  };

  window.__VARNEL_HOST__ = {
    invoke: (cmd, args = {}) => {
      const run = commands[cmd];
      if (!run) return Promise.reject(new Error(`unknown command \`${cmd}\``));
      try {
        return Promise.resolve(run(args));
      } catch (error) {
        return Promise.reject(error instanceof Error ? error : new Error(String(error)));
      }
    },
    listen: () => () => {},
  };

  return {
    root,
    appDataDir,
    documentDir,
    dialogCalls,
    answer: (...answers) => queue.push(...answers),
    dispose() {
      delete window.__VARNEL_HOST__;
      nodeFs.rmSync(root, { recursive: true, force: true });
    },
  };
}
