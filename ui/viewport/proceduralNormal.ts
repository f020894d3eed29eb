// The bumpy normal map of the rough paint finish, made once from a fixed seed.
import { DataTexture, NoColorSpace, RepeatWrapping, RGBAFormat, UnsignedByteType } from 'three';
import { markSharedTexture } from './textures';

export const PROCEDURAL_NORMAL_SIZE = 256;
export const PROCEDURAL_NORMAL_SLOPE = 0.6;
export const PROCEDURAL_NORMAL_REPEAT = 16;
const SEED = 0x5eed_2d4b;

/** mulberry32: a small 32-bit generator, values in [0, 1). */
export function mulberry32(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

/** The texel bytes (RGBA) of the map; the same on every run. */
export function proceduralNormalData(size = PROCEDURAL_NORMAL_SIZE, seed = SEED): Uint8Array {
  const random = mulberry32(seed);
  const data = new Uint8Array(size * size * 4);
  const byte = (c: number) => Math.round((c * 0.5 + 0.5) * 255);
  for (let i = 0; i < size * size; i++) {
    const x = (random() * 2 - 1) * PROCEDURAL_NORMAL_SLOPE;
    const y = (random() * 2 - 1) * PROCEDURAL_NORMAL_SLOPE;
    const z = Math.sqrt(Math.max(0, 1 - x * x - y * y));
    data[i * 4] = byte(x);
    data[i * 4 + 1] = byte(y);
    data[i * 4 + 2] = byte(z);
    data[i * 4 + 3] = 255;
  }
  return data;
}

let cached: DataTexture | null = null;

/** The one shared map (never disposed with a mesh). */
export function proceduralNormalMap(): DataTexture {
  if (cached) return cached;
  const size = PROCEDURAL_NORMAL_SIZE;
  const texture = new DataTexture(proceduralNormalData(), size, size, RGBAFormat, UnsignedByteType);
  texture.colorSpace = NoColorSpace;
  texture.wrapS = RepeatWrapping;
  texture.wrapT = RepeatWrapping;
  texture.repeat.set(PROCEDURAL_NORMAL_REPEAT, PROCEDURAL_NORMAL_REPEAT);
  texture.needsUpdate = true;
  markSharedTexture(texture);
  cached = texture;
  return texture;
}
