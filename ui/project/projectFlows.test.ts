// @vitest-environment happy-dom
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { answerConfirm, registerConfirmHost, type ConfirmChoice, type ConfirmRequest } from '../foundation/confirmDialog';
import { annotationTextSizeStore } from '../annotations/annotationTextSizeStore';
import { i18n } from '../foundation/i18n';
import { createToastStore, registerToastStore, type ToastStore } from '../foundation/notify';
import { settingsStore } from '../foundation/settingsStore';
import { appModeStore } from '../model/appModeStore';
import { editorStore } from '../model/editorStore';
import { historyStore } from '../model/historyStore';
import { layerStore } from '../model/layerStore';
import { objectStore } from '../model/objectStore';
import { createBoardPlain } from '../model/records';
import type { LayerRecord, ObjectPlain } from '../model/types';
import { resetMemoryStore } from '../platform/fs';
import { EditorEngine } from '../viewport/EditorEngine';
import { addPart, freshEngine, type TestEngine } from '../viewport/testEngine';
import { findStandardBySize } from '../catalog/standardLookup';
import { dialogVisibilityStore } from './dialogVisibilityStore';
import { heldSectionsStore } from './heldSectionsStore';
import {
  applyLoadedProject,
  confirmSaveIfDirty,
  handleMenuAction,
  handleOpenBackup,
  handleOpenSample,
  openProjectFromPath,
  parseProjectText,
  readProjectFile,
  resetToNewProject,
  saveProject,
  type OpenedProject,
} from './menuController';
import { ProjectCheckError } from './projectCheck';
import { PROJECT_FILE_EXTENSION, type LoadedProject, type ProjectFile } from './projectTypes';
import { recentFilesStore } from './recentFilesStore';
import { installTestHost, type TestHost } from './testHost';

const PNG = 'data:image/png;base64,iVBORw0KGgo=';
const V0 = { x: 0, y: 0, z: 0 };

let engine: TestEngine;
let toasts: ToastStore;
let unregisterToasts: () => void;
let unregisterConfirm: () => void;
let host: TestHost | null = null;
/** Answers of the next confirmations, in order ("confirm" is Save in the unsaved-changes question). */
let confirmAnswers: ConfirmChoice[] = [];
let asked: ConfirmRequest[] = [];

const shown = () => toasts.getState().items.map((item) => [item.message, item.severity]);
const objectIds = () => objectStore.getState().objects.map((m) => m.id);
const rootName = () => layerStore.getState().layers.find((l) => l.id === 0)!.name;
const lastSavedPath = () => dialogVisibilityStore.getState().lastSavedPath;
const recentPaths = () => recentFilesStore.getState().list.map((e) => e.path);
const isDirty = () => editorStore.getState().isDirty;
const savedFile = (path: string) => JSON.parse(readFileSync(path, 'utf8')) as ProjectFile;
/** A path in the host's documents folder (a made-up one outside the host). */
const at = (name: string) => (host ? join(host.documentDir, name) : `/p/${name}`);
const put = (path: string, text: string) => writeFileSync(path, text);
const saveDialogs = () => host!.dialogCalls.filter((call) => call.cmd === 'dialog.save');

function hostMode(): TestHost {
  host = installTestHost();
  return host;
}

/** A plain record of a board at x. */
function boardPlain(x: number): ObjectPlain {
  return createBoardPlain({ position: { x, y: 0.5, z: 0 } });
}

function projectText(objects: ObjectPlain[], extra: Partial<ProjectFile> = {}): string {
  const project: ProjectFile = { version: 1, camera: { position: { x: 3, y: 2.5, z: 3 }, target: V0 }, objects, ...extra };
  return JSON.stringify(project);
}

/** A document with two boards, changed since it was last saved. */
function dirtyDocument(): string[] {
  const ids = [addPart('board', { x: 0, y: 0.5, z: 0 }), addPart('board', { x: 1, y: 0.5, z: 0 })];
  expect(isDirty()).toBe(true);
  return ids;
}

