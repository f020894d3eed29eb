import { CLIPBOARD_APP_TAG, CLIPBOARD_BODY_VERSION, CLIPBOARD_KEY_BASE64, CLIPBOARD_MAX_AGE_MINUTES } from './clipboardConfig';
import { readPlainList } from './plainValidation';
import type { ObjectPlain } from './types';

export function bytesToBase64(bytes: Uint8Array): string {
  let s = '';
  for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(s);
}

export function base64ToBytes(text: string): Uint8Array<ArrayBuffer> {
  const s = atob(text);
  const out = new Uint8Array(s.length);
  for (let i = 0; i < s.length; i++) out[i] = s.charCodeAt(i);
  return out;
}

let keyPromise: Promise<CryptoKey> | null = null;
function clipboardKey(): Promise<CryptoKey> {
  keyPromise ??= globalThis.crypto.subtle.importKey('raw', base64ToBytes(CLIPBOARD_KEY_BASE64), { name: 'AES-GCM' }, false, ['encrypt', 'decrypt']);
  return keyPromise;
}

const isObj = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

/** The envelope text around a body: AES-GCM with a fresh 12-byte IV. */
export async function sealClipboardText(body: string, now: number = Date.now()): Promise<string> {
  const plaintext = JSON.stringify({ ts: now, body });
  const iv = globalThis.crypto.getRandomValues(new Uint8Array(12));
  const cipher = await globalThis.crypto.subtle.encrypt({ name: 'AES-GCM', iv }, await clipboardKey(), new TextEncoder().encode(plaintext));
  return JSON.stringify({ ciphertext: bytesToBase64(new Uint8Array(cipher)), iv: bytesToBase64(iv) });
}

/** The body of an envelope this program wrote in the last 30 minutes, else null. */
export async function openClipboardText(text: string, now: number = Date.now()): Promise<string | null> {
  try {
    const envelope: unknown = JSON.parse(text);
    if (!isObj(envelope) || typeof envelope.ciphertext !== 'string' || typeof envelope.iv !== 'string') return null;
    const iv = base64ToBytes(envelope.iv);
    const data = base64ToBytes(envelope.ciphertext);
    const plain = await globalThis.crypto.subtle.decrypt({ name: 'AES-GCM', iv }, await clipboardKey(), data);
    const payload: unknown = JSON.parse(new TextDecoder().decode(plain));
    if (!isObj(payload) || typeof payload.ts !== 'number' || !Number.isFinite(payload.ts) || typeof payload.body !== 'string') return null;
    const age = (now - payload.ts) / 60000;
    if (age < 0 || age > CLIPBOARD_MAX_AGE_MINUTES) return null;
    return payload.body;
  } catch {
    return null;
  }
}

export function isClipboardEnvelope(text: string): boolean {
  try {
    const v: unknown = JSON.parse(text);
    return isObj(v) && typeof v.ciphertext === 'string' && typeof v.iv === 'string';
  } catch {
    return false;
  }
}

export function encodeClipboardObjects(plains: readonly ObjectPlain[], now?: number): Promise<string> {
  return sealClipboardText(JSON.stringify({ app: CLIPBOARD_APP_TAG, version: CLIPBOARD_BODY_VERSION, objects: plains }), now);
}

/**
 * The records of an envelope, each checked like a file record (the envelope
 * proves nothing about them); null when the envelope is refused.
 */
export async function decodeClipboardObjects(text: string, now?: number): Promise<ObjectPlain[] | null> {
  const body = await openClipboardText(text, now);
  if (body === null) return null;
  let parsed: unknown;
  try {
    parsed = JSON.parse(body);
  } catch {
    return null;
  }
  if (!isObj(parsed) || parsed.app !== CLIPBOARD_APP_TAG) return null;
  if (typeof parsed.version !== 'number' || parsed.version > CLIPBOARD_BODY_VERSION) return null;
  if (!Array.isArray(parsed.objects)) return null;
  return readPlainList(parsed.objects, { source: 'clipboard' }).plains;
}
