// The editor in a host of its own, for tests that paste parts through the system clipboard: a
// fresh home, a private display (the clipboard is not shared with tests running beside it),
// English texts, no welcome dialog and a fixed quality (software GL runs slowly), and the 3D
// view drawn in its opening view.

import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { homeViewPoint } from '../../../ui/e2e/objectClipboard.mjs';
import { startHost, startPrivateDisplay } from './harness.mjs';

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

/** The preferences the editor hosts start with. */
export const EDITOR_PREFERENCES = Object.freeze({
  'tarvo4.lang': 'en',
  'tarvo4.welcomeShowOnStartup': 'false',
  'tarvo4.graphicsQuality': 'manual',
  'tarvo4.manualPixelRatioStep': '1',
});

/**
 * Starts the host with the editor's 3D view drawn. `at(world)` gives the window point where a
 * world point shows in the opening view; `close()` stops the host and display and removes the home.
 * With `home` the host uses that folder and `close()` leaves it (a restart finds it as it was);
 * `env` and `args` go to the host; `preferences` replace the ones set before the editor is used.
 */
export async function startEditorHost(homePrefix, { home: givenHome, env = {}, args = [], preferences = EDITOR_PREFERENCES } = {}) {
  const home = givenHome ?? mkdtempSync(join(tmpdir(), homePrefix));
  let display;
  let host;
  const close = async () => {
    await host?.close();
    await display?.stop();
    if (!givenHome) rmSync(home, { recursive: true, force: true });
  };
  try {
    display = await startPrivateDisplay();
    host = await startHost({
      args,
      env: { DISPLAY: display.display, HOME: home, XDG_DATA_HOME: join(home, 'data'), XDG_CONFIG_HOME: join(home, 'config'), ...env },
    });
    await host.waitForPage('#app-title-bar');
    // a reload only when the stored preferences differ (a restarted host may still have them)
    const changed = await host.executeScript(
      `const wanted = arguments[0];
       let changed = false;
       for (const [key, value] of Object.entries(wanted)) {
         if (localStorage.getItem(key) !== value) {
           localStorage.setItem(key, value);
           changed = true;
         }
       }
       return changed;`,
      [preferences],
    );
    if (changed) await host.reloadPage('#app-title-bar');
    await host.waitFor(`return document.querySelector('[data-testid="viewport"] canvas') !== null;`, { what: 'the 3D view' });
    await sleep(1500);
    const box = await host.executeScript(`
      const r = document.querySelector('[data-testid="viewport"] canvas').getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };`);
    const at = (world) => {
      const p = homeViewPoint(world, box.width, box.height);
      return { x: box.x + p.x, y: box.y + p.y };
    };
    return { host, at, close, home };
  } catch (e) {
    await close();
    throw e;
  }
}

const selectedText = (host) => host.executeScript(`return document.querySelector('#status-bar .vs-statusbar__selected')?.textContent ?? '';`);

/** Waits until the status bar shows `count` parts selected (none: no selection text). */
export async function waitForSelected(host, count, timeoutMs) {
  const want = count === 0 ? '' : `${count} selected`;
  const deadline = Date.now() + timeoutMs;
  let last;
  while ((last = await selectedText(host)) !== want) {
    if (Date.now() > deadline) throw new Error(`status bar shows "${last}", expected "${want}"`);
    await sleep(100);
  }
}
