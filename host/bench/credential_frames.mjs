// 1,000 mixed credential calls in flight from the page of the real host, against the page's
// rendered frames: the longest gap between two requestAnimationFrame timestamps while the calls
// are answered must stay under 100 ms. Then single sets one after another from the page: their
// median round trip must stay under 50 ms. Prints the figures against the limits, with the
// same page's longest frame gap while idle for as long beside them; fails when a limit is
// broken or a call fails.
// Run inside a display and a keyring session:
//   scripts/with-keyring xvfb-run -a node host/bench/credential_frames.mjs   (make bench does this)

import { startHost } from '../tests/e2e/harness.mjs';

const CALLS = 1000;
const KEYS = 50;
const SEQUENTIAL_SETS = 100;
const MAX_FRAME_GAP_MS = 100;
const MAX_SET_MEDIAN_MS = 50;

// Runs in the page: the calls in flight, recording every frame until the last answer is in;
// then the same time again with nothing in flight, as the machine's own reference.
const IN_FLIGHT = `
  const done = arguments[arguments.length - 1];
  const [calls, keys, prefix] = arguments;
  const host = window.__VARNEL_HOST__;
  const frames = [];
  let stopAfter = Infinity;
  const tick = (t) => {
    frames.push(t);
    if (t <= stopAfter) requestAnimationFrame(tick);
  };
  const longestGap = (from, to) => {
    let gap = 0;
    for (let i = 1; i < frames.length; i++) {
      if (frames[i] >= from && frames[i - 1] <= to) gap = Math.max(gap, frames[i] - frames[i - 1]);
    }
    return gap;
  };
  const framesIn = (from, to) => frames.filter((t) => t >= from && t <= to).length;
  requestAnimationFrame(tick);
  setTimeout(() => {
    const start = performance.now();
    const pending = [];
    for (let i = 0; i < calls; i++) {
      const key = prefix + (i % keys);
      const kind = i % 4;
      const call = kind < 2 ? host.invoke('secure_store_set', { key, value: 'token-' + i })
        : kind === 2 ? host.invoke('secure_store_get', { key })
        : host.invoke('secure_store_delete', { key });
      pending.push(call.then(() => null, (e) => String(e)));
    }
    const issued = performance.now() - start;
    Promise.all(pending).then((outcomes) => {
      const end = performance.now();
      const idleEnd = end + (end - start);
      stopAfter = idleEnd;
      setTimeout(() => requestAnimationFrame(() => {
        done({
          gap: longestGap(start, end),
          frames: framesIn(start, end),
          idleGap: longestGap(end, idleEnd),
          idleFrames: framesIn(end, idleEnd),
          issuedMs: issued,
          answeredMs: end - start,
          errors: outcomes.filter((o) => o !== null),
        });
      }), end - start);
    });
  }, 500);`;

// Runs in the page: sets one after another, then as many calls of a command that does no store
// work (the bridge's own round trip, for reference).
const SEQUENTIAL = `
  const done = arguments[arguments.length - 1];
  const [count, key] = arguments;
  const host = window.__VARNEL_HOST__;
  const median = (times) => times.sort((a, b) => a - b)[Math.floor(times.length / 2)];
  const timed = async (call) => {
    const times = [];
    for (let i = 0; i < count; i++) {
      const t0 = performance.now();
      await call(i);
      times.push(performance.now() - t0);
    }
    return times;
  };
  (async () => {
    const sets = await timed((i) => host.invoke('secure_store_set', { key, value: 'token-' + i }));
    await host.invoke('secure_store_delete', { key });
    const plain = await timed(() => host.invoke('get_device_info'));
    return { median: median(sets), max: Math.max(...sets), bridgeMedian: median(plain) };
  })().then(done, (e) => done({ error: String(e) }));`;

const prefix = `varnel-bench.frames.${process.pid}.`;
const host = await startHost();
let failed = false;
try {
  await host.waitForPage();
  const flight = await host.executeAsync(IN_FLIGHT, [CALLS, KEYS, prefix]);
  const keys = Array.from({ length: KEYS }, (_, i) => prefix + i);
  await host.invoke('secure_store_delete_keys', { keys });
  const sequential = await host.executeAsync(SEQUENTIAL, [SEQUENTIAL_SETS, `${prefix}sequential`]);

  const gapOk = flight.gap < MAX_FRAME_GAP_MS;
  console.log(
    `credential calls in flight: ${CALLS} (sets, gets and deletes over ${KEYS} keys) issued in ${flight.issuedMs.toFixed(1)} ms, ` +
      `all answered after ${flight.answeredMs.toFixed(0)} ms, ${flight.frames} frames meanwhile`,
  );
  console.log(
    `longest frame gap: ${flight.gap.toFixed(1)} ms (limit ${MAX_FRAME_GAP_MS} ms, ${(flight.gap / MAX_FRAME_GAP_MS).toFixed(2)} of it; ` +
      `the same page idle for as long: ${flight.idleGap.toFixed(1)} ms over ${flight.idleFrames} frames) ${gapOk ? 'ok' : 'FAILED'}`,
  );
  if (!gapOk && flight.idleGap >= MAX_FRAME_GAP_MS) {
    console.log('the idle page breaks the limit too: this machine is too busy for the figure to tell anything');
  }
  if (flight.errors.length > 0) {
    console.error(`${flight.errors.length} calls failed, first: ${flight.errors[0]}`);
    failed = true;
  }
  if (!gapOk) failed = true;

  if (sequential.error) {
    console.error(`sequential sets failed: ${sequential.error}`);
    failed = true;
  } else {
    const setOk = sequential.median < MAX_SET_MEDIAN_MS;
    console.log(
      `set from the page, one after another: median ${sequential.median.toFixed(1)} ms (limit ${MAX_SET_MEDIAN_MS} ms, ` +
        `${(sequential.median / MAX_SET_MEDIAN_MS).toFixed(2)} of it; slowest ${sequential.max.toFixed(1)} ms; ` +
        `a command without store work ${sequential.bridgeMedian.toFixed(1)} ms) ${setOk ? 'ok' : 'FAILED'}`,
    );
    if (!setOk) failed = true;
  }
  console.log('bound by: the Secret Service answering one call at a time, plus the page-to-host round trip; the window only routes calls and answers');
} finally {
  await host.close();
}
process.exit(failed ? 1 : 0);
