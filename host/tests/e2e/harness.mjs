// Drives the real host binary through Debian's WebKitWebDriver (WebDriver over HTTP).
// Run inside a display and a D-Bus session with an unlocked keyring (scripts/host-e2e).
//
//   const host = await startHost();
//   try {
//     await host.waitForPage();
//     const info = await host.invoke('get_device_info');
//   } finally {
//     await host.close();
//   }

import { spawn } from 'node:child_process';
import { readFile, writeFile } from 'node:fs/promises';
import { createServer } from 'node:net';
import { dirname, resolve } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const repoRoot = resolve(here, '../../..');
// The test build's host: the tests script its dialogs and point its updater at their own server.
export const defaultBinary = process.env.VARNEL_HOST_BINARY ?? resolve(repoRoot, 'build/host/test-hooks/varnel_desktop');
export const DRIVER = process.env.VARNEL_WEBDRIVER ?? '/usr/bin/WebKitWebDriver';
const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';
// WebDriver's code points of the keys without a character of their own.
export const KEY_CODES = Object.freeze({
  Control: '\uE009',
  Shift: '\uE008',
  Alt: '\uE00A',
  Meta: '\uE03D',
  Escape: '\uE00C',
  Delete: '\uE017',
  Backspace: '\uE003',
  Enter: '\uE007',
  Tab: '\uE004',
});

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const pointerMove = (x, y) => ({ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 });

