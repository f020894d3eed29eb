// Screws and the measure tool in the host's view, with real input events: W places a
// screw on a board's top face and the button under it switches the layout; M measures
// between two floor points and Shift keeps the measurement as a dimension; one Ctrl+Z
// undoes each step.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { boardPlain, openObjects, sealObjects } from '../../../ui/e2e/objectClipboard.mjs';
import { sleep, startEditorHost, waitForSelected as waitForSelectedIn } from './editorHost.mjs';

const BOARD = boardPlain({ name: 'Shelf', size: { x: 0.3, y: 0.019, z: 0.6 }, position: { x: 0, y: 0.0095, z: 0 } });
const OPEN_FLOOR = { x: 0.9, y: 0, z: -0.6 };

describe('screws and measuring in the host', { timeout: 180000 }, () => {
  let editor;
  let host;
  let at;

  const waitForSelected = (count) => waitForSelectedIn(host, count, 8000);

  /** Every record of the document through the object clipboard (Ctrl+A, Ctrl+C); the selection is cleared after. */
  async function documentRecords() {
    await host.invoke('clipboard.write_text', { text: '' });
    await host.pressKeys('Control', 'a');
    await sleep(200);
    const selected = await host.executeScript(`return document.querySelector('#status-bar .vs-statusbar__selected')?.textContent ?? '';`);
    if (selected === '') return [];
    await host.pressKeys('Control', 'c');
    let text = '';
    for (let i = 0; i < 50 && !text; i++) {
      const answer = await host.invoke('clipboard.read_text', {});
      text = answer.ok ? (answer.value ?? '') : '';
      if (!text) await sleep(100);
    }
    await host.pressKeys('Escape');
    await waitForSelected(0);
    return openObjects(text);
  }

  before(async () => {
    editor = await startEditorHost('varnel-screws-e2e-');
    ({ host, at } = editor);
  });

  after(async () => {
    await editor?.close();
  });

  it('places a screw with W, switches its layout with the button under it, and undoes each with Ctrl+Z', async () => {
    assert.deepEqual(await host.invoke('clipboard.write_text', { text: await sealObjects([BOARD]) }), { ok: true, value: null });
    const open = at(OPEN_FLOOR);
    await host.clickAt(open.x, open.y);
    await host.pressKeys('Control', 'v');
    await waitForSelected(1);
    await host.pressKeys('Escape');
    await waitForSelected(0);

    await host.pressKeys('w');
    const top = at({ x: 0, y: 0.019, z: 0 });
    await host.movePointer(top.x + 4, top.y + 4);
    await host.movePointer(top.x, top.y);
    await sleep(200);
    await host.clickAt(top.x, top.y);
    await waitForSelected(1);

    await host.waitFor(`return !!document.querySelector('.screw-quick-buttons [data-screw-quick="layout"]')?.getBoundingClientRect().width;`, {
      what: 'the screw quick buttons',
    });
    const button = await host.executeScript(`
      const r = document.querySelector('.screw-quick-buttons [data-screw-quick="layout"]').getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };`);
    await host.clickAt(button.x, button.y);
    await host.waitFor(`return document.querySelector('[data-screw-quick="orientation"]')?.disabled === false;`, { what: 'the layout switched' });

    let screw = (await documentRecords()).find((r) => r.type === 'screw');
    assert.ok(screw, 'the screw is in the document');
    assert.equal(screw.layout, 'layout2');
    assert.ok(Math.abs(screw.screwLength - 0.04) < 1e-9, `a 19 mm board takes a 40 mm screw: ${screw.screwLength}`);
    assert.ok(Math.abs(screw.size.x - 0.3) < 1e-9 && Math.abs(screw.size.z - 0.6) < 1e-9, 'the screw spans the face');

    await host.pressKeys('Control', 'z');
    screw = (await documentRecords()).find((r) => r.type === 'screw');
    assert.equal(screw.layout, 'layout1', 'one Ctrl+Z takes the layout back');
    await host.pressKeys('Control', 'z');
    assert.deepEqual((await documentRecords()).map((r) => r.type), ['board'], 'the next Ctrl+Z takes the screw away');
  });

  it('measures between two floor points with M and keeps the measurement as a dimension with Shift', async () => {
    const a = at({ x: -0.2, y: 0, z: 0.4 });
    const b = at({ x: 0.3, y: 0, z: 0.4 });
    await host.pressKeys('m');
    await host.movePointer(a.x, a.y);
    await host.clickAt(a.x, a.y);
    await host.movePointer(b.x - 10, b.y);
    await host.movePointer(b.x, b.y);
    await host.waitFor(`return [...document.querySelectorAll('.measure-label')].some((l) => l.style.display !== 'none' && l.textContent.startsWith('X: +'));`, {
      what: 'the measure labels',
    });

    await host.clickAt(b.x, b.y, { keys: ['Shift'] });
    await sleep(300);
    await host.pressKeys('Escape');
    await host.pressKeys('Escape');
    const records = await documentRecords();
    assert.deepEqual(records.map((r) => r.type).sort(), ['board', 'dimension'], 'Shift kept one dimension');
    const dimension = records.find((r) => r.type === 'dimension');
    assert.ok(Math.abs(dimension.size.z - 0.5) < 0.01, `the dimension is about 500 mm long: ${dimension.size.z}`);

    await host.pressKeys('Control', 'z');
    assert.deepEqual((await documentRecords()).map((r) => r.type), ['board'], 'one Ctrl+Z takes the dimension away');
  });
});
