// The real host under WebDriver: credential calls run off the window's thread, so the page
// keeps rendering and other commands keep answering while many are in flight, and the calls
// are answered in the order they were made.

import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { hostForSuite } from './harness.mjs';

describe('credential calls in flight', { timeout: 180000 }, () => {
  const host = hostForSuite();

  it('leave the window rendering and answering, and are answered in call order', async () => {
    const prefix = `e2e.flight.${process.pid}.`;
    const outcome = await host.executeAsync(
      `const done = arguments[arguments.length - 1];
       const [prefix] = arguments;
       const host = window.__VARNEL_HOST__;
       const calls = 400;
       let answered = 0;
       let framesWhilePending = 0;
       const order = [];
       const pending = [];
       for (let i = 0; i < calls; i++) {
         const key = prefix + (Math.floor(i / 2) % 8);
         const call = i % 2 === 0 ? host.invoke('secure_store_set', { key, value: 'v' + i }) : host.invoke('secure_store_get', { key });
         pending.push(call.then((value) => { answered++; order.push(i); return value; }));
       }
       let deviceInfoAfter = null;
       host.invoke('get_device_info').then(() => { deviceInfoAfter = answered; });
       const frame = () => { if (answered < calls) { framesWhilePending++; requestAnimationFrame(frame); } };
       requestAnimationFrame(frame);
       Promise.all(pending).then((values) => {
         const inOrder = order.every((n, i) => n === i);
         // Each get (odd i) sees the set just before it.
         const getsSeeLastSet = values.every((v, i) => i % 2 === 0 ? v === null : v === 'v' + (i - 1));
         done({ deviceInfoAfter, framesWhilePending, inOrder, getsSeeLastSet });
       }, (e) => done({ error: String(e) }));`,
      [prefix],
    );
    assert.equal(outcome.error, undefined, outcome.error);
    assert.equal(outcome.inOrder, true);
    assert.equal(outcome.getsSeeLastSet, true);
    // Answered by the window's thread while most credential calls still waited for the store.
    assert.ok(outcome.deviceInfoAfter !== null && outcome.deviceInfoAfter < 200, `device info after ${outcome.deviceInfoAfter} answers`);
    assert.ok(outcome.framesWhilePending >= 2, `${outcome.framesWhilePending} frames`);
    const keys = Array.from({ length: 8 }, (_, i) => prefix + i);
    assert.deepEqual(await host.invoke('secure_store_delete_keys', { keys }), { ok: true, value: null });
  });
});
