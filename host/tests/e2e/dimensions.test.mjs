// Dimensions in the host's 3D view: two pasted boards, the dimension tool (key D) between
// their corners shows the distance in the current unit while placing, the new dimension joins
// the document and one Ctrl+Z takes it back; an ordinate chain (key K) ends with Enter.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { boardPlain, sealObjects } from '../../../ui/e2e/objectClipboard.mjs';
import { sleep, startEditorHost, waitForSelected as waitForSelectedIn } from './editorHost.mjs';

const OPEN_FLOOR = { x: 0.9, y: 0, z: -0.6 };
const SIZE = { x: 0.5, y: 0.018, z: 0.5 };
// the boards' front right top corners are 24 inches (609.6 mm) apart along x
const LEFT = boardPlain({ name: 'Left', size: SIZE, position: { x: -0.35, y: 0.009, z: 0 } });
const RIGHT = boardPlain({ name: 'Right', size: SIZE, position: { x: 0.2596, y: 0.009, z: 0 } });
const corner = (board, sx, sz) => ({ x: board.position.x + (sx * SIZE.x) / 2, y: SIZE.y, z: board.position.z + (sz * SIZE.z) / 2 });

describe('dimensions in the host', { timeout: 180000 }, () => {
  let editor;
  let host;
  let at;

  const waitForSelected = (count) => waitForSelectedIn(host, count, 8000);

  /** Objects in the document: Ctrl+A's count, then nothing selected again. */
  async function objectCount(count) {
    await host.pressKeys('Control', 'a');
    await waitForSelected(count);
    await host.pressKeys('Escape');
    await waitForSelected(0);
  }

  /** Points at a world point so the hover picks it, then clicks there. */
  async function clickOn(world) {
    const p = at(world);
    await host.movePointer(p.x - 6, p.y - 6);
    await host.movePointer(p.x, p.y);
    await sleep(150);
    await host.clickAt(p.x, p.y);
    await sleep(150);
  }

  const labelText = () => host.executeScript(`return document.querySelector('.dimension-drag-label')?.textContent ?? null;`);

  before(async () => {
    editor = await startEditorHost('varnel-dimension-e2e-');
    ({ host, at } = editor);
    const text = await sealObjects([LEFT, RIGHT]);
    assert.deepEqual(await host.invoke('clipboard.write_text', { text }), { ok: true, value: null });
    const open = at(OPEN_FLOOR);
    await host.clickAt(open.x, open.y);
    await host.pressKeys('Control', 'v');
    await waitForSelected(2);
    await host.pressKeys('Escape');
    await waitForSelected(0);
  });

  after(async () => {
    await editor?.close();
  });

  it('places a dimension between two corners showing the distance in inches; one Ctrl+Z removes it', async () => {
    await host.pressKeys('d');
    await clickOn(corner(LEFT, 1, 1));
    const second = at(corner(RIGHT, 1, 1));
    await host.movePointer(second.x - 6, second.y - 6);
    await host.movePointer(second.x, second.y);
    await host.waitFor(`return document.querySelector('.dimension-drag-label')?.textContent === '24"';`, { what: 'the 24" label', timeoutMs: 8000 });
    await host.clickAt(second.x, second.y);
    await waitForSelected(1);
    assert.equal(await labelText(), null, 'the label goes with the placement');
    await host.pressKeys('Escape');
    await waitForSelected(0);
    await objectCount(3);
    await host.pressKeys('Control', 'z');
    await objectCount(2);
  });

  it('adds an ordinate chain, one dimension per click, ended by Enter', async () => {
    await host.pressKeys('k');
    await clickOn(corner(LEFT, -1, 1));
    await clickOn(corner(LEFT, 1, 1));
    await clickOn(corner(RIGHT, 1, 1));
    await host.pressKeys('Enter');
    await host.waitFor(`return document.querySelector('#status-bar')?.textContent?.includes('Tool: Move') === true;`, { what: 'the move tool' });
    await objectCount(4);
    await host.pressKeys('Control', 'z');
    await objectCount(3);
  });
});
