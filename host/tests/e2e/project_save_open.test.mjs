// A project saved and opened in the real host as a user does it: a save into a folder that is
// not there changes nothing; Ctrl+S through the save dialog (its answer scripted); the file
// reopened from File > Recent projects after New; the host killed while it saves a large document
// over the file (as it goes to put the written copy in place); the old file reopened from the
// recent projects after the restart; and the file given on the command line of the next start.
// The steps follow one another on one home, as one user's sessions would.

import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { basename, join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { boardPlain, lumberPlain } from '../../../ui/e2e/objectClipboard.mjs';
import { EDITOR_PREFERENCES, startEditorHost } from './editorHost.mjs';
import { answerDialogs, chooseMenuItem, documentState, killHostAtNextRename, makeProjectHome, partsOf, pasteParts, unusedAnswers, waitForDocument } from './projectHost.mjs';

const FLOOR = { x: 0.9, y: 0, z: -0.6 };
const SHELF_PARTS = [
  boardPlain({ name: 'Side left', size: { x: 0.018, y: 0.9, z: 0.3 }, position: { x: -0.4, y: 0.45, z: 0 } }),
  boardPlain({ name: 'Side right', size: { x: 0.018, y: 0.9, z: 0.3 }, position: { x: 0.4, y: 0.45, z: 0 } }),
  lumberPlain({ name: 'Rail', size: { x: 0.045, y: 0.045, z: 0.78 }, position: { x: 0, y: 0.1, z: 0 } }),
];

/** Many parts with long names, so the document written is a few megabytes. */
function manyParts(count) {
  return Array.from({ length: count }, (_, i) =>
    boardPlain({
      name: `Slat ${String(i).padStart(5, '0')} ${'x'.repeat(1900)}`,
      size: { x: 0.05, y: 0.01, z: 0.4 },
      position: { x: -1 + (i % 40) * 0.05, y: 0.005 + Math.floor(i / 1600) * 0.01, z: -1 + Math.floor((i % 1600) / 40) * 0.05 },
    }),
  );
}

describe('a project saved and opened in the host', { timeout: 300000 }, () => {
  const home = makeProjectHome('varnel-project-e2e-');
  const file = join(home.projects, 'Bookshelf.tarvo4');
  let editor;
  let savedText = '';

  before(async () => {
    editor = await startEditorHost('', { home: home.home, env: home.env });
  });

  after(async () => {
    await editor?.close();
    home.remove();
  });

  it('leaves the document as it was when the file cannot be written', async () => {
    const { host } = editor;
    await pasteParts(editor, SHELF_PARTS, FLOOR);
    const edited = await documentState(host);
    assert.equal(edited.dirty, true);
    assert.equal(edited.title, 'Untitled *');

    // a folder that is not there: the host cannot make its temporary file
    answerDialogs(home, join(home.projects, 'gone', 'Bookshelf.tarvo4'));
    await host.pressKeys('Control', 's');
    await host.waitFor(`return [...document.querySelectorAll('[role="alert"], [role="status"]')].some((el) => el.textContent.includes('Save failed'));`, {
      what: 'the failure notice',
    });
    const after = await documentState(host);
    assert.deepEqual(unusedAnswers(home), []);
    assert.equal(after.dirty, true);
    assert.equal(after.path, null, 'the document is bound to no file');
    assert.equal(after.rootName, edited.rootName, 'the root folder keeps its name');
    assert.deepEqual(readdirSync(home.projects), []);
  });

  it('saves with Ctrl+S through the save dialog: the file holds the parts, the root folder takes its name', async () => {
    const { host } = editor;
    answerDialogs(home, file);
    await host.pressKeys('Control', 's');
    const saved = await waitForDocument(host, (s) => !s.dirty && s.path === file, { what: 'the saved document' });
    assert.deepEqual(unusedAnswers(home), [], 'the save dialog was asked once');
    assert.equal(saved.title, 'Bookshelf');
    assert.equal(saved.rootName, 'Bookshelf');

    savedText = readFileSync(file, 'utf8');
    const project = JSON.parse(savedText);
    assert.equal(typeof project.version, 'number');
    assert.deepEqual(partsOf(project.objects), partsOf(SHELF_PARTS));
    assert.equal(project.layers.find((layer) => layer.id === 0)?.name, 'Bookshelf', 'the file holds the new name too');
    assert.deepEqual(readdirSync(home.projects), ['Bookshelf.tarvo4'], 'no temporary file is left');
  });

  it('reopens the file from File > Recent projects after New', async () => {
    const { host } = editor;
    await host.pressKeys('Control', 'n');
    await waitForDocument(host, (s) => s.parts.length === 0 && s.path === null, { what: 'the new document' });

    await chooseMenuItem(host, 'File', 'Recent projects', file);
    const reopened = await waitForDocument(host, (s) => s.path === file && s.parts.length === SHELF_PARTS.length, { what: 'the reopened project' });
    assert.deepEqual(reopened.parts, partsOf(SHELF_PARTS));
    assert.equal(reopened.dirty, false);
    assert.equal(reopened.title, 'Bookshelf');
    assert.equal(reopened.rootName, 'Bookshelf');
  });

  it('keeps the old file whole when the host is killed while it writes over it', async () => {
    const { host } = editor;
    await pasteParts(editor, manyParts(2000), FLOOR, { timeoutMs: 120000 });
    await waitForDocument(host, (s) => s.dirty, { what: 'the changed document' });

    // Killed the moment the host goes to replace the project file with the temporary one it wrote.
    const { killed } = await killHostAtNextRename(host);
    // the key press may still be under way when the host dies
    const pressed = host.pressKeys('Control', 's').catch(() => null);
    let trace;
    try {
      trace = await killed;
      await pressed;
    } finally {
      await editor.close();
      editor = null;
    }

    const literal = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
    const stopped = new RegExp(`rename(at2?)?\\(.*"${literal(home.projects)}/(\\.Bookshelf\\.tarvo4\\.tmp-\\w+)", "${literal(file)}"`).exec(trace);
    assert.ok(stopped, `the host died as it was putting the written file in place:\n${trace}`);
    assert.match(trace, /killed by SIGKILL/);
    const temporary = stopped[2];
    assert.equal(JSON.parse(readFileSync(join(home.projects, temporary), 'utf8')).objects.length, SHELF_PARTS.length + 2000, 'the new document was written whole beside the file');
    assert.equal(readFileSync(file, 'utf8'), savedText, 'the project file is the one saved before');
    assert.deepEqual(readdirSync(home.projects).sort(), [temporary, 'Bookshelf.tarvo4'].sort());
  });

  it('reopens the old file from the recent projects after a restart', async () => {
    editor = await startEditorHost('', { home: home.home, env: home.env });
    const { host } = editor;
    assert.equal((await documentState(host)).parts.length, 0);
    await chooseMenuItem(host, 'File', 'Recent projects', file);
    const reopened = await waitForDocument(host, (s) => s.path === file && s.parts.length > 0, { what: 'the project reopened after the restart' });
    assert.deepEqual(reopened.parts, partsOf(SHELF_PARTS), 'the old parts, whole');
    assert.equal(reopened.dirty, false);
  });

  it('opens the file given on the command line, with no welcome dialog', async () => {
    // the welcome dialog is set to show at start, as it does by default
    const preferences = { ...EDITOR_PREFERENCES, 'tarvo4.welcomeShowOnStartup': 'true' };
    await editor?.close();
    editor = await startEditorHost('', { home: home.home, env: home.env, args: [file], preferences });
    const opened = await waitForDocument(editor.host, (s) => s.path === file && s.parts.length > 0, { what: 'the project of the command line' });
    assert.equal(opened.welcomeOpen, false);
    assert.deepEqual(opened.parts, partsOf(SHELF_PARTS), 'the old parts, whole');
    assert.equal(opened.dirty, false);
    assert.equal(opened.title, basename(file, '.tarvo4'));
  });
});
