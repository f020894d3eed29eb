// The page's own storage in the host: a secure context whose local storage and
// IndexedDB survive a restart of the application.

import assert from 'node:assert/strict';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { withHost } from './harness.mjs';

describe('page storage', { timeout: 120000 }, () => {
  let home;
  let env;

  before(async () => {
    home = await mkdtemp(join(tmpdir(), 'varnel-e2e-storage-'));
    env = { XDG_DATA_HOME: join(home, 'data'), XDG_CACHE_HOME: join(home, 'cache') };
  });

  after(async () => {
    await rm(home, { recursive: true, force: true });
  });

  it('keeps local storage and IndexedDB across a restart', async () => {
    await withHost(
      async (host) => {
        await host.waitForPage();
        const facts = await host.executeAsync(
          `const done = arguments[arguments.length - 1];
           localStorage.setItem('tarvo4.e2e', 'kept');
           const open = indexedDB.open('tarvo4', 1);
           open.onupgradeneeded = () => open.result.createObjectStore('postDrafts');
           open.onerror = () => done({ error: String(open.error) });
           open.onsuccess = () => {
             const db = open.result;
             const tx = db.transaction('postDrafts', 'readwrite');
             tx.objectStore('postDrafts').put({ title: '棚' }, 'draft-1');
             tx.oncomplete = () => {
               db.close();
               done({ secure: window.isSecureContext, subtle: typeof crypto.subtle?.encrypt, uuid: typeof crypto.randomUUID() });
             };
           };`,
        );
        assert.deepEqual(facts, { secure: true, subtle: 'function', uuid: 'string' });
        await host.closeWindow();
      },
      { env },
    );

    await withHost(
      async (host) => {
        await host.waitForPage();
        const kept = await host.executeAsync(
          `const done = arguments[arguments.length - 1];
           const local = localStorage.getItem('tarvo4.e2e');
           const open = indexedDB.open('tarvo4', 1);
           open.onerror = () => done({ error: String(open.error) });
           open.onsuccess = () => {
             const get = open.result.transaction('postDrafts').objectStore('postDrafts').get('draft-1');
             get.onsuccess = () => done({ local, draft: get.result ?? null });
           };`,
        );
        assert.deepEqual(kept, { local: 'kept', draft: { title: '棚' } });
      },
      { env },
    );
  });
});
