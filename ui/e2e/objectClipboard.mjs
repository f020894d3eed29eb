// Object clipboard texts as another window of the program writes them, for
// end-to-end tests that paste parts into a fresh page, where those parts
// show in the opening view, and the colours they show there. The key and the
// camera are read out of the page's source so both sides use the same values.
import { randomUUID, webcrypto } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { PerspectiveCamera, Vector3 } from 'three';
import { copyAll, pageDriver, pasteText, waitForSelectedParts } from './editorDriver.mjs';

const CONFIG = new URL('../model/clipboardConfig.ts', import.meta.url);
const CAMERA_RIG = new URL('../viewport/cameraRig.ts', import.meta.url);

/**
 * The key the built page uses (base64 of 32 bytes): a valid VITE_CLIPBOARD_KEY
 * given to the build, else the configured one written in the page's source.
 */
export function configuredKeyBase64() {
  const fromBuild = process.env.VITE_CLIPBOARD_KEY?.trim();
  if (fromBuild && Buffer.from(fromBuild, 'base64').length === 32) return fromBuild;
  const source = readFileSync(CONFIG, 'utf8');
  const match = /const CONFIGURED_CLIPBOARD_KEY\s*=\s*'([A-Za-z0-9+/=]+)'/.exec(source);
  if (!match) throw new Error('no configured clipboard key in clipboardConfig.ts');
  const key = match[1];
  if (Buffer.from(key, 'base64').length !== 32) throw new Error('configured clipboard key is not 32 bytes');
  return key;
}

/**
 * The envelope text holding `objects` (plain records): AES-GCM over
 * {ts, body}, body {app, version, objects}. `now` sets the time stamp.
 */
export async function sealObjects(objects, { now = Date.now(), app = 'varnel-v4', version = 1 } = {}) {
  const key = await webcrypto.subtle.importKey('raw', Buffer.from(configuredKeyBase64(), 'base64'), { name: 'AES-GCM' }, false, ['encrypt']);
  const body = JSON.stringify({ app, version, objects });
  const plaintext = new TextEncoder().encode(JSON.stringify({ ts: now, body }));
  const iv = webcrypto.getRandomValues(new Uint8Array(12));
  const cipher = await webcrypto.subtle.encrypt({ name: 'AES-GCM', iv }, key, plaintext);
  return JSON.stringify({ ciphertext: Buffer.from(cipher).toString('base64'), iv: Buffer.from(iv).toString('base64') });
}

/** The plain records inside an envelope text the page wrote (Ctrl+C), or null when it holds none. */
export async function openObjects(text) {
  const envelope = JSON.parse(text);
  const key = await webcrypto.subtle.importKey('raw', Buffer.from(configuredKeyBase64(), 'base64'), { name: 'AES-GCM' }, false, ['decrypt']);
  const plain = await webcrypto.subtle.decrypt(
    { name: 'AES-GCM', iv: Buffer.from(envelope.iv, 'base64') },
    key,
    Buffer.from(envelope.ciphertext, 'base64'),
  );
  const { body } = JSON.parse(new TextDecoder().decode(plain));
  return JSON.parse(body).objects ?? null;
}

const WOOD = { r: 0.85, g: 0.4, b: 0.1 };
const IDENTITY = { x: 0, y: 0, z: 0, w: 1 };

function boxPlain(type, name, size, extra) {
  return {
    id: randomUUID(),
    name,
    position: { x: 0, y: size.y / 2, z: 0 },
    quaternion: { ...IDENTITY },
    size,
    visible: true,
    locked: false,
    groupId: 0,
    layerId: 0,
    color: { ...WOOD },
    textureId: 2,
    type,
    cutAngles: [0, 0, 0, 0, 0, 0, 0, 0],
    ...extra,
  };
}

/**
 * A board record: sizes in metres (x width, y thickness, z length), lying
 * flat on the floor unless `extra` places it otherwise.
 */
export function boardPlain(extra = {}) {
  return boxPlain('board', 'Board', extra.size ?? { x: 0.3, y: 0.018, z: 0.9 }, extra);
}

/** A lumber record (x and y the section, z the length), lying on the floor. */
export function lumberPlain(extra = {}) {
  return boxPlain('lumber', 'Lumber', extra.size ?? { x: 0.089, y: 0.089, z: 0.9 }, extra);
}

/** A steel tube record (x and y the diameter, z the length), lying on the floor along z. */
export function tubePlain(extra = {}) {
  const size = extra.size ?? { x: 0.0486, y: 0.0486, z: 0.9 };
  const plain = boxPlain('tube', 'Tube', size, { color: { r: 0.4, g: 0.4, b: 0.4 }, textureId: 0, thickness: 0.0018, subType: 'steel', ...extra });
  delete plain.cutAngles;
  return plain;
}

let homeCamera = null;

