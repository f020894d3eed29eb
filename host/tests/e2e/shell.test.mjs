// The application shell in the real host: its own title bar and window buttons, and a capture of
// the 3D view landing on the system clipboard as a picture.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import { startHost } from './harness.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));

describe('application shell in the host', { timeout: 120000 }, () => {
  let host;
  let home;

  before(async () => {
    home = mkdtempSync(join(tmpdir(), 'varnel-shell-e2e-'));
    host = await startHost({ env: { HOME: home, XDG_DATA_HOME: join(home, 'data'), XDG_CONFIG_HOME: join(home, 'config') } });
    await host.waitForPage('#app-title-bar');
    // the rest of the test reads English texts
    await host.executeScript(`localStorage.setItem('tarvo4.lang', 'en'); return true;`);
    await host.reloadPage('#app-title-bar');
    await host.waitFor(`return document.querySelector('[data-testid="viewport"] canvas') !== null;`, { what: 'the 3D view' });
  });

  after(async () => {
    await host?.close();
    rmSync(home, { recursive: true, force: true });
  });

  it('draws its own title bar with the window buttons', async () => {
    const facts = await host.executeScript(`
      const bar = document.querySelector('#app-title-bar');
      return {
        host: document.querySelector('#start-screen').dataset.desktopHost,
        height: Math.round(bar.getBoundingClientRect().height),
        buttons: [...bar.querySelectorAll('.vs-window-button')].map((b) => b.getAttribute('aria-label')),
        title: document.querySelector('[data-testid="document-title"]').textContent,
        menus: [...bar.querySelectorAll('.vk-menubar__button')].map((b) => b.textContent),
      };`);
    assert.equal(facts.host, 'true');
    assert.equal(facts.height, 48);
    assert.deepEqual(facts.buttons, ['Minimize', 'Maximize', 'Close']);
    assert.equal(facts.title, 'Untitled');
    assert.deepEqual(facts.menus, ['File', 'Edit', 'Select', 'View', 'Help']);
  });

  it('copies a dragged region of the view to the clipboard as a picture with the logo', async () => {
    // the toolbar keeps a hidden copy of its sections for measuring: press the shown button
    const pressed = await host.executeScript(`
      const button = [...document.querySelectorAll('#main-toolbar button[aria-label="Capture image"]')]
        .find((b) => !b.closest('[aria-hidden="true"]') && b.getBoundingClientRect().width > 0);
      button?.click();
      return Boolean(button);`);
    assert.ok(pressed, 'the capture button is on the toolbar');
    await host.waitFor(`return document.querySelector('[data-testid="capture-overlay"]') !== null;`, { what: 'capture mode' });
    await host.executeScript(`
      const overlay = document.querySelector('[data-testid="capture-overlay"]');
      const r = overlay.getBoundingClientRect();
      const at = (type, dx, dy) => overlay.dispatchEvent(new PointerEvent(type, {
        bubbles: true, cancelable: true, pointerId: 1, button: 0, buttons: type === 'pointerup' ? 0 : 1,
        clientX: r.left + dx, clientY: r.top + dy }));
      at('pointerdown', 100, 100);
      at('pointermove', 250, 180);
      at('pointerup', 340, 220);
      return true;`);
    const toast = await host.waitFor(
      `const t = document.querySelector('.vk-toast--success .vk-toast__message, .vk-toast--error .vk-toast__message');
       return t ? t.textContent : null;`,
      { what: 'the capture toast' },
    );
    assert.equal(toast, 'Image copied to the clipboard');
    const ratio = await host.executeScript('return window.devicePixelRatio;');
    const dir = mkdtempSync(join(tmpdir(), 'varnel-capture-'));
    try {
      const file = join(dir, 'capture.png');
      const size = execFileSync('/usr/bin/python3', [resolve(here, 'read_clipboard_image.py'), file], { encoding: 'utf8' }).trim();
      assert.equal(size, `${Math.round(240 * ratio)} ${Math.round(120 * ratio)}`);
      assert.deepEqual([...readFileSync(file).subarray(0, 4)], [0x89, 0x50, 0x4e, 0x47]);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
    assert.equal(await host.executeScript(`return document.querySelector('[data-testid="capture-overlay"]') === null;`), true);
  });

  it('closes a clean document from its close button', async () => {
    const button = await host.findElement('.vs-window-button--close');
    const pid = await host.hostPid();
    await host.click(button);
    const deadline = Date.now() + 10000;
    let alive = true;
    while (alive && Date.now() < deadline) {
      try {
        process.kill(pid, 0);
        await new Promise((r) => setTimeout(r, 100));
      } catch {
        alive = false;
      }
    }
    assert.equal(alive, false, 'the host exits when its window closes');
  });
});
