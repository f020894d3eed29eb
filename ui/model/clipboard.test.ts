// @vitest-environment happy-dom
import { beforeEach, describe, expect, it } from 'vitest';
import { base64ToBytes, bytesToBase64, decodeClipboardObjects, encodeClipboardObjects, isClipboardEnvelope, openClipboardText, sealClipboardText } from './clipboardCipher';
import { CLIPBOARD_APP_TAG, CLIPBOARD_KEY_BASE64, configuredClipboardKey } from './clipboardConfig';
import { editorStore } from './editorStore';
import { historyStore } from './historyStore';
import { layerStore } from './layerStore';
import { applyUndo, objectStore } from './objectStore';
import { createBoardPlain, createLumberPlain } from './records';
import { freshDocument } from './testScene';
import type { ObjectPlain } from './types';

const MIN = 60_000;
const body = (value: unknown) => JSON.stringify(value);
const store = () => objectStore.getState();

describe('envelope', () => {
  const now = Date.UTC(2026, 0, 1);
  const good = body({ app: CLIPBOARD_APP_TAG, version: 1, objects: [createBoardPlain()] });

  it.each<[string, () => Promise<string>, number, boolean]>([
    ['pasted 29 minutes later', () => sealClipboardText(good, now), now + 29 * MIN, true],
    ['pasted 31 minutes later', () => sealClipboardText(good, now), now + 31 * MIN, false],
    ['dated one minute in the future', () => sealClipboardText(good, now + MIN), now, false],
    ['another program\'s text', async () => 'hello', now, false],
    ['truncated', async () => (await sealClipboardText(good, now)).slice(0, 40), now, false],
    ['tampered cipher text', async () => {
      const env = JSON.parse(await sealClipboardText(good, now));
      const bytes = base64ToBytes(env.ciphertext);
      bytes[3] ^= 1;
      return JSON.stringify({ ...env, ciphertext: bytesToBase64(bytes) });
    }, now, false],
    ['another IV', async () => JSON.stringify({ ...JSON.parse(await sealClipboardText(good, now)), iv: bytesToBase64(new Uint8Array(12)) }), now, false],
  ])('%s', async (_l, make, at, accepted) => {
    const opened = await openClipboardText(await make(), at);
    expect(opened !== null).toBe(accepted);
  });

  it.each<[string, unknown, number | null]>([
    ['version 2', { app: CLIPBOARD_APP_TAG, version: 2, objects: [createBoardPlain()] }, null],
    ['another application', { app: 'other', version: 1, objects: [createBoardPlain()] }, null],
    ['objects not a list', { app: CLIPBOARD_APP_TAG, version: 1, objects: {} }, null],
    ['an empty list', { app: CLIPBOARD_APP_TAG, version: 1, objects: [] }, 0],
    ['forged records that fail the checks', { app: CLIPBOARD_APP_TAG, version: 1, objects: [{ type: 'board', id: 'x', size: 'huge' }, { type: 'nuke' }, { ...createBoardPlain(), position: { x: 'NaN' } }] }, 2],
  ])('body with %s', async (_l, value, count) => {
    const decoded = await decodeClipboardObjects(await sealClipboardText(body(value)));
    expect(decoded === null ? null : decoded.length).toBe(count);
    for (const plain of decoded ?? []) {
      expect(Number.isFinite(plain.position.x) && Number.isFinite(plain.size.x)).toBe(true);
    }
  });

  it('makes a fresh envelope for every copy', async () => {
    const plains = [createBoardPlain()];
    const a = await encodeClipboardObjects(plains);
    const b = await encodeClipboardObjects(plains);
    expect(a).not.toBe(b);
    expect(isClipboardEnvelope(a)).toBe(true);
    expect(isClipboardEnvelope('{"ciphertext":1,"iv":"x"}')).toBe(false);
  });
});

describe('copy, cut and paste', () => {
  beforeEach(() => {
    freshDocument();
  });

  function load(...plains: ObjectPlain[]): string[] {
    store().restoreSnapshot(plains, []);
    historyStore.getState().clearHistory();
    return plains.map((p) => p.id);
  }

  it('copy clears the selection and makes no undo step', async () => {
    const ids = load(createBoardPlain());
    editorStore.getState().selectObjects(ids);
    expect(await store().copySelected()).toBe(true);
    expect(editorStore.getState().selectedObjectIds).toEqual([]);
    expect(historyStore.getState().undoStack).toHaveLength(0);
  });

  it('pasting twice gives two independent sets that keep their own grouping', async () => {
    const folder = layerStore.getState().addLayer('F', 0);
    const ids = load(createBoardPlain({ groupId: 3, displayId: 1 }), createLumberPlain({ groupId: 3, displayId: 2 }), createBoardPlain({ displayId: 3 }));
    editorStore.getState().selectObjects(ids);
    await store().copySelected();
    layerStore.getState().setActiveLayer(folder.id);
    expect(await store().paste()).toBe(true);
    expect(await store().paste()).toBe(true);
    const all = store().objects;
    expect(all).toHaveLength(9);
    expect(new Set(all.map((m) => m.id)).size).toBe(9);
    expect(new Set(all.map((m) => m.displayId)).size).toBe(9);
    expect(all.slice(3).map((m) => m.groupId)).toEqual([4, 4, 0, 5, 5, 0]);
    expect(all.slice(3).every((m) => m.layerId === folder.id)).toBe(true);
    expect(all[3].position).toEqual(all[0].position);
    expect(editorStore.getState().selectedObjectIds).toEqual(all.slice(6).map((m) => m.id));
    expect(editorStore.getState().toolMode).toBe('move');
  });

  it('cut is undone by one undo step', async () => {
    const ids = load(createBoardPlain(), createBoardPlain());
    editorStore.getState().selectObjects([ids[1]]);
    expect(await store().cutSelected()).toBe(true);
    expect(store().objects.map((m) => m.id)).toEqual([ids[0]]);
    applyUndo();
    expect(store().objects.map((m) => m.id)).toEqual(ids);
  });

  it('pastes nothing from a clipboard of other text', async () => {
    await navigator.clipboard.writeText('just text');
    expect(await store().paste()).toBe(false);
    expect(historyStore.getState().undoStack).toHaveLength(0);
  });

  it('nothing selected: copy does nothing', async () => {
    expect(await store().copySelected()).toBe(false);
  });
});

describe('text-field guard', () => {
  it.each([
    ['an envelope into an input', 'input', true, true],
    ['an envelope into a button', 'button', true, false],
    ['plain text into an input', 'input', false, false],
  ])('%s', async (_l, tag, envelope, blocked) => {
    const { blockPartPasteIntoText } = await import('./pasteGuard');
    const el = document.createElement(tag);
    document.body.append(el);
    const text = envelope ? await encodeClipboardObjects([createBoardPlain()]) : 'hello';
    const event = { target: el, clipboardData: { getData: () => text }, preventDefault() {}, stopPropagation() {} } as unknown as ClipboardEvent;
    expect(blockPartPasteIntoText(event)).toBe(blocked);
  });
});

describe('cipher key configuration', () => {
  const other = btoa(String.fromCharCode(...new Uint8Array(32).fill(7)));
  it.each([
    ['a 32-byte key', other, other],
    ['a short key', btoa('short'), CLIPBOARD_KEY_BASE64],
    ['no value', undefined, CLIPBOARD_KEY_BASE64],
    ['text that is not base64', '***', CLIPBOARD_KEY_BASE64],
  ])('%s', (_l, value, expected) => {
    expect(configuredClipboardKey(value)).toBe(expected);
  });
});