/** The opening view's camera as the page builds it: field of view and home position. */
function readHomeCamera() {
  const source = readFileSync(CAMERA_RIG, 'utf8');
  const fov = /new PerspectiveCamera\(\s*([\d.]+)\s*,/.exec(source);
  const at = /HOME_CAMERA_POSITION\s*=\s*Object\.freeze\(new Vector3\(([-\d., ]+)\)\)/.exec(source);
  const target = /HOME_CAMERA_TARGET\s*=\s*Object\.freeze\(new Vector3\(([-\d., ]+)\)\)/.exec(source);
  if (!fov || !at || !target) throw new Error('no home camera in cameraRig.ts');
  const vector = (text) => new Vector3(...text.split(',').map(Number));
  return { fov: Number(fov[1]), position: vector(at[1]), target: vector(target[1]) };
}

/** The camera a fresh page opens with, on a canvas of `width` x `height` CSS pixels. */
export function homeViewCamera(width, height) {
  homeCamera ??= readHomeCamera();
  const camera = new PerspectiveCamera(homeCamera.fov, width / height, 0.01, 100);
  camera.position.copy(homeCamera.position);
  camera.lookAt(homeCamera.target);
  camera.updateMatrixWorld();
  return camera;
}

/**
 * Where a world point shows on a canvas of `width` x `height` CSS pixels in
 * the view a fresh page opens with (the perspective camera at its home).
 */
export function homeViewPoint({ x, y, z }, width, height) {
  const p = new Vector3(x, y, z).project(homeViewCamera(width, height));
  return { x: ((p.x + 1) / 2) * width, y: ((1 - p.y) / 2) * height };
}

/** `at(world)`: the page point where a world point shows in the opening view of a canvas at `box`. */
export function homeViewOf(box) {
  return (world) => {
    const p = homeViewPoint(world, box.width, box.height);
    return { x: box.x + p.x, y: box.y + p.y };
  };
}

/**
 * An editor page (from openEditorPage) in its opening view, with `at(world)`: the page point
 * where a world point shows, `box`: the canvas's place on the page, and `driver` to work it
 * (editorDriver.mjs). The record helpers below take any such view, the host's too.
 */
export async function homeView({ page, canvas, errors }) {
  const box = await canvas.boundingBox();
  return { page, canvas, box, at: homeViewOf(box), errors, driver: pageDriver(page, errors) };
}

/** Waits until the status bar shows `count` parts selected (none: no selection text). */
export async function waitForSelected(page, count) {
  await waitForSelectedParts(pageDriver(page), count);
}

/**
 * Puts the records on the clipboard as another window of the program would, focuses the view
 * with a click on the floor point `focusAt`, and pastes them with Ctrl+V; they come selected.
 */
export async function pasteParts(view, plains, focusAt) {
  await pasteText(view.driver, await sealObjects(plains), plains.length, view.at(focusAt));
}

/** Every part's record by name, read through the object clipboard (this selects them all). */
export async function recordsByName(view) {
  const records = await openObjects(await copyAll(view.driver));
  return Object.fromEntries(records.map((r) => [r.name ?? r.partName, r]));
}

/**
 * The one part's record, read back through the object clipboard (Ctrl+A, Ctrl+C);
 * the copy drops the selection, Ctrl+A takes it again.
 */
export async function selectedRecord(view) {
  const [record] = await openObjects(await copyAll(view.driver));
  await view.driver.press('Control', 'a');
  await waitForSelectedParts(view.driver, 1);
  return record;
}

/** Pastes one part (as pasteParts) and reads its record back; `centre` is its position. */
export async function pasteOne(view, plain, focusAt) {
  await pasteParts(view, [plain], focusAt);
  const record = await selectedRecord(view);
  return { record, centre: new Vector3(record.position.x, record.position.y, record.position.z) };
}

/** The selection handles' scale at a world point in the opening view: constant on screen. */
export function homeGizmoScale(at) {
  homeCamera ??= readHomeCamera();
  return homeCamera.fov * 0.002 * homeCamera.position.distanceTo(at) * 3.5;
}

/** The mean RGB of the 7x7 canvas pixels around each page point, as drawn now. */
export async function colorsAround(view, points) {
  const { page, canvas, box } = view;
  const png = (await canvas.screenshot()).toString('base64');
  const local = points.map((p) => ({ x: Math.round(p.x - box.x), y: Math.round(p.y - box.y) }));
  return page.evaluate(
    async ([data, where]) => {
      const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const ctx = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      ctx.drawImage(bitmap, 0, 0);
      return where.map(({ x, y }) => {
        const d = ctx.getImageData(x - 3, y - 3, 7, 7).data;
        const sum = [0, 0, 0];
        for (let i = 0; i < d.length; i += 4) for (let c = 0; c < 3; c++) sum[c] += d[i + c];
        return sum.map((v) => Math.round(v / 49));
      });
    },
    [png, local],
  );
}

/** Moves the pointer off the parts (no hover), then the colours around each point. */
export async function sampleColors(view, points) {
  const { page, box } = view;
  await page.mouse.move(box.x + 5, box.y + box.height - 5);
  await page.waitForTimeout(600);
  return colorsAround(view, points);
}