/** Everything an open must leave alone when it fails. */
function documentState() {
  return {
    objects: objectStore.getState().objects.map((m) => m.toPlain()),
    layers: layerStore.getState().layers,
    held: { ...heldSectionsStore.getState() },
    lastSavedPath: lastSavedPath(),
    dirty: isDirty(),
    undo: historyStore.getState().undoStack.length,
    recent: recentPaths(),
  };
}

beforeEach(() => {
  void i18n.changeLanguage('en');
  engine = freshEngine();
  toasts = createToastStore();
  unregisterToasts = registerToastStore(toasts);
  confirmAnswers = [];
  asked = [];
  unregisterConfirm = registerConfirmHost({
    show: (request) => {
      if (!request) return;
      asked.push(request);
      queueMicrotask(() => answerConfirm(request.id, confirmAnswers.shift() ?? 'cancel'));
    },
  });
  resetMemoryStore();
  localStorage.clear();
  recentFilesStore.getState().clearRecentFiles();
  heldSectionsStore.getState().clear();
  dialogVisibilityStore.getState().setLastSavedPath(null);
  settingsStore.setState({ overlapCheckOnSave: false });
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

afterEach(() => {
  host?.dispose();
  host = null;
  unregisterConfirm();
  unregisterToasts();
  vi.restoreAllMocks();
  EditorEngine.resetInstance();
});

describe('new', () => {
  it('with unsaved changes answered cancel: nothing happens', async () => {
    const ids = dirtyDocument();
    confirmAnswers = ['cancel'];
    await handleMenuAction('menu_new');
    expect(asked.map((r) => r.message)).toEqual(['The current project has unsaved changes.\nSave before creating a new project?']);
    expect(objectIds()).toEqual(ids);
    expect(isDirty()).toBe(true);
  });

  it('answered save, and the save dialog cancelled: the document stays', async () => {
    hostMode();
    const ids = dirtyDocument();
    confirmAnswers = ['confirm'];
    host!.answer(null);
    await handleMenuAction('menu_new');
    expect(saveDialogs()).toHaveLength(1);
    expect(objectIds()).toEqual(ids);
    expect(isDirty()).toBe(true);
  });

  it('answered discard: an empty document, unbound, clean, in the design mode with the move tool', async () => {
    dirtyDocument();
    dialogVisibilityStore.getState().setLastSavedPath('/old.tarvo4');
    heldSectionsStore.getState().replace({ ...heldSectionsStore.getState(), snaps: [{ id: 1 } as never] });
    appModeStore.getState().setAppMode('cutlist');
    editorStore.getState().setToolMode('rotate');
    confirmAnswers = ['discard'];
    await handleMenuAction('menu_new');
    expect(objectIds()).toEqual([]);
    expect(layerStore.getState().layers.map((l) => l.id)).toEqual([0]);
    expect(historyStore.getState().undoStack).toEqual([]);
    expect(heldSectionsStore.getState().snaps).toEqual([]);
    expect(lastSavedPath()).toBeNull();
    expect(isDirty()).toBe(false);
    expect(appModeStore.getState().appMode).toBe('design');
    expect(editorStore.getState().toolMode).toBe('move');
  });

  it('a clean document is replaced without a question', async () => {
    addPart('board', V0);
    editorStore.getState().setDirty(false);
    await handleMenuAction('menu_new');
    expect(asked).toEqual([]);
    expect(objectIds()).toEqual([]);
  });
});

describe('save inside the host', () => {
  it('an untitled document saved as Shelf: the file and the root folder are named Shelf, in an undo step of its own', async () => {
    hostMode();
    dirtyDocument();
    expect(rootName()).toBe('Untitled');
    host!.answer(at(`Shelf${PROJECT_FILE_EXTENSION}`));
    const steps = historyStore.getState().undoStack.length;
    expect(await saveProject(false)).toBe('saved');
    expect(saveDialogs()).toHaveLength(1);
    expect(savedFile(at('Shelf.tarvo4')).layers?.[0].name).toBe('Shelf');
    expect(rootName()).toBe('Shelf');
    expect(historyStore.getState().undoStack.length).toBe(steps + 1);
    expect(lastSavedPath()).toBe(at('Shelf.tarvo4'));
    expect(recentPaths()).toEqual([at('Shelf.tarvo4')]);
    expect(recentFilesStore.getState().list[0].name).toBe('Shelf.tarvo4');
    expect(isDirty()).toBe(false);
    expect(shown()).toEqual([['Saved', 'success']]);
  });

  it.each(['', '無題'])('a root folder named %j counts as untitled too', async (name) => {
    hostMode();
    dirtyDocument();
    layerStore.setState({ layers: layerStore.getState().layers.map((l) => (l.id === 0 ? { ...l, name } : l)) });
    host!.answer(at('Desk.tarvo4'));
    await saveProject(false);
    expect(rootName()).toBe('Desk');
  });

  it('a root folder the user named keeps its name, and offers it as the file name', async () => {
    hostMode();
    dirtyDocument();
    layerStore.getState().updateLayer(0, { name: 'Bench: v2' });
    host!.answer(at('Other.tarvo4'));
    await saveProject(false);
    expect(String(saveDialogs()[0].args.defaultPath)).toMatch(/\/Bench_ v2\.tarvo4$/);
    expect(rootName()).toBe('Bench: v2');
    expect(savedFile(at('Other.tarvo4')).layers?.[0].name).toBe('Bench: v2');
  });

  it('Save writes to the bound file without asking; Save As always asks', async () => {
    hostMode();
    dirtyDocument();
    host!.answer(at('A.tarvo4'));
    await handleMenuAction('menu_save');
    addPart('board', { x: 2, y: 0.5, z: 0 });
    await handleMenuAction('menu_save');
    expect(saveDialogs()).toHaveLength(1);
    expect(savedFile(at('A.tarvo4')).objects).toHaveLength(3);
    host!.answer(at('B.tarvo4'));
    await handleMenuAction('menu_save_as');
    expect(saveDialogs()).toHaveLength(2);
    expect(lastSavedPath()).toBe(at('B.tarvo4'));
    expect(recentPaths()).toEqual([at('B.tarvo4'), at('A.tarvo4')]);
  });

  it('a cancelled save dialog changes nothing and says nothing', async () => {
    hostMode();
    dirtyDocument();
    host!.answer(null);
    expect(await saveProject(true)).toBe('cancelled');
    expect(rootName()).toBe('Untitled');
    expect(isDirty()).toBe(true);
    expect(shown()).toEqual([]);
  });

  it('a failed write renames nothing, binds nothing and keeps the document changed', async () => {
    hostMode();
    dirtyDocument();
    // a folder that is not there: the write fails
    const target = join(host!.root, 'gone', 'Shelf.tarvo4');
    host!.answer(target);
    const steps = historyStore.getState().undoStack.length;
    expect(await saveProject(false)).toBe('failed');
    expect(rootName()).toBe('Untitled');
    expect(historyStore.getState().undoStack.length).toBe(steps);
    expect(existsSync(target)).toBe(false);
    expect(lastSavedPath()).toBeNull();
    expect(recentPaths()).toEqual([]);
    expect(isDirty()).toBe(true);
    expect(shown()).toEqual([['Save failed', 'error']]);
    expect(toasts.getState().items[0].duration).toBe(0);
  });

  it('runs the overlap check first when the preference is on', async () => {
    hostMode();
    dirtyDocument();
    settingsStore.setState({ overlapCheckOnSave: true });
    const overlap = await import('./overlapCheck');
    const check = vi.spyOn(overlap, 'checkOverlap');
    host!.answer(at('A.tarvo4'));
    await saveProject(false);
    expect(check).toHaveBeenCalledWith({ silentWhenNone: true });
  });
});

describe('save outside the host', () => {
  function captureDownloads() {
    const downloads: { name: string; blob: Blob }[] = [];
    let blob: Blob | null = null;
    vi.spyOn(URL, 'createObjectURL').mockImplementation((b) => {
      blob = b as Blob;
      return 'blob:test';
    });
    vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => {});
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      downloads.push({ name: this.download, blob: blob! });
    });
    return downloads;
  }

  it('offers a download named after the root folder, and the document stays changed', async () => {
    const downloads = captureDownloads();
    dirtyDocument();
    layerStore.getState().updateLayer(0, { name: 'Shelf/Top' });
    expect(await saveProject(false)).toBe('offered');
    expect(downloads.map((d) => d.name)).toEqual(['Shelf_Top.tarvo4']);
    expect(downloads[0].blob.type).toBe('application/json');
    expect((JSON.parse(await downloads[0].blob.text()) as ProjectFile).objects).toHaveLength(2);
    expect(isDirty()).toBe(true);
    expect(lastSavedPath()).toBeNull();
    expect(shown()).toEqual([['Offered as a download', 'info']]);
  });

  it('an offered download does not count as saved when the user chose to save before New', async () => {
    captureDownloads();
    const ids = dirtyDocument();
    confirmAnswers = ['confirm'];
    expect(await confirmSaveIfDirty('new')).toBe(false);
    await handleMenuAction('menu_new');
    expect(objectIds()).toEqual(ids);
  });
});

