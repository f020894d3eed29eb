// A legacy project opened in the real host through the open dialog (its answer scripted), with
// the import's warnings in the page's blocking message; then the document changed, backed up by
// the autosave timer, the host killed with the changes unsaved, and the newest backup recovered
// after the restart.

import assert from 'node:assert/strict';
import { copyFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { boardPlain } from '../../../ui/e2e/objectClipboard.mjs';
import { repoRoot } from './harness.mjs';
import { sleep, startEditorHost } from './editorHost.mjs';
import {
  acceptAlert,
  answerDialogs,
  backupFiles,
  documentState,
  inPage,
  killHost,
  makeProjectHome,
  partsOf,
  pasteParts,
  pressKeysBeforeMessage,
  unusedAnswers,
  waitForAlert,
  waitForDocument,
} from './projectHost.mjs';

const FLOOR = { x: 0.9, y: 0, z: -0.6 };
/** The hand-made legacy project of the importer's tests: nine objects and three warnings. */
const SAMPLE = join(repoRoot, 'ui', 'project', 'fixtures', 'sample.tarvo');
const SAMPLE_NAMES = ['Leg', 'Top', 'diyMaterial', 'Glue and screw', 'Side table'];

/** Waits until the backups folder holds more than `count` backups; the newest name. */
async function waitForBackup(home, count, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const names = backupFiles(home);
    if (names.length > count) return names.at(-1);
    if (Date.now() > deadline) throw new Error(`no backup beyond the ${count} there were (${names.join(', ')})`);
    await sleep(200);
  }
}

/** The backup written last, by the time in its name ("<key>__<milliseconds>.tarvo4"). */
function newestBackup(home) {
  const stamp = (name) => Number(/__(\d+)\.tarvo4$/.exec(name)?.[1] ?? -1);
  return backupFiles(home).sort((a, b) => stamp(a) - stamp(b)).at(-1);
}

describe('a legacy project and a recovered backup in the host', { timeout: 300000 }, () => {
  const home = makeProjectHome('varnel-legacy-backup-e2e-');
  const legacyFile = join(home.projects, 'sample.tarvo');
  let editor;
  let beforeKill;

  before(async () => {
    copyFileSync(SAMPLE, legacyFile);
    editor = await startEditorHost('', { home: home.home, env: home.env });
  });

  after(async () => {
    await editor?.close();
    home.remove();
  });

  it('opens a legacy file through the open dialog and shows its warnings', async () => {
    const { host } = editor;
    answerDialogs(home, legacyFile);
    await pressKeysBeforeMessage(host, 'Control', 'o');
    const message = await waitForAlert(host);
    assert.match(message, /^Import warnings:\n/);
    assert.match(message, /Parts\/Missing part\.dmesh/, 'the mesh that was not found');
    assert.match(message, /Spline/, 'the object kind that is not taken');
    assert.equal(message.split('\n').length, 4, 'three warnings, one a line');
    await acceptAlert(host);

    const opened = await waitForDocument(host, (s) => s.parts.length === 9, { what: 'the imported parts' });
    assert.deepEqual(unusedAnswers(home), []);
    for (const name of SAMPLE_NAMES) assert.ok(opened.parts.some((p) => p.name === name), `${name} is there`);
    assert.equal(opened.rootName, 'sample', 'the root folder is named after the file');
    assert.equal(opened.path, null, 'a legacy file is never the save target');
  });

  it('recovers the newest backup after the host was killed with unsaved changes', async () => {
    const { host } = editor;
    // The autosave timer runs on the page's clock with a minute lasting a second: the shortest
    // interval the settings allow is one minute.
    const timer = await inPage(
      host,
      `async (app) => {
        const setInterval = window.setInterval.bind(window);
        window.setInterval = (handler, ms, ...rest) => setInterval(handler, ms >= 60000 ? ms / 60 : ms, ...rest);
        const settings = app.settings.getState();
        settings.setAutoSaveEnabled(true);
        settings.setAutoSaveIntervalMin(settings.autoSaveIntervalMin === 1 ? 2 : 1);
        await new Promise((done) => setTimeout(done, 50));
        return app.settings.getState().autoSaveIntervalMin;
      }`,
    );
    assert.ok(typeof timer === 'number', `the timer was set: ${JSON.stringify(timer)}`);

    await pasteParts(editor, [boardPlain({ name: 'Shelf A', position: { x: 0.8, y: 0.009, z: 0.6 } })], FLOOR);
    await waitForBackup(home, 0);
    const first = backupFiles(home).length;
    await pasteParts(editor, [boardPlain({ name: 'Shelf B', position: { x: -0.8, y: 0.009, z: 0.6 } })], FLOOR);
    await waitForBackup(home, first);
    beforeKill = await documentState(host);
    assert.equal(beforeKill.dirty, true);
    assert.equal(beforeKill.parts.length, 11);

    await killHost(host);
    await editor.close();
    editor = await startEditorHost('', { home: home.home, env: home.env });
    const restarted = await documentState(editor.host);
    assert.equal(restarted.parts.length, 0, 'the restarted host opens an empty document');

    // The welcome dialog that lists the backups is not built yet: the newest one is opened the
    // way its panel does it, through the dispatcher's handleOpenBackup.
    const backup = join(home.autosaveDir, newestBackup(home));
    const recovered = await inPage(editor.host, 'async (app, path) => app.flows.handleOpenBackup(path)', backup);
    assert.equal(recovered, true, `the backup opened: ${JSON.stringify(recovered)}`);
    const state = await waitForDocument(editor.host, (s) => s.parts.length > 0, { what: 'the recovered parts' });
    assert.deepEqual(state.parts, beforeKill.parts, 'every part is back, the last one too');
    assert.equal(state.dirty, true, 'the recovered document counts as changed');
    assert.equal(state.path, null, 'nor is the backup its save target');
    assert.equal(state.title, 'Untitled *');
  });
});
