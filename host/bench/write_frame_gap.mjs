// The window keeps painting while the host writes a large file: the page records the time of
// every rendered frame (requestAnimationFrame) while it writes 160 MiB the way the page's
// writeFile sends large data (the bytes as a request body, __VARNEL_HOST__.writeBytes), and the
// longest gap between two frames is set against the 100 ms limit. Beside it, one round of the
// same write as base64 text in a bridge call (fs.write_file), the way small data goes.
//
// Run under a display and a D-Bus session: scripts/host-bench (make bench runs it).

import { mkdtempSync, mkdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { startHost } from '../tests/e2e/harness.mjs';

const LIMIT_MS = 100;
const SIZE = 160 * 1024 * 1024;
const ROUNDS = 3;
const PEER_ROUNDS = 1;

const home = mkdtempSync(join(tmpdir(), 'varnel-write-bench-'));
for (const dir of ['data', 'config', 'Documents']) mkdirSync(join(home, dir), { recursive: true });
const appData = join(home, 'data', 'com.orvik.varnel.desktop');
const env = { HOME: home, XDG_DATA_HOME: join(home, 'data'), XDG_CONFIG_HOME: join(home, 'config') };

const host = await startHost({ env });
try {
  await host.waitForPage();
  await host.command('POST', '/timeouts', { script: 300000 });
  // What to write, made before any measuring: SIZE zero bytes, and their base64 text.
  await host.executeScript(
    `const size = arguments[0];
     const whole = Math.floor(size / 3);
     const text = 'A'.repeat(whole * 4) + (size % 3 === 1 ? 'AA==' : size % 3 === 2 ? 'AAA=' : '');
     text.charCodeAt(text.length - 1);  // made flat now, not while sending
     window.__benchText = text;
     window.__benchBytes = new Uint8Array(size);
     return text.length;`,
    [SIZE],
  );
  const measure = async (how, rounds) => {
    const results = [];
    for (let round = 0; round < rounds; round++) {
      const target = join(appData, `bench-${how}-${round}.bin`);
      const r = await host.executeAsync(
        `const done = arguments[arguments.length - 1];
         const target = arguments[0];
         const frames = [];
         let running = true;
         const tick = (t) => { frames.push(t); if (running) requestAnimationFrame(tick); };
         requestAnimationFrame(tick);
         const gap = (from, to) => {
           let longest = 0;
           for (let i = 1; i < frames.length; i++) {
             if (frames[i] < from || frames[i - 1] > to) continue;
             longest = Math.max(longest, frames[i] - frames[i - 1]);
           }
           return longest;
         };
         setTimeout(() => {
           const idleFrom = performance.now() - 1000;
           const start = performance.now();
           const host = window.__VARNEL_HOST__;
           const call = arguments[1] === 'body'
             ? host.writeBytes(target, window.__benchBytes)
             : host.invoke('fs.write_file', { path: target, data: window.__benchText });
           const sent = performance.now();
           call.then((value) => ({ ok: true, value }), (error) => ({ ok: false, error: String(error) })).then((answer) => {
             const end = performance.now();
             setTimeout(() => {
               running = false;
               done({
                 answer,
                 writeMs: end - start,
                 sendMs: sent - start,
                 idleGapMs: gap(idleFrom, start),
                 gapMs: gap(start, end + 100),
                 frames: frames.filter((t) => t >= start && t <= end).length,
               });
             }, 200);
           });
         }, 1500);`,
        [target, how],
      );
      if (!r.answer.ok) throw new Error(`the write failed: ${r.answer.error}`);
      if (statSync(target).size !== SIZE) throw new Error(`the written file has ${statSync(target).size} bytes, not ${SIZE}`);
      rmSync(target);
      results.push(r);
    }
    return results;
  };
  const fmt = (ms) => `${ms.toFixed(1)} ms`;
  const report = (title, results) => {
    const worst = results.reduce((a, b) => (b.gapMs > a.gapMs ? b : a));
    const idle = Math.max(...results.map((r) => r.idleGapMs));
    console.log(`host: longest gap between two painted frames while writing 160 MiB ${title} (${results.length} rounds)`);
    for (const [i, r] of results.entries()) {
      console.log(`  round ${i + 1}: gap ${fmt(r.gapMs)} (idle before: ${fmt(r.idleGapMs)}), write answered after ${fmt(r.writeMs)}, ${r.frames} frames meanwhile; the page's own send ${fmt(r.sendMs)}`);
    }
    const verdict = worst.gapMs <= LIMIT_MS ? 'within' : 'OVER';
    console.log(`  worst gap ${fmt(worst.gapMs)} vs limit ${LIMIT_MS} ms: ratio ${(worst.gapMs / LIMIT_MS).toFixed(2)} (${verdict}); idle page's worst gap ${fmt(idle)}: ratio ${(idle / LIMIT_MS).toFixed(2)}`);
    // The page's send (making the call and handing it over) stops its frames by itself; the
    // rest of the gap is the host not taking the next frame.
    const rest = Math.max(0, worst.gapMs - worst.sendMs);
    // A gap no longer than the idle page's own (give or take a quarter) is the display's pace.
    const bound = worst.gapMs <= idle * 1.25 ? "the display's own pace (the idle page's gap)"
      : worst.sendMs >= rest ? "the page's own send" : "the host taking the call (beyond the page's send)";
    console.log(`  bounded by: ${bound}: page send ${fmt(worst.sendMs)}, host ${fmt(rest)}`);
    return worst;
  };
  const body = report('as a request body (writeFile of large data)', await measure('body', ROUNDS));
  const peer = report('as base64 text in a bridge call (fs.write_file, small data\'s way)', await measure('base64', PEER_ROUNDS));
  console.log(`  request body vs bridge call: worst gap ${fmt(body.gapMs)} vs ${fmt(peer.gapMs)}: ratio ${(body.gapMs / peer.gapMs).toFixed(3)}`);
} finally {
  await host.close();
  rmSync(home, { recursive: true, force: true });
}
