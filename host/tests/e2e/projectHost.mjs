// The project-file tests' pieces: a home that outlives one host (documents, the application's data
// and the scripted dialog answers), parts pasted as another window of the program would, the
// document read back through the page's own stores, and a host killed the hard way.

import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { sealObjects } from '../../../ui/e2e/objectClipboard.mjs';
import { KEY_CODES } from './harness.mjs';
import { sleep, waitForSelected } from './editorHost.mjs';

/** The host's data folder (XDG_DATA_HOME/<application id>): its page storage and the backups. */
const APPLICATION_ID = 'com.orvik.varnel.desktop';

/**
 * A private home: "projects" for the files the tests save and open, the application's data and
 * config, and the file of scripted dialog answers. `remove()` deletes it all.
 */
export function makeProjectHome(prefix) {
  const home = mkdtempSync(join(tmpdir(), prefix));
  const projects = join(home, 'projects');
  for (const dir of ['Documents', 'data', 'config', 'projects']) mkdirSync(join(home, dir), { recursive: true });
  const answers = join(home, 'dialog-answers.json');
  writeFileSync(answers, '[]');
  return {
    home,
    projects,
    answers,
    autosaveDir: join(home, 'data', APPLICATION_ID, 'autosave'),
    env: { VARNEL_TEST_DIALOG_ANSWERS: answers },
    remove: () => rmSync(home, { recursive: true, force: true }),
  };
}

/** The next file dialogs answer these, in order: a path, a list of paths, or null (cancel). */
export function answerDialogs(home, ...answers) {
  writeFileSync(home.answers, JSON.stringify(answers));
}

/** The scripted answers no dialog has taken yet. */
export function unusedAnswers(home) {
  return JSON.parse(readFileSync(home.answers, 'utf8'));
}

/** The names of the backups in the application's data folder, sorted. */
export function backupFiles(home) {
  try {
    return readdirSync(home.autosaveDir).filter((name) => name.endsWith('.tarvo4')).sort();
  } catch {
    return [];
  }
}

// Defines `varnelApp()` in the page: the running application's own modules, reached by importing
// the same chunks the page loaded (the same instances): its stores, told apart by their state's
// keys, and the dispatcher chunk that holds the document flows.
const APP_PRELUDE = `
const varnelApp = () => (window.__varnelE2e ??= (async () => {
  const src = document.querySelector('script[type="module"][src*="/assets/"]').src;
  const main = await import(src);
  const text = await (await fetch(src)).text();
  const chunk = /menuController-[\\w-]+\\.js/.exec(text);
  const flows = chunk ? await import(new URL(chunk[0], src).href) : null;
  const stores = Object.values(main).filter((v) => v && typeof v.getState === 'function' && typeof v.subscribe === 'function');
  const store = (...keys) => stores.find((s) => keys.every((k) => k in s.getState())) ?? null;
  const app = {
    flows,
    editor: store('isDirty', 'setDirty'),
    objects: store('objects', 'addObject'),
    dialogs: store('lastSavedPath', 'welcomeOpen'),
    layers: store('layers', 'activeLayerId'),
    settings: store('autoSaveIntervalMin', 'setAutoSaveIntervalMin'),
  };
  const missing = Object.keys(app).filter((name) => app[name] === null);
  if (missing.length > 0) throw new Error('the page does not show its ' + missing.join(', '));
  return app;
})());
`;

/**
 * Runs `body` (the source of an async function `(app, ...args) => value`) in the page with the
 * application's modules (see APP_PRELUDE); a thrown error comes back as {error}.
 */
export function inPage(host, body, ...args) {
  return host.executeAsync(
    `${APP_PRELUDE}
     const done = arguments[arguments.length - 1];
     const args = [...arguments].slice(0, -1);
     varnelApp().then((app) => (${body})(app, ...args)).then(
       (value) => done(value === undefined ? null : value),
       (error) => done({ error: String(error && error.stack ? error.stack : error) }));`,
    args,
  );
}

/** A record as the tests compare them: what a user would see of a part. */
export function partSummary(plain) {
  const round = (v) => Math.round(v * 1e6) / 1e6;
  const vec = ({ x, y, z }) => ({ x: round(x), y: round(y), z: round(z) });
  return { name: plain.name, type: plain.type, size: vec(plain.size), position: vec(plain.position) };
}

/** Parts summaries sorted by name. */
export const partsOf = (plains) => plains.map(partSummary).sort((a, b) => a.name.localeCompare(b.name));

/**
 * The document as the user has it: the title bar's text, the changed mark, the bound file, the
 * root folder's name, whether the welcome dialog is up, and the parts (summaries by name).
 */
export async function documentState(host) {
  const state = await inPage(
    host,
    `async (app) => ({
      title: document.querySelector('[data-testid="document-title"]')?.textContent ?? null,
      dirty: app.editor.getState().isDirty,
      path: app.dialogs.getState().lastSavedPath,
      welcomeOpen: app.dialogs.getState().welcomeOpen,
      rootName: app.layers.getState().layers.find((l) => l.id === 0)?.name ?? null,
      records: app.objects.getState().objects.map((o) => o.toPlain()),
    })`,
  );
  if (state?.error) throw new Error(`reading the document failed: ${state.error}`);
  return { ...state, parts: partsOf(state.records) };
}

