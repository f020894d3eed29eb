// @vitest-environment happy-dom
import * as nodeFs from 'node:fs';
import * as nodePath from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setUiLanguage } from '../foundation/i18n';
import { settingsStore } from '../foundation/settingsStore';
import {
  defaultDialogDir,
  defaultDialogPath,
  exportPaintShelfDialog,
  exportStandardSetDialog,
  importPaintShelfDialog,
  importStandardSetDialog,
  openImageDialog,
  openImagesDialog,
  openMeshFileDialog,
  openProjectDialog,
  readProjectFileAtPath,
  rememberLastDir,
  rememberLastDirExact,
  saveBinaryFileDialog,
  savePdfDialog,
  saveTextFileDialog,
  selectFolderDialog,
  showSaveProjectDialog,
  writePngToFolder,
  writeProjectFile,
  type DialogFolderKind,
} from './fileDialogs';
import { userDocumentsDir } from './projectFile';
import { installTestHost, type TestHost } from './testHost';

let host: TestHost;

beforeEach(() => {
  localStorage.clear();
  settingsStore.getState().setDefaultDirMode('last');
  settingsStore.getState().setCustomDefaultDir('');
  setUiLanguage('en');
  host = installTestHost();
});

afterEach(() => host.dispose());

const write = (name: string, content: string | Uint8Array) => {
  const path = nodePath.join(host.root, name);
  nodeFs.mkdirSync(nodePath.dirname(path), { recursive: true });
  nodeFs.writeFileSync(path, content);
  return path;
};
const read = (path: string) => nodeFs.readFileSync(path, 'utf8');
const lastDir = (kind: DialogFolderKind) => localStorage.getItem(`tarvo4.lastDir.${kind}`);

