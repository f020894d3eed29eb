// What a glTF file asks for before the loader runs: the files it refers to and the
// extensions it cannot be read without.
const GLB_MAGIC = 0x46546c67; // "glTF"
const GLB_JSON_CHUNK = 0x4e4f534a; // "JSON"

/** Extensions that need a decoder this application does not carry. */
export const UNSUPPORTED_GLTF_EXTENSIONS: Readonly<Record<string, string>> = {
  KHR_draco_mesh_compression: 'Draco',
  EXT_meshopt_compression: 'meshopt',
  KHR_meshopt_compression: 'meshopt',
  KHR_texture_basisu: 'KTX2',
};

export function isGlb(bytes: Uint8Array): boolean {
  return bytes.length >= 4 && bytes[0] === 0x67 && bytes[1] === 0x6c && bytes[2] === 0x54 && bytes[3] === 0x46;
}

type Json = Record<string, unknown>;
const isRecord = (v: unknown): v is Json => typeof v === 'object' && v !== null && !Array.isArray(v);

/** The JSON part of a glTF or GLB file, or null when it cannot be read (the loader then reports). */
export function readGltfJson(bytes: Uint8Array): Json | null {
  try {
    let text: string;
    if (isGlb(bytes)) {
      const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
      if (bytes.length < 20 || view.getUint32(0, true) !== GLB_MAGIC || view.getUint32(16, true) !== GLB_JSON_CHUNK) return null;
      const length = view.getUint32(12, true);
      if (20 + length > bytes.length) return null;
      text = new TextDecoder().decode(bytes.subarray(20, 20 + length));
    } else {
      text = new TextDecoder().decode(bytes);
    }
    const json: unknown = JSON.parse(text);
    return isRecord(json) ? json : null;
  } catch {
    return null;
  }
}

/**
 * Fails naming the first extension that needs a missing decoder: Draco whenever the file uses
 * it (the loader cannot skip it), the others when the file requires them (else it has a fallback).
 */
export function checkGltfExtensions(json: Json): void {
  const list = (v: unknown) => (Array.isArray(v) ? v.filter((n): n is string => typeof n === 'string') : []);
  const required = list(json.extensionsRequired);
  const used = list(json.extensionsUsed);
  const blocking = [...required, ...used.filter((name) => name === 'KHR_draco_mesh_compression')];
  for (const name of blocking) {
    const decoder = UNSUPPORTED_GLTF_EXTENSIONS[name];
    if (decoder) throw new Error(`importMeshBytes: glTF compressed with ${decoder} (${name}) is not supported`);
  }
}

/**
 * A reference the model may make: a file beside it (a relative path without "..").
 * Addresses with a scheme, absolute paths and paths that climb out of the folder are not.
 */
export function isSidecarUri(uri: string): boolean {
  if (uri === '' || /^[a-z][a-z0-9+.-]*:/i.test(uri) || uri.startsWith('/') || uri.startsWith('\\')) return false;
  let decoded: string;
  try {
    decoded = decodeURIComponent(uri);
  } catch {
    return false;
  }
  if (/^[a-z]:/i.test(decoded) || decoded.startsWith('/') || decoded.startsWith('\\')) return false;
  return !decoded.split(/[\\/]/).some((part) => part === '..');
}

/** Every `uri` of the buffers and images that is not a data address. */
export function externalUris(json: Json): string[] {
  const found: string[] = [];
  for (const key of ['buffers', 'images']) {
    const list = json[key];
    if (!Array.isArray(list)) continue;
    for (const entry of list) {
      if (isRecord(entry) && typeof entry.uri === 'string' && !entry.uri.startsWith('data:') && !found.includes(entry.uri)) found.push(entry.uri);
    }
  }
  return found;
}

/** The name a sidecar is asked for by: the decoded uri. */
export function sidecarName(uri: string): string {
  try {
    return decodeURIComponent(uri);
  } catch {
    return uri;
  }
}
