// Texture families of the parts: the legacy bitmaps and the physically based
// wood sets. Each base image is loaded once and shared for the life of the
// page; every caller gets a clone with its own repeat.
import {
  ImageLoader,
  LinearFilter,
  LinearMipmapLinearFilter,
  NoColorSpace,
  RepeatWrapping,
  SRGBColorSpace,
  Texture,
  type ColorSpace,
} from 'three';
import { TEXTURE_NAMES, type TextureName } from '../foundation/textureNames';
import type { PbrTextureSet } from '../geometry/materialHooks';

export { TEXTURE_NAMES, type TextureName };

export interface PbrSetInfo {
  folder: string;
  /** Physical size of one image on the part, in metres. */
  long: number;
  short: number;
  rotation: number;
}

const QUARTER_TURN = Math.PI / 2;

const LEGACY_BITMAPS: Record<number, string> = {
  1: '/textures/texWoodG.bmp',
  2: '/textures/texWoodS.bmp',
  3: '/textures/texWoodR.bmp',
  4: '/textures/texWoodB.bmp',
  5: '/textures/texIronA.bmp',
  6: '/textures/texPlywood.bmp',
  7: '/textures/texRough.bmp',
};

const PBR_SETS: Record<number, PbrSetInfo> = {
  1: { folder: '/textures/wood/spf/', long: 2, short: 1, rotation: QUARTER_TURN },
  2: { folder: '/textures/wood/glulam/', long: 1, short: 1, rotation: QUARTER_TURN },
  3: { folder: '/textures/wood/veneer/', long: 1, short: 1, rotation: QUARTER_TURN },
  4: { folder: '/textures/wood/osb/', long: 1, short: 1, rotation: QUARTER_TURN },
  5: { folder: '/textures/wood/iron/', long: 0.3, short: 0.3, rotation: 0 },
  6: { folder: '/textures/wood/plywood/', long: 2, short: 1, rotation: QUARTER_TURN },
  7: { folder: '/textures/wood/rough/', long: 1, short: 1, rotation: QUARTER_TURN },
};

export function legacyBitmapPath(textureId: number): string | null {
  return LEGACY_BITMAPS[textureId] ?? null;
}

export function pbrSetInfo(textureId: number): PbrSetInfo | null {
  return PBR_SETS[textureId] ?? null;
}

/** Swatch image of a texture: the set's colour map, else the legacy bitmap. */
export function textureImageUrl(textureId: number): string | null {
  const set = pbrSetInfo(textureId);
  if (set) return `${set.folder}color.jpg`;
  return legacyBitmapPath(textureId);
}

export type ImageSource = (url: string, onLoad: (image: unknown) => void, onError: (error: unknown) => void) => void;

/** Without a document (tests, workers) no image is fetched; the textures stay empty. */
const browserImageSource: ImageSource = (url, onLoad, onError) => {
  if (typeof document === 'undefined') return;
  new ImageLoader().load(url, onLoad, undefined, onError);
};

let imageSource: ImageSource = browserImageSource;

/** Replaces the image fetcher (tests). */
export function setTextureImageSource(source: ImageSource | null): void {
  imageSource = source ?? browserImageSource;
}

interface BaseTexture {
  texture: Texture;
  loaded: boolean;
  /** Clones handed out before the image arrived; they are marked for upload with it. */
  waiting: Texture[];
}

const baseTextures = new Map<string, BaseTexture>();
/** Base textures and other page-wide textures that meshes use without owning them. */
const sharedTextures = new WeakSet<Texture>();
let anisotropy = 1;

/** True for a cached texture that must outlive the meshes using it. */
export function isSharedTexture(texture: Texture): boolean {
  return sharedTextures.has(texture);
}

export function markSharedTexture(texture: Texture): void {
  sharedTextures.add(texture);
}

export function currentAnisotropy(): number {
  return anisotropy;
}

/** The renderer's maximum, applied to every cached base texture. */
export function setMaxAnisotropy(value: number): void {
  anisotropy = Number.isFinite(value) ? Math.max(1, value) : 1;
  for (const base of baseTextures.values()) {
    base.texture.anisotropy = anisotropy;
    if (base.loaded) base.texture.needsUpdate = true;
  }
}

function baseTexture(url: string, colorSpace: ColorSpace): BaseTexture {
  const cached = baseTextures.get(url);
  if (cached) return cached;
  const texture = new Texture();
  texture.name = url;
  texture.wrapS = RepeatWrapping;
  texture.wrapT = RepeatWrapping;
  texture.minFilter = LinearMipmapLinearFilter;
  texture.magFilter = LinearFilter;
  texture.generateMipmaps = true;
  texture.anisotropy = anisotropy;
  texture.colorSpace = colorSpace;
  const entry: BaseTexture = { texture, loaded: false, waiting: [] };
  baseTextures.set(url, entry);
  sharedTextures.add(texture);
  imageSource(
    url,
    (image) => {
      texture.image = image;
      texture.needsUpdate = true;
      entry.loaded = true;
      for (const clone of entry.waiting) clone.needsUpdate = true;
      entry.waiting = [];
    },
    (error) => {
      entry.waiting = [];
      console.warn(`texture ${url} could not be loaded`, error);
    },
  );
  return entry;
}

function cloneOf(entry: BaseTexture): Texture {
  const clone = entry.texture.clone();
  if (!entry.loaded) {
    // No upload until the shared image is there; then the loader marks it.
    clone.version = 0;
    entry.waiting.push(clone);
  }
  return clone;
}

function validId(textureId: number): boolean {
  return Number.isInteger(textureId) && textureId >= 1 && textureId <= 7;
}

/** A clone of the legacy bitmap of the id, repeated (u x 4, v x 4); null for 0 and unknown ids. */
export function createLegacyTexture(textureId: number, u = 1, v = 1): Texture | null {
  if (!validId(textureId)) return null;
  const path = legacyBitmapPath(textureId);
  if (!path) return null;
  const texture = cloneOf(baseTexture(path, SRGBColorSpace));
  texture.repeat.set(u * 4, v * 4);
  return texture;
}

// The set's shape is the one the mesh factory asks its texture hook for.
export type { PbrTextureSet };

/** Clones of the id's colour, normal and roughness maps with repeat (u, v); null without a set. */
export function createPbrTextureSet(textureId: number, u = 1, v = 1): PbrTextureSet | null {
  if (!validId(textureId)) return null;
  const set = pbrSetInfo(textureId);
  if (!set) return null;
  const make = (file: string, colorSpace: ColorSpace): Texture => {
    const texture = cloneOf(baseTexture(`${set.folder}${file}`, colorSpace));
    texture.repeat.set(u, v);
    texture.center.set(0.5, 0.5);
    texture.rotation = set.rotation;
    return texture;
  };
  return {
    map: make('color.jpg', SRGBColorSpace),
    normalMap: make('normal.jpg', NoColorSpace),
    roughnessMap: make('roughness.jpg', NoColorSpace),
    physicalSize: { long: set.long, short: set.short },
  };
}