describe('opening from a path', () => {
  it('a recent file opens, binds the document, moves to the top and keeps its thumbnail', async () => {
    hostMode();
    const plain = boardPlain(0);
    put(at('a.tarvo4'), projectText([plain], { layers: [{ id: 0, name: 'A', visible: true, locked: false, color: { r: 1, g: 0, b: 0 }, colorMode: false, parentId: null }] }));
    recentFilesStore.getState().addRecentFile(at('a.tarvo4'), undefined, PNG);
    recentFilesStore.getState().addRecentFile(at('b.tarvo4'));
    expect(await openProjectFromPath(at('a.tarvo4'))).toBe(true);
    expect(objectIds()).toEqual([plain.id]);
    expect(rootName()).toBe('A');
    expect(lastSavedPath()).toBe(at('a.tarvo4'));
    expect(recentPaths()).toEqual([at('a.tarvo4'), at('b.tarvo4')]);
    expect(recentFilesStore.getState().list[0].thumbnail).toBe(PNG);
    expect(isDirty()).toBe(false);
    expect(shown()).toEqual([['Opened', 'success']]);
  });

  it('a deleted recent file says "Project file not found" and leaves the list', async () => {
    hostMode();
    recentFilesStore.getState().addRecentFile(at('gone.tarvo4'));
    const before = documentState();
    expect(await openProjectFromPath(at('gone.tarvo4'))).toBe(false);
    expect(shown()).toEqual([['Project file not found', 'warning']]);
    expect(recentPaths()).toEqual([]);
    expect({ ...documentState(), recent: before.recent }).toEqual(before);
  });

  it('a recent file that is there but cannot be read stays listed', async () => {
    hostMode();
    mkdirSync(at('locked.tarvo4'));
    recentFilesStore.getState().addRecentFile(at('locked.tarvo4'));
    expect(await openProjectFromPath(at('locked.tarvo4'))).toBe(false);
    expect(shown()).toEqual([['Failed to open', 'error']]);
    expect(recentPaths()).toEqual([at('locked.tarvo4')]);
  });

  it('a file that fails to read binds nothing and enters no list', async () => {
    hostMode();
    put(at('broken.tarvo4'), '{"version":1,"objects":[');
    dialogVisibilityStore.getState().setLastSavedPath(at('current.tarvo4'));
    const ids = dirtyDocument();
    editorStore.getState().setDirty(false);
    const before = documentState();
    expect(await openProjectFromPath(at('broken.tarvo4'))).toBe(false);
    expect(documentState()).toEqual(before);
    expect(objectIds()).toEqual(ids);
    expect(shown()).toEqual([['Failed to open', 'error']]);
  });

  it('a sample opens unbound and stays out of the recent files', async () => {
    hostMode();
    put(at('stool.tarvo4'), projectText([boardPlain(0)]));
    dialogVisibilityStore.getState().setLastSavedPath(at('current.tarvo4'));
    expect(await handleOpenSample(at('stool.tarvo4'))).toBe(true);
    expect(objectIds()).toHaveLength(1);
    expect(lastSavedPath()).toBeNull();
    expect(recentPaths()).toEqual([]);
    expect(isDirty()).toBe(false);
  });

  it('a backup opens unbound, out of the recent files, and marked changed, so closing asks', async () => {
    hostMode();
    put(at('a__1.tarvo4'), projectText([boardPlain(0)]));
    expect(await handleOpenBackup(at('a__1.tarvo4'))).toBe(true);
    expect(lastSavedPath()).toBeNull();
    expect(recentPaths()).toEqual([]);
    expect(isDirty()).toBe(true);
    confirmAnswers = ['cancel'];
    expect(await confirmSaveIfDirty('close')).toBe(false);
    expect(asked.map((r) => r.message)).toEqual(['The current project has unsaved changes.\nSave before closing?']);
  });

  it('unsaved changes are given up only when the user agrees', async () => {
    hostMode();
    put(at('a.tarvo4'), projectText([]));
    const ids = dirtyDocument();
    confirmAnswers = ['cancel'];
    expect(await openProjectFromPath(at('a.tarvo4'))).toBe(false);
    expect(asked.map((r) => [r.title, r.message, r.confirmLabel])).toEqual([
      ['Open project', 'There are unsaved changes.\nDiscard and open?', 'Discard and open'],
    ]);
    expect(objectIds()).toEqual(ids);
    confirmAnswers = ['confirm'];
    expect(await openProjectFromPath(at('a.tarvo4'))).toBe(true);
    expect(objectIds()).toEqual([]);
  });

  it('outside the host there is no path to open', async () => {
    recentFilesStore.getState().addRecentFile(at('a.tarvo4'));
    expect(await openProjectFromPath(at('a.tarvo4'))).toBe(false);
    expect(shown()).toEqual([['Project file not found', 'warning']]);
  });
});