describe('the dialog wrappers', () => {
  const bytes = new Uint8Array([1, 2, 3]);
  // Each wrapper: its call, the dialog it shows, the name it suggests, the folder kind it
  // starts in and remembers, and what it writes or reads.
  const saves = [
    {
      name: 'showSaveProjectDialog',
      call: () => showSaveProjectDialog('棚'),
      title: 'Save as', filter: 'Varnel V4 project file', extensions: ['tarvo4'], file: '棚.tarvo4', kind: 'project', written: null,
    },
    {
      name: 'exportStandardSetDialog',
      call: () => exportStandardSetDialog('{"set":1}', 'My set'),
      title: 'Export standard set', filter: 'Varnel standard set (JSON)', extensions: ['tarvo_std.json', 'json'], file: 'My set.tarvo_std.json', kind: 'appData', written: '{"set":1}',
    },
    {
      name: 'exportPaintShelfDialog',
      call: () => exportPaintShelfDialog('{"paint":1}', 'Shelf'),
      title: 'Export paint shelf', filter: 'Varnel paint shelf (JSON)', extensions: ['tarvo_paint.json', 'json'], file: 'Shelf.tarvo_paint.json', kind: 'appData', written: '{"paint":1}',
    },
    {
      name: 'savePdfDialog',
      call: () => savePdfDialog(bytes, 'cut list'),
      title: 'Save PDF', filter: 'PDF file', extensions: ['pdf'], file: 'cut list.pdf', kind: 'export', written: '\u0001\u0002\u0003',
    },
    {
      name: 'saveBinaryFileDialog',
      call: () => saveBinaryFileDialog(bytes, 'model', 'STL file', ['stl', 'STL']),
      title: 'Save as', filter: 'STL file', extensions: ['stl', 'STL'], file: 'model.stl', kind: 'export', written: '\u0001\u0002\u0003',
    },
    {
      name: 'saveTextFileDialog',
      call: () => saveTextFileDialog('0\nSECTION', 'plan', 'DXF file', ['dxf']),
      title: 'Save as', filter: 'DXF file', extensions: ['dxf'], file: 'plan.dxf', kind: 'export', written: '0\nSECTION',
    },
  ] as const;

  it.each(saves)('$name asks with its title and filter, writes the chosen file and remembers its folder', async (row) => {
    rememberLastDirExact(row.kind, nodePath.join(host.root, 'start'));
    const chosen = nodePath.join(host.root, 'out', row.file);
    nodeFs.mkdirSync(nodePath.dirname(chosen), { recursive: true });
    host.answer(chosen);
    expect(await row.call()).toBe(chosen);
    expect(host.dialogCalls).toEqual([
      {
        cmd: 'dialog.save',
        args: { title: row.title, filters: [{ name: row.filter, extensions: [...row.extensions] }], defaultPath: nodePath.join(host.root, 'start', row.file) },
      },
    ]);
    if (row.written !== null) expect(read(chosen)).toBe(row.written);
    expect(lastDir(row.kind)).toBe(nodePath.join(host.root, 'out'));
  });

  it.each(saves)('$name writes nothing and remembers nothing when cancelled', async (row) => {
    host.answer(null);
    expect(await row.call()).toBeNull();
    expect(nodeFs.readdirSync(host.root).sort()).toEqual(['Documents', 'data']);
    expect(lastDir(row.kind)).toBeNull();
  });

  const opens = [
    {
      name: 'openProjectDialog', call: () => openProjectDialog(), title: 'Open project', filter: 'Varnel project file',
      extensions: ['tarvo4', 'tarvo', 'json'], kind: 'project', file: 'a.tarvo4', content: '{"v":4}', result: (p: string) => ({ text: '{"v":4}', fileName: 'a.tarvo4', path: p }),
    },
    {
      name: 'openImageDialog', call: () => openImageDialog(), title: 'Open image', filter: 'Image file',
      extensions: ['png', 'jpg', 'jpeg', 'gif', 'bmp', 'webp'], kind: 'import', file: 'p.PNG', content: 'PNG!', result: (p: string) => ({ bytes: new TextEncoder().encode('PNG!'), fileName: 'p.PNG', path: p }),
    },
    {
      name: 'importStandardSetDialog', call: () => importStandardSetDialog(), title: 'Import standard set', filter: 'Varnel standard set',
      extensions: ['tarvo_std.json', 'tarvo_std', 'stdtarvo', 'json'], kind: 'appData', file: 's.tarvo_std.json', content: '{"規格":1}', result: (p: string) => ({ text: '{"規格":1}', fileName: 's.tarvo_std.json', path: p }),
    },
    {
      name: 'importPaintShelfDialog', call: () => importPaintShelfDialog(), title: 'Import paint shelf', filter: 'Varnel paint shelf',
      extensions: ['tarvo_paint.json', 'json'], kind: 'appData', file: 'p.tarvo_paint.json', content: '[]', result: (p: string) => ({ text: '[]', fileName: 'p.tarvo_paint.json', path: p }),
    },
  ] as const;

  it.each(opens)('$name asks with its title and filter, reads the chosen file and remembers its folder', async (row) => {
    rememberLastDirExact(row.kind, host.documentDir);
    const path = write(`in/${row.file}`, row.content);
    host.answer(path);
    expect(await row.call()).toEqual(row.result(path));
    expect(host.dialogCalls).toEqual([
      { cmd: 'dialog.open', args: { title: row.title, filters: [{ name: row.filter, extensions: [...row.extensions] }], defaultPath: host.documentDir, multiple: false } },
    ]);
    expect(lastDir(row.kind)).toBe(nodePath.join(host.root, 'in'));
  });

  it.each(opens)('$name gives null for a cancel or for anything but one path', async (row) => {
    const path = write(`in/${row.file}`, row.content);
    host.answer(null, [path, path], '');
    for (let i = 0; i < 3; i++) expect(await row.call()).toBeNull();
    expect(lastDir(row.kind)).toBeNull();
  });

  it('a read failure of an opened file reaches the caller', async () => {
    host.answer(nodePath.join(host.root, 'gone.tarvo4'));
    await expect(openProjectDialog()).rejects.toThrow(/ENOENT/);
  });

  it('a standard set is read as bytes and handed to the decoder', async () => {
    const path = write('legacy.stdtarvo', new Uint8Array([0xde, 0xad]));
    host.answer(path);
    const decode = vi.fn(() => '<Standards/>');
    expect(await importStandardSetDialog(decode)).toEqual({ text: '<Standards/>', fileName: 'legacy.stdtarvo', path });
    expect(decode).toHaveBeenCalledWith(new Uint8Array([0xde, 0xad]), 'legacy.stdtarvo');
  });

  it('the folder dialog starts in the import folder and remembers the folder itself, unless told not to', async () => {
    rememberLastDirExact('import', '/pictures');
    const folder = nodePath.join(host.root, 'chosen');
    host.answer(folder, nodePath.join(host.root, 'other'), null);
    expect(await selectFolderDialog()).toBe(folder);
    expect(host.dialogCalls[0]).toEqual({ cmd: 'dialog.open', args: { title: 'Select folder', defaultPath: '/pictures', directory: true, multiple: false } });
    expect(lastDir('import')).toBe(folder);
    expect(await selectFolderDialog(false)).toBe(nodePath.join(host.root, 'other'));
    expect(lastDir('import')).toBe(folder);
    expect(await selectFolderDialog()).toBeNull();
  });

  it('refuses an export without extensions before asking', async () => {
    await expect(saveBinaryFileDialog(new Uint8Array(1), 'x', 'X', [])).rejects.toThrow('saveBinaryFileDialog: extensions が空です');
    await expect(saveTextFileDialog('x', 'x', 'X', [])).rejects.toThrow('saveTextFileDialog: extensions が空です');
    expect(host.dialogCalls).toEqual([]);
  });

  it('titles and filter names follow the interface language', async () => {
    setUiLanguage('ja');
    host.answer(null);
    await openMeshFileDialog();
    expect(host.dialogCalls[0].args).toMatchObject({ title: '3D モデルを開く', filters: [{ name: '3D モデル (STL / OBJ / GLTF / GLB)', extensions: ['stl', 'obj', 'gltf', 'glb'] }] });
  });
});

