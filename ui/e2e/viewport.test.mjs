// The 3D view in Chromium (software WebGL): it draws the floor, grid and view
// cube; F-keys and the view cube end in the named view; the walk-through
// enters and exits. Pixel checks look at regions with tolerances.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { inflateSync } from 'node:zlib';
import { browserSession, openEditorPage } from './browser.mjs';

const session = browserSession();

/** Decodes an 8-bit RGB or RGBA PNG (what screenshots are). */
function decodePng(buffer) {
  let at = 8;
  let width = 0;
  let height = 0;
  let colorType = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('ascii', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      colorType = body[9];
    } else if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const channels = colorType === 6 ? 4 : 3;
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * channels);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = v & 0xff;
    }
  }
  return {
    width,
    height,
    pixel(x, y) {
      const i = (Math.round(y) * width + Math.round(x)) * channels;
      return [out[i], out[i + 1], out[i + 2]];
    },
  };
}

const isReddish = ([r, g, b]) => r > 150 && r - g > 60 && r - b > 60;
const isBluish = ([r, , b]) => b > 150 && b - r > 60;
const isCubeBlue = ([r, g, b]) => b > 150 && g > 120 && r < 200 && b - r > 30;

async function shot(canvas) {
  return decodePng(await canvas.screenshot());
}

/** Counts the pixels of a row (or column) that pass the test. */
function countAlong(img, test, { row, column }) {
  let n = 0;
  if (row !== undefined) for (let x = 0; x < img.width; x++) n += test(img.pixel(x, row)) ? 1 : 0;
  else for (let y = 0; y < img.height; y++) n += test(img.pixel(column, y)) ? 1 : 0;
  return n;
}

/** True when the red x axis runs across the middle row and the blue z axis down the middle column (view from above). */
function seesAxesFromAbove(img) {
  const cx = img.width / 2;
  const cy = img.height / 2;
  let red = 0;
  let blue = 0;
  for (let d = -2; d <= 2; d++) {
    red = Math.max(red, countAlong(img, isReddish, { row: cy + d }));
    blue = Math.max(blue, countAlong(img, isBluish, { column: cx + d }));
  }
  return red > img.width * 0.4 && blue > img.height * 0.4;
}

test('the view draws the floor and the view cube in the top-right corner', async () => {
  const { page, canvas, errors } = await openEditorPage(session);
  const img = await shot(canvas);
  let cube = 0;
  for (let y = 10; y < 140; y += 4) for (let x = img.width - 140; x < img.width - 10; x += 4) cube += isCubeBlue(img.pixel(x, y)) ? 1 : 0;
  assert.ok(cube > 100, `view cube pixels: ${cube}`);
  const [r, g, b] = img.pixel(img.width / 2, img.height * 0.8);
  assert.ok(r > 200 && g > 200 && b > 200, 'a light floor under the view');
  assert.deepEqual(errors, []);
  await page.close();
});

test('F2 ends looking straight down; F4 and then the view cube lead to the top view', async () => {
  const { page, canvas, errors } = await openEditorPage(session);
  assert.equal(seesAxesFromAbove(await shot(canvas)), false, 'the home view is oblique');
  await canvas.click({ position: { x: 300, y: 300 } });
  await page.keyboard.press('F2');
  await page.waitForTimeout(1200);
  assert.equal(seesAxesFromAbove(await shot(canvas)), true, 'F2 shows the axes from above');
  await page.keyboard.press('F4');
  await page.waitForTimeout(1200);
  assert.equal(seesAxesFromAbove(await shot(canvas)), false, 'F4 looks from the front');
  const box = await canvas.boundingBox();
  // locked to the front: the cube's upper strip leads to the top
  await page.mouse.click(box.x + box.width - 75, box.y + 49);
  await page.waitForTimeout(1200);
  assert.equal(seesAxesFromAbove(await shot(canvas)), true, 'the cube strip turns the view to the top');
  assert.deepEqual(errors, []);
  await page.close();
});

test('the walk-through enters from the view toolbar and leaves with Escape', async () => {
  const { page, errors } = await openEditorPage(session);
  await page.getByRole('button', { name: 'Walk-through' }).or(page.getByRole('button', { name: /walk/i })).first().click();
  const hud = page.locator('.walkthrough-hud');
  await hud.waitFor();
  assert.ok((await hud.textContent()).includes('Eye height'));
  await page.keyboard.press('Escape');
  await hud.waitFor({ state: 'detached' });
  assert.deepEqual(errors, []);
  await page.close();
});

test('every part texture decodes in the browser at its path', async () => {
  const page = await session.browser.newPage();
  await page.goto(`${session.server.url}/index.html`);
  const kinds = ['spf', 'plywood', 'glulam', 'veneer', 'osb', 'iron', 'rough'];
  const paths = [
    ...kinds.flatMap((k) => ['color', 'normal', 'roughness'].map((m) => `/textures/wood/${k}/${m}.jpg`)),
    ...['texWoodG', 'texWoodS', 'texWoodR', 'texWoodB', 'texIronA', 'texPlywood', 'texRough'].map((n) => `/textures/${n}.bmp`),
  ];
  const sizes = await page.evaluate(
    (list) =>
      Promise.all(
        list.map(async (src) => {
          const img = new Image();
          img.src = src;
          try {
            await img.decode();
            return [src, img.naturalWidth, img.naturalHeight];
          } catch {
            return [src, 0, 0];
          }
        }),
      ),
    paths,
  );
  for (const [src, w, h] of sizes) {
    assert.ok(w > 0 && h > 0, `${src} decodes`);
    if (src.includes('/spf/') || src.includes('/plywood/')) assert.equal(w, 2 * h, `${src} is 2:1`);
  }
  await page.close();
});