async function freePort() {
  return new Promise((done, fail) => {
    const server = createServer();
    server.unref();
    server.on('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

export class WebDriverError extends Error {
  constructor(method, path, status, body) {
    const value = body?.value ?? {};
    super(`${method} ${path} -> ${status} ${value.error ?? ''}: ${value.message ?? JSON.stringify(body)}`);
    this.status = status;
    this.error = value.error;
  }
}

class Driver {
  constructor(port, child) {
    this.base = `http://127.0.0.1:${port}`;
    this.child = child;
    this.log = [];
  }

  async request(method, path, body) {
    const response = await fetch(this.base + path, {
      method,
      headers: body === undefined ? {} : { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await response.text();
    let parsed;
    try {
      parsed = text ? JSON.parse(text) : {};
    } catch {
      parsed = { value: { message: text } };
    }
    if (!response.ok) throw new WebDriverError(method, path, response.status, parsed);
    return parsed.value;
  }

  async waitReady(timeoutMs) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      if (this.child.exitCode !== null) throw new Error(`WebKitWebDriver exited (${this.child.exitCode})`);
      try {
        await this.request('GET', '/status');
        return;
      } catch (e) {
        if (Date.now() > deadline) throw new Error(`WebKitWebDriver did not answer: ${e.message}`);
        await sleep(50);
      }
    }
  }

  async stop() {
    if (this.child.exitCode !== null || this.child.signalCode !== null) return;
    const exited = new Promise((done) => this.child.once('exit', done));
    // The driver leads its own process group, which also holds the host it launched.
    try {
      process.kill(-this.child.pid, 'SIGTERM');
    } catch {
      return;
    }
    const timer = setTimeout(() => {
      try {
        process.kill(-this.child.pid, 'SIGKILL');
      } catch {
        /* already gone */
      }
    }, 3000);
    await exited;
    clearTimeout(timer);
  }
}

// One running host under WebDriver control.
export class HostSession {
  constructor(driver, sessionId) {
    this.driver = driver;
    this.id = sessionId;
    this.path = `/session/${sessionId}`;
  }

  command(method, path, body) {
    return this.driver.request(method, this.path + path, body);
  }

  // Runs `script` (a function body) in the page; `arguments` holds `args`.
  executeScript(script, args = []) {
    return this.command('POST', '/execute/sync', { script, args });
  }

  // Runs `script` in the page; it ends by calling `arguments[arguments.length - 1](result)`.
  executeAsync(script, args = []) {
    return this.command('POST', '/execute/async', { script, args });
  }

  // Calls a command through the page's bridge: {ok: true, value} or {ok: false, error}.
  invoke(cmd, args) {
    return this.executeAsync(
      `const done = arguments[arguments.length - 1];
       const [cmd, args] = arguments;
       const host = window.__VARNEL_HOST__;
       if (!host) { done({ ok: false, error: 'no bridge in this page' }); return; }
       host.invoke(cmd, args === null ? undefined : args).then(
         (value) => done({ ok: true, value: value === undefined ? null : value }),
         (error) => done({ ok: false, error: typeof error === 'string' ? error : String(error), type: typeof error }));`,
      [cmd, args ?? null],
    );
  }

  // Like invoke, but the result comes back as the page's JSON text of it, so the
  // key order the page received can be checked (WebDriver's own transfer reorders keys).
  async invokeJson(cmd, args) {
    return this.executeAsync(
      `const done = arguments[arguments.length - 1];
       const [cmd, args] = arguments;
       window.__VARNEL_HOST__.invoke(cmd, args === null ? undefined : args).then(
         (value) => done(JSON.stringify(value)),
         (error) => done({ error: String(error) }));`,
      [cmd, args ?? null],
    );
  }

  title() {
    return this.command('GET', '/title');
  }

  url() {
    return this.command('GET', '/url');
  }

  navigate(url) {
    return this.command('POST', '/url', { url });
  }

  async findElement(css) {
    const found = await this.command('POST', '/element', { using: 'css selector', value: css });
    return found[ELEMENT_KEY];
  }

  attribute(elementId, name) {
    return this.command('GET', `/element/${elementId}/attribute/${encodeURIComponent(name)}`);
  }

  click(elementId) {
    return this.command('POST', `/element/${elementId}/click`, {});
  }

  // Runs WebDriver input sources tick by tick, then releases whatever they still hold.
  async performActions(sources) {
    await this.command('POST', '/actions', { actions: sources });
    await this.command('DELETE', '/actions');
  }

  // Presses a chord as the user's keyboard would: `keys` go down in order and up in reverse.
  // Names of KEY_CODES ('Control', 'Escape', ...) or single characters: pressKeys('Control', 'v').
  pressKeys(...keys) {
    const values = keys.map((k) => KEY_CODES[k] ?? k);
    const down = values.map((value) => ({ type: 'keyDown', value }));
    const up = [...values].reverse().map((value) => ({ type: 'keyUp', value }));
    return this.performActions([{ type: 'key', id: 'keyboard', actions: [...down, ...up] }]);
  }

  // Moves the mouse pointer to a page point (CSS pixels from the viewport's top-left).
  movePointer(x, y) {
    return this.performActions([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [pointerMove(x, y)] }]);
  }

  // Clicks the primary mouse button at a page point (CSS pixels from the viewport's top-left)
  // with `keys` (names of KEY_CODES) held down meanwhile. With `dragTo` the button goes up
  // there instead, after `steps` moves.
  clickAt(x, y, { keys = [], dragTo = null, steps = 5 } = {}) {
    const moves = [];
    if (dragTo) for (let i = 1; i <= steps; i++) moves.push(pointerMove(x + ((dragTo.x - x) * i) / steps, y + ((dragTo.y - y) * i) / steps));
    const mouse = [pointerMove(x, y), { type: 'pointerDown', button: 0 }, ...moves, { type: 'pointerUp', button: 0 }];
    const values = keys.map((k) => KEY_CODES[k] ?? k);
    const pause = { type: 'pause', duration: 0 };
    // ticks: the keys go down, the mouse works, the keys come up
    const keyboard = [
      ...values.map((value) => ({ type: 'keyDown', value })),
      ...mouse.map(() => pause),
      ...[...values].reverse().map((value) => ({ type: 'keyUp', value })),
    ];
    return this.performActions([
      { type: 'key', id: 'keyboard', actions: keyboard },
      { type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [...values.map(() => pause), ...mouse] },
    ]);
  }

  async screenshot(file) {
    const png = Buffer.from(await this.command('GET', '/screenshot'), 'base64');
    if (file) await writeFile(file, png);
    return png;
  }

  // Polls `script` (a function body returning a value) until it returns something truthy.
  async waitFor(script, { timeoutMs = 20000, intervalMs = 100, what = 'condition' } = {}) {
    const deadline = Date.now() + timeoutMs;
    let last;
    for (;;) {
      try {
        last = await this.executeScript(script);
        if (last) return last;
      } catch (e) {
        last = e;
      }
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what} (last: ${last})`);
      await sleep(intervalMs);
    }
  }

  // Waits until the start page is loaded from the asset table and its root has rendered.
  waitForPage(selector = '#start-screen') {
    return this.waitFor(
      `return document.readyState === 'complete' && document.querySelector(${JSON.stringify(selector)}) !== null;`,
      { what: `page element ${selector}` },
    );
  }

  // Reloads the page and waits until the NEW document has rendered `selector` (a plain
  // location.reload() returns while the old document is still there).
  async reloadPage(selector = '#start-screen') {
    await this.executeScript('window.__varnelBeforeReload = true; setTimeout(() => location.reload(), 0); return true;');
    return this.waitFor(
      `return window.__varnelBeforeReload !== true && document.readyState === 'complete' && document.querySelector(${JSON.stringify(selector)}) !== null;`,
      { what: `reloaded page element ${selector}` },
    );
  }

  // The host process that the driver launched (Linux: from the driver's children).
  async hostPid() {
    const children = await readFile(`/proc/${this.driver.child.pid}/task/${this.driver.child.pid}/children`, 'utf8');
    const pids = children.trim().split(/\s+/).filter(Boolean).map(Number);
    return pids.length > 0 ? pids[0] : null;
  }

  // Closes the window as the user would and waits until the host has exited, so the
  // page's storage is written out the way it is at a real close.
  async closeWindow({ timeoutMs = 10000 } = {}) {
    const pid = await this.hostPid();
    try {
      await this.command('DELETE', '/window');
    } catch {
      /* the session may end with its last window */
    }
    const deadline = Date.now() + timeoutMs;
    while (pid !== null && Date.now() < deadline) {
      try {
        process.kill(pid, 0);
      } catch {
        return;
      }
      await sleep(50);
    }
    if (pid !== null) throw new Error(`host ${pid} did not exit after its window closed`);
  }

  async close() {
    try {
      await this.command('DELETE', '');
    } catch {
      /* the driver is stopped next in any case */
    }
    await this.driver.stop();
  }
}

// Starts WebKitWebDriver and a session that launches the host binary in automation mode.
// `args` follow "--automation" on the host's command line (a project path, say); `env` is
// added to the environment the driver and so the host inherit (XDG folders, say).
export async function startHost({ binary = defaultBinary, args = [], env = {}, timeoutMs = 30000 } = {}) {
  const port = await freePort();
  const child = spawn(DRIVER, [`--port=${port}`, '--host=127.0.0.1'], {
    detached: true,
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, ...env },
  });
  const driver = new Driver(port, child);
  const keep = (chunk) => {
    driver.log.push(chunk.toString());
    if (driver.log.length > 400) driver.log.shift();
  };
  child.stdout.on('data', keep);
  child.stderr.on('data', keep);
  try {
    await driver.waitReady(timeoutMs);
    const created = await driver.request('POST', '/session', {
      capabilities: {
        alwaysMatch: {
          'webkitgtk:browserOptions': { binary, args: ['--automation', ...args] },
        },
      },
    });
    return new HostSession(driver, created.sessionId);
  } catch (e) {
    await driver.stop();
    e.message += `\n--- driver and host output ---\n${driver.log.join('')}`;
    throw e;
  }
}

// A private X display (Xvfb) for a test that must not share the system clipboard with the
// tests running beside it under the common display. Pass `{ DISPLAY: display }` in startHost's env.
export async function startPrivateDisplay({ screen = '1600x1000x24', timeoutMs = 10000 } = {}) {
  const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', screen, '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  const errors = [];
  child.stderr.on('data', (chunk) => errors.push(chunk.toString()));
  let timer;
  try {
    const number = await new Promise((done, fail) => {
      let text = '';
      child.stdio[3].on('data', (chunk) => {
        text += chunk.toString();
        if (text.includes('\n')) done(text.trim());
      });
      child.once('exit', (code) => fail(new Error(`Xvfb exited (${code}): ${errors.join('')}`)));
      timer = setTimeout(() => fail(new Error(`Xvfb did not start: ${errors.join('')}`)), timeoutMs);
    });
    return {
      display: `:${number}`,
      async stop() {
        if (child.exitCode !== null || child.signalCode !== null) return;
        const exited = new Promise((done) => child.once('exit', done));
        child.kill('SIGTERM');
        await exited;
      },
    };
  } catch (e) {
    child.kill('SIGKILL');
    throw e;
  } finally {
    clearTimeout(timer);
  }
}

// One host for the tests of the enclosing describe: started before them and waited for until its
// page shows `selector`, closed after them. The session object is there at once, so the suite
// can name it from the start; its commands work once the host has started.
export function hostForSuite({ selector, ...options } = {}) {
  const host = Object.create(HostSession.prototype);
  before(async () => {
    Object.assign(host, await startHost(options));
    await host.waitForPage(selector);
  });
  after(async () => {
    if (host.driver) await host.close();
  });
  return host;
}

// Runs `body(host)` against a fresh host and always shuts it down.
export async function withHost(body, options) {
  const host = await startHost(options);
  try {
    return await body(host);
  } finally {
    await host.close();
  }
}