describe('several pictures', () => {
  it('reads at most max files, names the unreadable ones and remembers the first folder', async () => {
    const a = write('one/a.png', 'A');
    const b = write('two/b.jpg', 'B');
    const gone = nodePath.join(host.root, 'two/gone.gif');
    const d = write('two/d.png', 'D');
    host.answer([a, gone, b, d]);
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const result = await openImagesDialog(3);
    expect(host.dialogCalls[0].args).toMatchObject({ title: 'Open image', multiple: true });
    expect(result?.images.map((i) => [i.fileName, new TextDecoder().decode(i.bytes), i.path])).toEqual([
      ['a.png', 'A', a],
      ['b.jpg', 'B', b],
    ]);
    expect(result?.errors).toEqual(['gone.gif']);
    expect(lastDir('import')).toBe(nodePath.join(host.root, 'one'));
    vi.restoreAllMocks();
  });

  it('gives null when cancelled or nothing was chosen', async () => {
    host.answer(null, []);
    expect(await openImagesDialog(5)).toBeNull();
    expect(await openImagesDialog(5)).toBeNull();
  });
});

describe('a model and the files beside it', () => {
  it('reads files beside the model by their bare name, never from another folder', async () => {
    const model = write('models/chair.gltf', '{}');
    write('models/chair.bin', 'BIN');
    write('models/tex/wood.png', 'WOOD');
    write('secret.txt', 'SECRET');
    host.answer(model);
    const opened = await openMeshFileDialog();
    expect(opened?.fileName).toBe('chair.gltf');
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const text = async (name: string) => {
      const found = await opened!.sidecarResolver(name);
      return found && new TextDecoder().decode(found);
    };
    expect(await text('chair.bin')).toBe('BIN');
    // Only the name counts: "tex/wood.png" is wood.png beside the model, which is not there.
    expect(await text('tex/wood.png')).toBeNull();
    expect(await text('../secret.txt')).toBeNull();
    expect(await text('..\\secret.txt')).toBeNull();
    expect(await text('/elsewhere/chair.bin')).toBe('BIN');
    expect(await text('..')).toBeNull();
    expect(await text('')).toBeNull();
    expect(warn.mock.calls.some((c) => String(c[0]).includes('wood.png'))).toBe(true);
    warn.mockRestore();
  });
});