describe('open through the dialog', () => {
  it('a .tarvo4 file binds the document and enters the recent files with its thumbnail', async () => {
    hostMode();
    put(at('Desk.tarvo4'), projectText([boardPlain(0)], { thumbnail: PNG }));
    host!.answer(at('Desk.tarvo4'));
    await handleMenuAction('menu_open');
    expect(objectIds()).toHaveLength(1);
    expect(lastSavedPath()).toBe(at('Desk.tarvo4'));
    expect(recentFilesStore.getState().list).toMatchObject([{ path: at('Desk.tarvo4'), name: 'Desk.tarvo4', thumbnail: PNG }]);
    expect(shown()).toEqual([['Opened', 'success']]);
  });

  it('a .json file opens unbound, so the next Save asks for a name', async () => {
    hostMode();
    put(at('export.json'), projectText([boardPlain(0)]));
    dialogVisibilityStore.getState().setLastSavedPath(at('current.tarvo4'));
    host!.answer(at('export.json'));
    await handleMenuAction('menu_open');
    expect(lastSavedPath()).toBeNull();
    addPart('board', { x: 3, y: 0.5, z: 0 });
    host!.answer(null);
    expect(await saveProject(false)).toBe('cancelled');
    expect(saveDialogs()).toHaveLength(1);
  });

  it('a cancelled dialog leaves everything', async () => {
    hostMode();
    const ids = dirtyDocument();
    editorStore.getState().setDirty(false);
    host!.answer(null);
    await handleMenuAction('menu_open');
    expect(objectIds()).toEqual(ids);
    expect(shown()).toEqual([]);
  });
});

