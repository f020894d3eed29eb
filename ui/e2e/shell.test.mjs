// The application shell in a plain browser: layout, modes, shortcuts and the language switch.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { browserSession, openPage } from './browser.mjs';

const session = browserSession();

/** A fresh page in English (unless `lang` says otherwise) with the given stored preferences. */
async function openApp({ lang = 'en', prefs = {} } = {}) {
  const opened = await openPage(session, 'index.html', { 'tarvo4.lang': lang, ...prefs });
  await opened.page.locator('#app-title-bar').waitFor();
  return opened;
}

const statusTool = (page) => page.getByTestId('status-tool').textContent();

async function box(page, selector) {
  const b = await page.locator(selector).boundingBox();
  assert.ok(b, `${selector} is shown`);
  return b;
}

test('the application starts with its bars and panels around the 3D view', async () => {
  const { page, errors } = await openApp();
  assert.equal(await page.title(), 'Varnel');
  assert.equal(await page.evaluate(() => typeof window.__VARNEL_HOST__), 'undefined');
  assert.equal(await page.locator('#start-screen').getAttribute('data-desktop-host'), 'false');
  const title = await box(page, '#app-title-bar');
  const main = await box(page, '#main-toolbar');
  const view = await box(page, '#view-toolbar');
  const viewport = await box(page, '[data-testid="viewport"]');
  const right = await box(page, '#right-panel');
  const status = await box(page, '#status-bar');
  await box(page, '#left-panel');
  await box(page, '#transform-tool-palette');
  assert.equal(title.y, 0);
  assert.ok(main.y >= title.y + title.height - 1 && view.y >= main.y + main.height - 1);
  assert.ok(viewport.y >= view.y + view.height - 1, 'the view lies under the toolbars');
  assert.ok(status.y >= viewport.y + viewport.height - 1, 'the status bar lies under the view');
  assert.ok(right.x >= viewport.x + viewport.width - 1, 'the right panel lies beside the view');
  assert.equal(await page.locator('[data-testid="viewport"] canvas').count() > 0, true, 'the engine draws into the view');
  assert.equal(await page.getByTestId('document-title').textContent(), 'Untitled');
  assert.deepEqual(errors, []);
  await page.close();
});

describe('application modes', () => {
  const MODES = [
    // mode, main toolbar, view toolbar, motion toolbar, 3D view, right panel
    ['movable', false, false, true, true, false],
    ['cutlist', true, false, false, true, true],
    ['print', false, false, false, false, false],
    ['design', true, true, false, true, true],
  ];

  test('the four modes switch from the title bar', async () => {
    const { page, errors } = await openApp();
    for (const [mode, main, view, motion, viewport, right] of MODES) {
      await page.locator(`.vs-mode-tab[data-mode="${mode}"]`).click();
      await page.locator(`#app[data-mode="${mode}"]`).waitFor();
      const shown = async (selector) => (await page.locator(selector).count()) > 0;
      assert.deepEqual(
        [await shown('#main-toolbar'), await shown('#view-toolbar'), await shown('#movable-toolbar'), await shown('[data-testid="viewport"] canvas'), await shown('#right-panel')],
        [main, view, motion, viewport, right],
        mode,
      );
      assert.equal(await page.locator(`.vs-mode-tab[data-mode="${mode}"]`).getAttribute('aria-selected'), 'true');
    }
    assert.match(await page.locator('#status-bar').textContent(), /Tool: Move/);
    assert.deepEqual(errors, []);
    await page.close();
  });
});

