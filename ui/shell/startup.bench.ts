// Start-up of the real host under Xvfb: from starting the process to the first frame of the 3D
// view in the design mode. Needs the built host (make build); without it the bench says so.
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { bench, describe } from 'vitest';

const repo = resolve(__dirname, '../..');
const binary = resolve(repo, 'build/host/varnel_desktop');
const harnessPath = resolve(repo, 'host/tests/e2e/harness.mjs');
const canRun = existsSync(binary) && existsSync('/usr/bin/Xvfb') && existsSync('/usr/bin/WebKitWebDriver');

interface Harness {
  startHost(options: { binary?: string; env?: Record<string, string> }): Promise<{
    waitFor(script: string, options?: { timeoutMs?: number; what?: string }): Promise<unknown>;
    close(): Promise<void>;
  }>;
}

let xvfb: ChildProcess | null = null;
let display: string | undefined = process.env.DISPLAY;
const samples: number[] = [];

/** Starts a private X server and answers its display name. */
function startXvfb(): Promise<string> {
  return new Promise((done, fail) => {
    const child = spawn('/usr/bin/Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'], {
      stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
    });
    xvfb = child;
    child.stdio[3]?.once('data', (chunk: Buffer) => done(`:${chunk.toString().trim()}`));
    child.once('error', fail);
  });
}

const ITERATIONS = 3;

async function ensureDisplay(): Promise<string> {
  if (!display) {
    display = await startXvfb();
    process.once('exit', () => xvfb?.kill());
  }
  return display;
}

function report(): void {
  const sorted = [...samples].sort((a, b) => a - b);
  console.log(
    `[startup] process start to first design-mode frame: median ${sorted[Math.floor(sorted.length / 2)].toFixed(0)} ms ` +
      `(runs: ${samples.map((s) => s.toFixed(0)).join(', ')} ms)`,
  );
}

describe('start-up', () => {
  bench(
    'host process start to first frame of the design view',
    async () => {
      if (!canRun) {
        console.log('[startup] skipped: build the host first (make build)');
        return;
      }
      const screen = await ensureDisplay();
      const { startHost } = (await import(/* @vite-ignore */ harnessPath)) as Harness;
      const home = mkdtempSync(join(tmpdir(), 'varnel-startup-bench-'));
      const started = Date.now();
      const host = await startHost({
        binary,
        env: { DISPLAY: screen, HOME: home, XDG_DATA_HOME: join(home, 'data'), XDG_CONFIG_HOME: join(home, 'config') },
      });
      try {
        const frameAt = (await host.waitFor(
          `const mark = performance.getEntriesByName('varnel:first-view-frame')[0];
           return mark ? performance.timeOrigin + mark.startTime : null;`,
          { timeoutMs: 60000, what: 'the first frame of the 3D view' },
        )) as number;
        samples.push(frameAt - started);
      } finally {
        await host.close();
        rmSync(home, { recursive: true, force: true });
      }
      if (samples.length === ITERATIONS) {
        report();
        xvfb?.kill();
        xvfb = null;
      }
    },
    { iterations: ITERATIONS, warmupIterations: 0, time: 0, warmupTime: 0 },
  );
});