/** Polls the document until `check(state)` holds; the last state is in the error otherwise. */
export async function waitForDocument(host, check, { what = 'the document', timeoutMs = 20000 } = {}) {
  const deadline = Date.now() + timeoutMs;
  let state;
  for (;;) {
    state = await documentState(host);
    if (check(state)) return state;
    if (Date.now() > deadline) {
      const { records: _records, ...shown } = state;
      throw new Error(`timed out waiting for ${what}: ${JSON.stringify(shown)}`);
    }
    await sleep(150);
  }
}

/**
 * Puts the records on the system clipboard as another window of the program would, clicks the
 * floor point `focusAt` of the opening view and presses Ctrl+V; they come selected.
 */
export async function pasteParts({ host, at }, plains, focusAt, { timeoutMs = 15000 } = {}) {
  const text = await sealObjects(plains);
  const written = await host.invoke('clipboard.write_text', { text });
  if (!written.ok) throw new Error(`clipboard write failed: ${written.error}`);
  const open = at(focusAt);
  await host.clickAt(open.x, open.y);
  await host.pressKeys('Control', 'v');
  await waitForSelected(host, plains.length, timeoutMs);
  await host.pressKeys('Escape');
  await waitForSelected(host, 0, timeoutMs);
}

/** Kills the host process with SIGKILL, as a crash or a power cut would, and waits until it is gone. */
export async function killHost(host, { timeoutMs = 5000 } = {}) {
  const pid = await host.hostPid();
  if (pid === null) throw new Error('no host process to kill');
  process.kill(pid, 'SIGKILL');
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    try {
      process.kill(pid, 0);
    } catch {
      return pid;
    }
    if (Date.now() > deadline) throw new Error(`host ${pid} still runs after SIGKILL`);
    await sleep(20);
  }
}

// Finds a menu bar button or a shown menu item by its text (or the title of its text).
const FIND_MENU_ENTRY = `(text) => {
  const entries = [...document.querySelectorAll('.vk-menubar__button, .vk-menu [role="menuitem"]')];
  const named = (el) => el.classList.contains('vk-menubar__button')
    ? el.textContent.trim() === text
    : el.querySelector('.vk-menu__label')?.textContent.trim() === text || el.querySelector('.vk-menu__label [title]')?.getAttribute('title') === text;
  return entries.reverse().find(named) ?? null;
}`;

/**
 * Arms a kill of the host at the moment it goes to put a file it wrote in place: strace holds
 * all the host's threads, and their next rename is not made and ends in SIGKILL. Resolves once armed with
 * `killed`, a promise of strace's lines about the host (the stopped rename among them) once the
 * host is dead.
 */
export async function killHostAtNextRename(host, { timeoutMs = 10000 } = {}) {
  const pid = await host.hostPid();
  if (pid === null) throw new Error('no host process to watch');
  const renames = 'rename,renameat,renameat2';
  const strace = spawn('strace', ['-f', '-p', String(pid), '-e', `trace=${renames}`, '-e', `inject=${renames}:error=EIO:signal=KILL`], {
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let log = '';
  // strace ends with its last tracee; a process the host started meanwhile must not keep it.
  const ended = new Promise((done) => {
    strace.once('exit', () => done(log));
    const poll = setInterval(() => {
      try {
        process.kill(pid, 0);
      } catch {
        clearInterval(poll);
        setTimeout(() => strace.kill('SIGTERM'), 200);
      }
    }, 50);
    strace.once('exit', () => clearInterval(poll));
  });
  await new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error(`strace did not attach: ${log}`)), timeoutMs);
    strace.stderr.on('data', (chunk) => {
      log += chunk.toString();
      if (/attached/.test(log)) {
        clearTimeout(timer);
        done();
      }
    });
    strace.once('exit', (code) => {
      clearTimeout(timer);
      fail(new Error(`strace ended (${code}): ${log}`));
    });
  });
  // every thread is held once strace reports them attached
  await sleep(300);
  return { killed: ended };
}

/**
 * Clicks through the menu bar as a user: the menu named `menu`, then each item by its label
 * (a submenu opens on its click), the last one chosen.
 */
export async function chooseMenuItem(host, menu, ...items) {
  for (const text of [menu, ...items]) {
    const box = await host.waitFor(
      `const el = (${FIND_MENU_ENTRY})(${JSON.stringify(text)});
       if (!el || el.getAttribute('aria-disabled') === 'true') return null;
       const r = el.getBoundingClientRect();
       return r.width > 0 ? { x: r.left + r.width / 2, y: r.top + r.height / 2 } : null;`,
      { what: `the menu entry "${text}"`, timeoutMs: 8000 },
    );
    await host.clickAt(box.x, box.y);
  }
}

/**
 * Presses a chord that brings up a blocking message. The keys go down and up in one action list
 * and nothing is released after it: a call made while the message is up would dismiss it.
 */
export function pressKeysBeforeMessage(host, ...keys) {
  const values = keys.map((k) => KEY_CODES[k] ?? k);
  const down = values.map((value) => ({ type: 'keyDown', value }));
  const up = [...values].reverse().map((value) => ({ type: 'keyUp', value }));
  return host.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions: [...down, ...up] }] });
}

/**
 * Waits for the page's blocking message (window.alert) and returns its text, leaving it up.
 * Only WebDriver's alert calls are made meanwhile: a script run would dismiss the message.
 */
export async function waitForAlert(host, { timeoutMs = 20000 } = {}) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    try {
      return await host.command('GET', '/alert/text');
    } catch (e) {
      if (e.error !== 'no such alert') throw e;
    }
    if (Date.now() > deadline) throw new Error('no message was shown');
    await sleep(100);
  }
}

/** Presses the message's OK button. */
export function acceptAlert(host) {
  return host.command('POST', '/alert/accept', {});
}
