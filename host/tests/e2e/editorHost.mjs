// The editor in a host of its own, for tests that paste parts through the system clipboard: a
// fresh home, a private display (the clipboard is not shared with tests running beside it),
// English texts, no welcome dialog and a fixed quality (software GL runs slowly), and the 3D
// view drawn in its opening view.

import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { waitForSelectedParts } from '../../../ui/e2e/editorDriver.mjs';
import { homeViewOf } from '../../../ui/e2e/objectClipboard.mjs';
import { startHost, startPrivateDisplay } from './harness.mjs';

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

const pointerTo = (p) => ({ type: 'pointerMove', x: Math.round(p.x), y: Math.round(p.y), origin: 'viewport', duration: 0 });
const mouse = (actions) => ({ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions });

/**
 * The host's page as ui/e2e/editorDriver.mjs describes a driver: real input events through
 * WebDriver, the system clipboard through the page's bridge. A gesture is one list of actions:
 * WebDriver releases held buttons when a list ends.
 */
export function hostDriver(host) {
  let pointer = { x: 0, y: 0 };
  const clipboard = async (cmd, args) => {
    const answer = await host.invoke(cmd, args);
    if (!answer.ok) throw new Error(`${cmd}: ${answer.error}`);
    return answer.value;
  };
  return {
    async move(p) {
      pointer = p;
      await host.performActions([mouse([pointerTo(p)])]);
    },
    async drag(points) {
      pointer = points[points.length - 1];
      const [first, ...rest] = points.map(pointerTo);
      await host.performActions([mouse([first, { type: 'pointerDown', button: 0 }, ...rest, { type: 'pointerUp', button: 0 }])]);
    },
    async click(p) {
      pointer = p;
      await host.clickAt(p.x, p.y);
    },
    async wheel(deltaY) {
      const scroll = { type: 'scroll', x: Math.round(pointer.x), y: Math.round(pointer.y), deltaX: 0, deltaY, origin: 'viewport', duration: 0 };
      await host.performActions([{ type: 'wheel', id: 'wheel', actions: [scroll] }]);
    },
    press: (...keys) => host.pressKeys(...keys),
    async type(text) {
      for (const char of text) await host.pressKeys(char);
    },
    writeClipboard: (text) => clipboard('clipboard.write_text', { text }),
    readClipboard: async () => (await clipboard('clipboard.read_text')) ?? '',
    async evaluate(fn, arg) {
      const result = await host.executeAsync(
        `const done = arguments[arguments.length - 1];
         Promise.resolve(arguments[0]).then(${fn}).then(
           (value) => done({ value: value === undefined ? null : value }),
           (error) => done({ error: String(error) }));`,
        [arg ?? null],
      );
      if ('error' in result) throw new Error(result.error);
      return result.value;
    },
    sleep,
    pageErrors: () => host.executeScript('return window.__e2ePageErrors ?? [];'),
  };
}

/**
 * Starts the host with the editor's 3D view drawn. `at(world)` gives the window point where a
 * world point shows in the opening view, `box` the canvas's place, `driver` works the page
 * (hostDriver); `close()` stops the host and display and removes the home. The page's uncaught
 * errors from the start on are in `driver.pageErrors()`.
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
    await host.executeScript(`
      window.__e2ePageErrors = [];
      window.addEventListener('error', (e) => window.__e2ePageErrors.push(String(e.message)));
      window.addEventListener('unhandledrejection', (e) => window.__e2ePageErrors.push(String(e.reason)));
      return true;`);
    await host.waitFor(`return document.querySelector('[data-testid="viewport"] canvas') !== null;`, { what: 'the 3D view' });
    await sleep(1500);
    const box = await host.executeScript(`
      const r = document.querySelector('[data-testid="viewport"] canvas').getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };`);
    return { host, at: homeViewOf(box), box, driver: hostDriver(host), close };
  } catch (e) {
    await close();
    throw e;
  }
}

/** Waits until the status bar shows `count` parts selected (none: no selection text). */
export function waitForSelected(host, count, timeoutMs) {
  return waitForSelectedParts(hostDriver(host), count, timeoutMs);
}