describe('default folders', () => {
  it('start in the documents folder until a folder of the kind is remembered', async () => {
    expect(await defaultDialogDir('project')).toBe(await userDocumentsDir());
    rememberLastDir('project', '/home/u/designs/shelf.tarvo4');
    expect(await defaultDialogDir('project')).toBe('/home/u/designs');
    expect(await defaultDialogPath('project', 'b.tarvo4')).toBe('/home/u/designs/b.tarvo4');
    expect(await defaultDialogPath('project', '../../etc/a\\b.tarvo4')).toBe('/home/u/designs/.._.._etc_a_b.tarvo4');
  });

  it('saving a PDF remembers its folder for the next export, not for the next project', async () => {
    const pdf = nodePath.join(host.root, 'pdfs', 'list.pdf');
    nodeFs.mkdirSync(nodePath.dirname(pdf));
    host.answer(pdf);
    await savePdfDialog(new Uint8Array([37]), 'list');
    expect(await defaultDialogDir('export')).toBe(nodePath.join(host.root, 'pdfs'));
    expect(await defaultDialogDir('project')).toBe(await userDocumentsDir());
  });

  it('follow the chosen mode', async () => {
    rememberLastDir('import', '/last/x.png');
    const settings = settingsStore.getState();
    settings.setDefaultDirMode('custom');
    settings.setCustomDefaultDir('/custom');
    expect(await defaultDialogDir('import')).toBe('/custom');
    settings.setCustomDefaultDir('');
    expect(await defaultDialogDir('import')).toBe(await userDocumentsDir());
    settings.setDefaultDirMode('appDir');
    settings.setCustomDefaultDir('/custom');
    expect(await defaultDialogDir('import')).toBe(await userDocumentsDir());
  });

  it('remember only a folder part that is not empty, after a slash or a backslash', () => {
    const table: [string, string | null][] = [
      ['/a/b/c.png', '/a/b'],
      ['C:\\pics\\c.png', 'C:\\pics'],
      ['c.png', null],
      ['/c.png', null],
    ];
    for (const [path, folder] of table) {
      localStorage.clear();
      rememberLastDir('import', path);
      expect(lastDir('import'), path).toBe(folder);
    }
  });

  it('are none outside the host', async () => {
    host.dispose();
    rememberLastDir('project', '/home/u/x.tarvo4');
    expect(await defaultDialogDir('project')).toBeNull();
    expect(await defaultDialogPath('project', 'x.tarvo4')).toBe('x.tarvo4');
    expect(await showSaveProjectDialog('x')).toBeNull();
    host = installTestHost();
  });
});

describe('files without dialogs', () => {
  it('write and read a project; a missing file reads as null', async () => {
    const path = nodePath.join(host.root, 'p.tarvo4');
    await writeProjectFile(path, '{"設計":1}');
    expect(await readProjectFileAtPath(path)).toEqual({ text: '{"設計":1}', fileName: 'p.tarvo4', path });
    expect(await readProjectFileAtPath(nodePath.join(host.root, 'none.tarvo4'))).toBeNull();
  });

  it('write a PNG data address into a folder, and nothing else', async () => {
    const path = await writePngToFolder(host.root, 'snap 1', 'data:image/png;base64,iVBORw==');
    expect(path).toBe(nodePath.join(host.root, 'snap 1.png'));
    expect([...nodeFs.readFileSync(path)]).toEqual([0x89, 0x50, 0x4e, 0x47]);
    await expect(writePngToFolder(host.root, 'j', 'data:image/jpeg;base64,/9j/')).rejects.toThrow('writePngToFolder: the text is not a PNG data URL');
    expect(nodeFs.existsSync(nodePath.join(host.root, 'j.png'))).toBe(false);
  });

  it('keep a PNG name inside its folder', async () => {
    const folder = nodePath.join(host.root, 'shots');
    nodeFs.mkdirSync(folder);
    expect(await writePngToFolder(folder, '../../escape', 'data:image/png;base64,iVBORw==')).toBe(nodePath.join(folder, 'escape.png'));
    await expect(writePngToFolder(folder, '..', 'data:image/png;base64,iVBORw==')).rejects.toThrow(/not a file name/);
    expect(nodeFs.readdirSync(host.root).sort()).toEqual(['Documents', 'data', 'shots']);
  });
});