describe('keyboard shortcuts', () => {
  const TOOL_KEYS = [
    ['KeyM', 'Measure distance'],
    ['KeyD', 'Add dimension'],
    ['KeyK', 'Add ordinate dimensions'],
    ['KeyP', 'Add protractor'],
    ['KeyW', 'Add screw'],
    ['KeyC', 'Add comment'],
    ['KeyT', 'Add text board'],
    ['KeyR', 'Rotate'],
    ['KeyS', 'Scale'],
    ['KeyE', 'Edge edit'],
    ['KeyV', 'Move'],
  ];

  test('tool and annotation keys switch the tool in the design mode', async () => {
    const { page, errors } = await openApp();
    for (const [code, tool] of TOOL_KEYS) {
      await page.keyboard.press(code.replace(/^Key/, '').toLowerCase());
      assert.equal(await statusTool(page), `Tool: ${tool}`, code);
    }
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('the motion mode keeps V and R and nothing else of the design keys', async () => {
    const { page } = await openApp();
    await page.locator('.vs-mode-tab[data-mode="movable"]').click();
    await page.locator('#movable-toolbar').waitFor();
    await page.keyboard.press('r');
    assert.equal(await statusTool(page), 'Tool: Rotate');
    await page.keyboard.press('s');
    await page.keyboard.press('m');
    assert.equal(await statusTool(page), 'Tool: Rotate');
    await page.keyboard.press('v');
    assert.equal(await statusTool(page), 'Tool: Move');
    await page.close();
  });

  test('guarded commands warn instead of running, also under reassigned keys', async () => {
    const overrides = { 'align.lrCenter': { code: 'KeyJ', alt: true }, 'view.capture': { code: 'KeyJ' } };
    const { page } = await openApp({ prefs: { 'tarvo4.shortcutOverrides': JSON.stringify(overrides) } });
    const toasts = page.locator('.vk-toast__message');
    await page.keyboard.press('l');
    await toasts.filter({ hasText: 'Select a part first' }).waitFor();
    await page.keyboard.press('Alt+j');
    await toasts.filter({ hasText: 'Select two or more parts to align them' }).waitFor();
    // a keyless command bound by the user: the capture mode starts, Escape ends it
    await page.keyboard.press('j');
    await page.getByTestId('capture-overlay').waitFor();
    await page.keyboard.press('Escape');
    await page.getByTestId('capture-overlay').waitFor({ state: 'detached' });
    await page.close();
  });

  test('menus and tooltips show the current key of a command', async () => {
    const overrides = { 'file.save': { code: 'KeyS', ctrl: true, alt: true } };
    const { page } = await openApp({ prefs: { 'tarvo4.shortcutOverrides': JSON.stringify(overrides) } });
    await page.getByRole('menuitem', { name: 'File', exact: true }).click();
    const save = page.locator('.vk-menu__item').filter({ has: page.locator('.vk-menu__label', { hasText: /^Save$/ }) });
    assert.deepEqual(await save.locator('.vk-keycap').allTextContents(), ['Ctrl', 'Alt', 'S']);
    await page.keyboard.press('Escape');
    await page.locator('#transform-tool-palette button[aria-label="Rotate"]').hover();
    await page.locator('.vk-tooltip', { hasText: 'Rotate tool (R)' }).waitFor();
    await page.close();
  });
});

test('switching the language changes the interface texts', async () => {
  const { page } = await openApp({ lang: 'en' });
  assert.equal(await page.getByRole('menuitem', { name: 'File', exact: true }).count(), 1);
  assert.match(await page.locator('#status-bar').textContent(), /Tool: Move/);
  await page.evaluate(() => localStorage.setItem('tarvo4.lang', 'ja'));
  await page.reload();
  await page.locator('#app-title-bar').waitFor();
  assert.equal(await page.getByRole('menuitem', { name: 'ファイル', exact: true }).count(), 1);
  assert.match(await page.locator('#status-bar').textContent(), /操作: 移動/);
  assert.equal(await page.locator('.vs-mode-tab[data-mode="print"]').textContent(), '図面出力');
  await page.close();
});

test('a file dropped outside the 3D view leaves the page where it is', async () => {
  const { page } = await openApp();
  const before = page.url();
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.items.add(new File(['{}'], 'x.tarvo4', { type: 'application/json' }));
    const target = document.querySelector('#status-bar');
    for (const type of ['dragover', 'drop']) {
      const event = new DragEvent(type, { dataTransfer: data, bubbles: true, cancelable: true });
      target.dispatchEvent(event);
      if (!event.defaultPrevented) throw new Error(`${type} was not held back`);
    }
  });
  assert.equal(page.url(), before);
  await page.close();
});

test('a capture of the view lands on the clipboard as a PNG of the dragged size', async () => {
  await session.browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: session.server.url });
  const { page, errors } = await openApp();
  await page.locator('#main-toolbar button[aria-label="Capture image"]:visible').click();
  const overlay = page.getByTestId('capture-overlay');
  const area = await overlay.boundingBox();
  // a drag under 8 px is ignored and the mode stays on
  await page.mouse.move(area.x + 50, area.y + 50);
  await page.mouse.down();
  await page.mouse.move(area.x + 57, area.y + 150);
  await page.mouse.up();
  assert.equal(await overlay.count(), 1);
  await page.mouse.move(area.x + 100, area.y + 60);
  await page.mouse.down();
  await page.mouse.move(area.x + 160, area.y + 100, { steps: 4 });
  await page.mouse.move(area.x + 220, area.y + 140, { steps: 4 });
  await page.mouse.up();
  await page.locator('.vk-toast__message', { hasText: 'Image copied to the clipboard' }).waitFor();
  await overlay.waitFor({ state: 'detached' });
  const picture = await page.evaluate(async () => {
    const [item] = await navigator.clipboard.read();
    const blob = await item.getType('image/png');
    const bitmap = await createImageBitmap(blob);
    return { type: blob.type, width: bitmap.width, height: bitmap.height, ratio: devicePixelRatio };
  });
  assert.deepEqual(picture, { type: 'image/png', width: 120 * picture.ratio, height: 80 * picture.ratio, ratio: picture.ratio });
  assert.deepEqual(errors, []);
  await page.close();
});
