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

/**
 * Starts the host with the editor's 3D view drawn. `at(world)` gives the window point where a
 * world point shows in the opening view; `close()` stops the host and display and removes the home.
 */
export async function startEditorHost(homePrefix) {
  const home = mkdtempSync(join(tmpdir(), homePrefix));
  let display;
  let host;
  const close = async () => {
    await host?.close();
    await display?.stop();
    rmSync(home, { recursive: true, force: true });
  };
  try {
    display = await startPrivateDisplay();
    host = await startHost({
      env: { DISPLAY: display.display, HOME: home, XDG_DATA_HOME: join(home, 'data'), XDG_CONFIG_HOME: join(home, 'config') },
    });
    await host.waitForPage('#app-title-bar');
    await host.executeScript(`
      localStorage.setItem('tarvo4.lang', 'en');
      localStorage.setItem('tarvo4.welcomeShowOnStartup', 'false');
      localStorage.setItem('tarvo4.graphicsQuality', 'manual');
      localStorage.setItem('tarvo4.manualPixelRatioStep', '1');
      return true;`);
    await host.reloadPage('#app-title-bar');
    await host.waitFor(`return document.querySelector('[data-testid="viewport"] canvas') !== null;`, { what: 'the 3D view' });
    await sleep(1500);
    const box = await host.executeScript(`
      const r = document.querySelector('[data-testid="viewport"] canvas').getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };`);
    const at = (world) => {
      const p = homeViewPoint(world, box.width, box.height);
      return { x: box.x + p.x, y: box.y + p.y };
    };
    return { host, at, close };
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