describe('applying a loaded project', () => {
  const GROUP = { id: 'g', name: 'Door', kind: 'rotate', axisPosition: V0, axisQuaternion: { x: 0, y: 0, z: 0, w: 1 }, targetObjectIds: [], parentGroupId: null, order: 0 };
  const PAINT = { snapshot: { id: 'doc', name: 'Doc', isPreset: false, createdAt: '', updatedAt: '', paints: [] } };

  it('fills the held sections, puts the objects in, clears the history and moves the camera', () => {
    addPart('board', V0);
    const plain = boardPlain(1);
    const project: ProjectFile = {
      version: 1,
      camera: { position: { x: 0, y: 5, z: 0.001 }, target: V0, isOrthographic: true, orthoFace: 'top', zoom: 2, orthoFrustum: { left: -4, right: 4, top: 3, bottom: -3 } },
      objects: [plain],
      movableGroups: [GROUP as never],
      snaps: [],
      cutList: { cutWidthMm: 2.5, layouts: [], cutCountOverride: 2 },
      paint: PAINT as never,
      annotationTextSize: 'large',
    };
    const legacy = [{ partsName: 'SPF', standardSizeM: V0, modelType: 'lumber', baseId: 1, customLengthMm: 1820 }];
    expect(applyLoadedProject({ project, rootName: 'Imported', legacyBaseOverrides: legacy })).toEqual([]);
    expect(objectIds()).toEqual([plain.id]);
    expect(rootName()).toBe('Imported');
    expect(heldSectionsStore.getState()).toMatchObject({ movableGroups: [GROUP], cutList: project.cutList, paintSnapshot: PAINT.snapshot, legacyBaseOverrides: legacy });
    expect(historyStore.getState().undoStack).toEqual([]);
    expect(engine.engine.orthoLockedFace).toBe('top');
    expect(editorStore.getState().isOrthographic).toBe(true);
    expect(engine.engine.getCameraTarget()).toEqual(V0);
    expect(engine.engine.getOrthoZoom()).toBe(2);
    expect(engine.engine.getOrthoFrustum()).toEqual({ left: -4, right: 4, top: 3, bottom: -3 });
    expect(annotationTextSizeStore.getState().textSize).toBe('large');
    expect(isDirty()).toBe(false);
  });

  it('reports records the store cannot take as warnings', () => {
    const warnings = applyLoadedProject({ project: { version: 1, camera: { position: { x: 1, y: 1, z: 1 }, target: V0 }, objects: [boardPlain(0), { id: 'x', type: 'teapot' } as never] } });
    expect(objectIds()).toHaveLength(1);
    expect(warnings).toHaveLength(1);
    expect(shown()).toEqual([[expect.stringMatching(/^Import warnings \(1\)\n#2 \(x\): /), 'warning']]);
  });

  const FOLDER = { id: 0, name: 'Root', visible: true, locked: false, color: { r: 1, g: 0, b: 0 }, colorMode: false, parentId: null };
  it.each<[string, Partial<ProjectFile>]>([
    ['the camera', { camera: { position: { x: Number.NaN, y: 0, z: 0 }, target: V0 } }],
    ['a folder', { layers: [FOLDER, { ...FOLDER, id: 1, color: 'red' } as unknown as LayerRecord] }],
    ['a slide', { snaps: [{ id: 1, name: 'S' } as never] }],
    ['a group', { movableGroups: [{ ...GROUP, axisPosition: null } as never] }],
    ['the cut list', { cutList: { cutWidthMm: 3, layouts: [{ baseId: 1, partsId: 'a', x: 'left' } as never] } }],
  ])('a bad entry in %s leaves the old document intact and binds nothing', (_section, bad) => {
    dialogVisibilityStore.getState().setLastSavedPath(at('current.tarvo4'));
    heldSectionsStore.getState().replace({ ...heldSectionsStore.getState(), snaps: [{ id: 9 } as never] });
    dirtyDocument();
    const before = documentState();
    const project = JSON.parse(projectText([boardPlain(5)], bad)) as ProjectFile;
    const opened: OpenedProject = { project, openedFrom: { path: at('bad.tarvo4'), fileName: 'bad.tarvo4', bind: true, addToRecent: true } };
    expect(() => applyLoadedProject(opened)).toThrow(ProjectCheckError);
    expect(documentState()).toEqual(before);
  });

  it('an opened file whose project cannot be applied is reported and binds nothing', async () => {
    hostMode();
    dialogVisibilityStore.getState().setLastSavedPath(at('current.tarvo4'));
    dirtyDocument();
    const before = documentState();
    // a mechanism moving objects named by numbers: the reader passes it, the check does not
    put(at('bad.tarvo4'), projectText([boardPlain(5)], { movableGroups: [{ ...GROUP, targetObjectIds: [1, 2] } as never] }));
    confirmAnswers = ['confirm'];
    expect(await openProjectFromPath(at('bad.tarvo4'))).toBe(false);
    expect(documentState()).toEqual(before);
    expect(shown()).toEqual([['Failed to open', 'error']]);
  });

  it('a failure while swapping the document in puts the old one back', () => {
    const ids = dirtyDocument();
    const before = documentState();
    const store = objectStore.getState();
    const real = store.restoreSnapshot.bind(store);
    vi.spyOn(store, 'restoreSnapshot')
      .mockImplementationOnce(() => {
        throw new Error('out of memory');
      })
      .mockImplementation(real);
    expect(() => applyLoadedProject({ project: JSON.parse(projectText([boardPlain(5)])) as ProjectFile })).toThrow('out of memory');
    expect(objectIds()).toEqual(ids);
    expect(documentState()).toEqual(before);
  });

  it('a project dropped on the view carries no warnings (they were shown while reading)', async () => {
    const file = new File([projectText([boardPlain(0)])], 'drop.tarvo4');
    const loaded = await readProjectFile(file);
    expect(loaded.warnings).toEqual([]);
    expect(loaded.project.objects).toHaveLength(1);
  });

  it('resetToNewProject keeps nothing of the old document', () => {
    applyLoadedProject({ project: { version: 1, camera: { position: { x: 1, y: 1, z: 1 }, target: V0 }, objects: [boardPlain(0)], movableGroups: [GROUP as never] } });
    dialogVisibilityStore.getState().setLastSavedPath(at('a.tarvo4'));
    annotationTextSizeStore.getState().setTextSize('small');
    resetToNewProject();
    expect(annotationTextSizeStore.getState().textSize).toBe('medium');
    expect(objectIds()).toEqual([]);
    expect(heldSectionsStore.getState().movableGroups).toEqual([]);
    expect(lastSavedPath()).toBeNull();
  });
});

describe('legacy projects', () => {
  it.each([
    ['old.tarvo', '{}'],
    ['OLD.TARVO', '{}'],
    ['post.tarvo4', '  \n<?xml version="1.0"?><_2xModel/>'],
    ['post.json', '<_2xModel></_2xModel>'],
  ])('%s is imported as a legacy project', async (fileName, text) => {
    const legacy = await import('./legacyImport');
    const imported = vi.spyOn(legacy, 'importLegacyProject').mockImplementation(() => {
      throw new Error('imported');
    });
    await expect(parseProjectText(text, fileName)).rejects.toThrow('imported');
    expect(imported).toHaveBeenCalledWith(text, findStandardBySize);
  });

  it('a legacy file from the open dialog comes in named after the file, unbound, listed as recent', async () => {
    hostMode();
    const xml =
      '<?xml version="1.0" encoding="utf-8"?>\n<_2xModel><_2xObject>' +
      '<_2xLumber><Location>0,0.5,0</Location><Size>0.089,0.038,1.82</Size></_2xLumber>' +
      '<_2xSpline><A>1</A></_2xSpline>' +
      '</_2xObject></_2xModel>';
    put(at('Old.tarvo'), xml);
    host!.answer(at('Old.tarvo'));
    const alert = vi.fn();
    vi.stubGlobal('alert', alert);
    await handleMenuAction('menu_open');
    vi.unstubAllGlobals();
    expect(alert).toHaveBeenCalledTimes(1);
    expect(String(alert.mock.calls[0][0])).toMatch(/^Import warnings:\n/);
    expect(objectStore.getState().objects.map((m) => m.type)).toEqual(['lumber']);
    expect(rootName()).toBe('Old');
    expect(lastSavedPath()).toBeNull();
    expect(recentPaths()).toEqual([at('Old.tarvo')]);
    expect(shown()).toEqual([['Opened', 'success']]);
  });

  it('shows the import warnings once, in one blocking message', async () => {
    const legacy = await import('./legacyImport');
    vi.spyOn(legacy, 'importLegacyProject').mockReturnValue({ warnings: ['first', 'second'] } as never);
    const converted: LoadedProject = { project: { version: 1, camera: { position: V0, target: V0 }, objects: [] }, rootName: 'old' };
    const convert = vi.spyOn(legacy, 'legacyToLoadedProject').mockResolvedValue(converted);
    const alert = vi.fn();
    vi.stubGlobal('alert', alert);
    expect(await parseProjectText('<_2xModel/>', 'old.tarvo')).toBe(converted);
    vi.unstubAllGlobals();
    expect(alert.mock.calls).toEqual([['Import warnings:\nfirst\nsecond']]);
    expect(convert).toHaveBeenCalledWith({ warnings: ['first', 'second'] }, 'old.tarvo', 'Untitled');
  });
});
