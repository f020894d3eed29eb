// One way to work the editor as a user does, whatever runs it: Playwright's Chromium here, the
// real host under WebDriver in host/tests/e2e (its driver there has the same members). A driver:
//   move(p), drag(points), click(p), wheel(deltaY)   pointer at page points (CSS pixels)
//   press(...keys), type(text)                       keys by name: 'Control', 'z', 'Enter', '+'
//   writeClipboard(text), readClipboard()            the clipboard the page pastes from
//   evaluate(fn, arg)                                 a function run in the page, its result back
//   sleep(ms), pageErrors()

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

/** The driver of a Playwright page; `errors` collects what the page throws (browser.mjs's openPage). */
export function pageDriver(page, errors = []) {
  return {
    async move(p) {
      await page.mouse.move(p.x, p.y);
    },
    async drag(points) {
      const [first, ...rest] = points;
      await page.mouse.move(first.x, first.y);
      await page.mouse.down();
      for (const p of rest) await page.mouse.move(p.x, p.y);
      await page.mouse.up();
    },
    async click(p) {
      await page.mouse.click(p.x, p.y);
    },
    async wheel(deltaY) {
      await page.mouse.wheel(0, deltaY);
    },
    async press(...keys) {
      await page.keyboard.press(keys.join('+'));
    },
    async type(text) {
      await page.keyboard.type(text);
    },
    writeClipboard: (text) => page.evaluate((t) => navigator.clipboard.writeText(t), text),
    readClipboard: () => page.evaluate(() => navigator.clipboard.readText()),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    sleep: (ms) => page.waitForTimeout(ms),
    pageErrors: () => [...errors],
  };
}

/** Polls `fn(arg)` in the page until it returns something truthy; that value. */
export async function waitInPage(driver, fn, arg, { timeoutMs = 15000, what = 'the page' } = {}) {
  const deadline = Date.now() + timeoutMs;
  let last;
  for (;;) {
    try {
      last = await driver.evaluate(fn, arg);
      if (last) return last;
    } catch (e) {
      last = e;
    }
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what} (last: ${last})`);
    await sleep(100);
  }
}

/** Waits for an element matching `css`. */
export function waitForElement(driver, css, timeoutMs = 5000) {
  return waitInPage(driver, (selector) => document.querySelector(selector) !== null, css, { timeoutMs, what: css });
}

/** Waits until the status bar shows `count` parts selected (none: no selection text). */
export function waitForSelectedParts(driver, count, timeoutMs = 15000) {
  return waitInPage(
    driver,
    (n) => {
      const text = document.querySelector('#status-bar .vs-statusbar__selected')?.textContent ?? '';
      return n === 0 ? text === '' : text === `${n} selected`;
    },
    count,
    { timeoutMs, what: `${count} selected` },
  );
}

/** Puts `text` on the clipboard, focuses the view with a click at `focus`, Ctrl+V; `count` parts come selected. */
export async function pasteText(driver, text, count, focus) {
  await driver.writeClipboard(text);
  await driver.click(focus);
  await driver.press('Control', 'v');
  await waitForSelectedParts(driver, count);
}

/** The clipboard text of every part, as Ctrl+A, Ctrl+C put it (this selects them all). */
export async function copyAll(driver) {
  await driver.writeClipboard('');
  await driver.press('Control', 'a');
  await driver.press('Control', 'c');
  const deadline = Date.now() + 10000;
  for (;;) {
    const text = await driver.readClipboard();
    if (text) return text;
    if (Date.now() > deadline) throw new Error('Ctrl+C put nothing on the clipboard');
    await sleep(100);
  }
}
