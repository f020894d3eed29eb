#!/usr/bin/env node
// Makes the part textures under ui/public/textures from seeded simplex noise:
// for each material a colour, normal and roughness JPEG (wood/<kind>/) and a
// small legacy bitmap (tex*.bmp). Every image tiles seamlessly (noise sampled
// on a torus) and the grain runs along the image's x axis, the long side of a
// part. Same seeds, same bytes: run it again to reproduce the committed files.
//
// usage: node scripts/gen_textures.mjs [output textures folder]
import { createRequire } from 'node:module';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { encodeBmp, encodeJpeg } from './gen_textures.encode.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const uiRequire = createRequire(join(here, '..', 'ui', 'package.json'));
const { createNoise4D } = await import(pathToFileURL(uiRequire.resolve('simplex-noise')).href);

const outDir = process.argv[2] ?? join(here, '..', 'ui', 'public', 'textures');
const JPEG_QUALITY = 85;
const TAU = Math.PI * 2;

function mulberry32(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const clamp01 = (v) => (v < 0 ? 0 : v > 1 ? 1 : v);
const mix = (a, b, t) => a + (b - a) * t;
const smoothstep = (a, b, v) => {
  const t = clamp01((v - a) / (b - a));
  return t * t * (3 - 2 * t);
};
const fract = (v) => v - Math.floor(v);

/** Seamless noise over the unit square: cu and cv features per tile along u and v. */
function torusNoise(seed) {
  const noise = createNoise4D(mulberry32(seed));
  return (u, v, cu, cv, ox = 0) => {
    const ru = cu / TAU;
    const rv = cv / TAU;
    const a = u * TAU;
    const b = v * TAU;
    return noise(ox + ru * Math.cos(a), ru * Math.sin(a), ox + rv * Math.cos(b), rv * Math.sin(b));
  };
}

function fbm(n, u, v, cu, cv, octaves, ox = 0) {
  let sum = 0;
  let amp = 1;
  let norm = 0;
  for (let i = 0; i < octaves; i++) {
    sum += amp * n(u, v, cu, cv, ox + i * 17.3);
    norm += amp;
    amp *= 0.5;
    cu *= 2;
    cv *= 2;
  }
  return sum / norm;
}

/** A picture of one material: colour in 0..1 sRGB, a height field for relief, roughness 0..1. */
function makeField(width, height) {
  return {
    width,
    height,
    color: new Float32Array(width * height * 3),
    relief: new Float32Array(width * height),
    rough: new Float32Array(width * height),
  };
}

function setColor(field, i, c) {
  field.color[i * 3] = c[0];
  field.color[i * 3 + 1] = c[1];
  field.color[i * 3 + 2] = c[2];
}

const lerp3 = (a, b, t) => [mix(a[0], b[0], t), mix(a[1], b[1], t), mix(a[2], b[2], t)];
const scale3 = (a, f) => [a[0] * f, a[1] * f, a[2] * f];

/** Wrapped distance on the unit torus, in metres for a tile of lu x lv. */
function wrappedDelta(d) {
  return d - Math.round(d);
}

/**
 * Flat-sawn boards: growth rings as bands along u, bent by noise; fibre
 * streaks along the grain; optional knots.
 */
function sawnWood(width, height, lu, lv, opts) {
  const f = makeField(width, height);
  const n = torusNoise(opts.seed);
  const random = mulberry32(opts.seed ^ 0x9e3779b9);
  const knots = [];
  for (let k = 0; k < (opts.knots ?? 0); k++) {
    knots.push({ u: random(), v: random(), r: 0.012 + random() * 0.012 });
  }
  const fibresAcross = Math.max(8, Math.floor(height / 3));
  for (let y = 0; y < height; y++) {
    const v = y / height;
    for (let x = 0; x < width; x++) {
      const u = x / width;
      const i = y * width + x;
      let t = opts.rings * v + opts.warp * fbm(n, u, v, opts.warpU, opts.warpV, 3) + 0.15 * fbm(n, u, v, 2, 24, 2, 40);
      let knot = 0;
      for (const k of knots) {
        const du = wrappedDelta(u - k.u) * lu;
        const dv = wrappedDelta(v - k.v) * lv;
        const d = Math.hypot(du * 0.55, dv) / k.r;
        if (d < 4) {
          knot = Math.max(knot, Math.exp(-d * d));
          t += 2.5 * Math.exp(-d * d * 0.35);
        }
      }
      const ring = fract(t);
      const late = Math.exp(-(((ring - 0.82) / opts.bandWidth) ** 2));
      const fibre = fbm(n, u, v, 6, fibresAcross, 2, 90);
      const blotch = fbm(n, u, v, 3, 3, 3, 130);
      let c = lerp3(opts.early, opts.late, clamp01(late * opts.contrast + 0.1 * blotch));
      c = scale3(c, 1 + 0.06 * fibre + 0.05 * blotch);
      c = lerp3(c, opts.knotColor, clamp01(knot * 1.2));
      setColor(f, i, c);
      f.relief[i] = 0.55 * late + 0.3 * (fibre * 0.5 + 0.5) * opts.fibreRelief - 0.5 * knot;
      f.rough[i] = clamp01(opts.roughness + 0.1 * fibre - 0.12 * late - 0.15 * knot);
    }
  }
  return f;
}

/** Glued laminated timber: lamellae 30 to 45 mm wide along the length, alternating tones. */
function glulam(width, height, lu, lv, seed) {
  const random = mulberry32(seed);
  const widths = [];
  let total = 0;
  while (total < lv) {
    const w = 0.03 + random() * 0.015;
    widths.push(w);
    total += w;
  }
  const edges = [0];
  for (const w of widths) edges.push(edges[edges.length - 1] + w / total);
  const lamellae = widths.map((_, k) => ({
    from: edges[k],
    to: edges[k + 1],
    tone: (k % 2 === 0 ? 1.04 : 0.9) + (random() - 0.5) * 0.08,
    rings: 5 + random() * 6,
    phase: random(),
  }));
  const f = makeField(width, height);
  const n = torusNoise(seed + 1);
  const early = [0.86, 0.72, 0.52];
  const late = [0.7, 0.52, 0.33];
  let k = 0;
  for (let y = 0; y < height; y++) {
    const v = (y + 0.5) / height;
    while (k < lamellae.length - 1 && v >= lamellae[k].to) k++;
    const lam = lamellae[k];
    const inside = (v - lam.from) / (lam.to - lam.from);
    const edgeDist = Math.min(v - lam.from, lam.to - v) * lv;
    const glue = Math.exp(-((edgeDist / 0.0008) ** 2));
    for (let x = 0; x < width; x++) {
      const u = x / width;
      const i = y * width + x;
      const t = lam.phase + lam.rings * inside + 0.6 * fbm(n, u, v, 3, 8, 3, k * 3.1);
      const ring = fract(t);
      const band = Math.exp(-(((ring - 0.8) / 0.09) ** 2));
      const fibre = fbm(n, u, v, 6, height / 3, 2, 90);
      let c = lerp3(early, late, band * 0.7);
      c = scale3(c, lam.tone * (1 + 0.05 * fibre));
      c = lerp3(c, [0.35, 0.25, 0.15], glue * 0.8);
      setColor(f, i, c);
      f.relief[i] = 0.5 * band + 0.2 * (fibre * 0.5 + 0.5) - 0.6 * glue;
      f.rough[i] = clamp01(0.72 + 0.08 * fibre - 0.1 * band);
    }
  }
  return f;
}

/** Oriented strand board: rotated flakes of 30 to 100 mm pressed over each other. */
function osb(width, height, lu, lv, seed) {
  const random = mulberry32(seed);
  const f = makeField(width, height);
  const n = torusNoise(seed + 1);
  const gap = [0.36, 0.26, 0.15];
  for (let i = 0; i < width * height; i++) {
    setColor(f, i, gap);
    f.relief[i] = 0;
    f.rough[i] = 0.9;
  }
  const flakes = Math.round(2600 * lu * lv);
  for (let k = 0; k < flakes; k++) {
    const cu = random();
    const cv = random();
    const length = 0.03 + random() * 0.07;
    const breadth = length * (0.2 + random() * 0.25);
    const angle = (random() - 0.5) * Math.PI * 0.7 + (random() < 0.3 ? Math.PI / 2 : 0);
    const tone = 0.82 + random() * 0.3;
    const hue = random();
    const base = lerp3([0.82, 0.66, 0.42], [0.74, 0.55, 0.32], hue);
    const ca = Math.cos(angle);
    const sa = Math.sin(angle);
    const reach = Math.hypot(length, breadth) / 2;
    const rx = Math.ceil((reach / lu) * width);
    const ry = Math.ceil((reach / lv) * height);
    const px = Math.round(cu * width);
    const py = Math.round(cv * height);
    const layer = k / flakes;
    for (let dy = -ry; dy <= ry; dy++) {
      for (let dx = -rx; dx <= rx; dx++) {
        const mu = (dx / width) * lu;
        const mv = (dy / height) * lv;
        const along = mu * ca + mv * sa;
        const across = -mu * sa + mv * ca;
        const eu = Math.abs(along) / (length / 2);
        const ev = Math.abs(across) / (breadth / 2);
        if (eu > 1 || ev > 1 || eu ** 4 + ev ** 4 > 1.2) continue;
        const x = (((px + dx) % width) + width) % width;
        const y = (((py + dy) % height) + height) % height;
        const i = y * width + x;
        const streak = Math.sin((across / breadth) * 40 + hue * 10) * 0.5 + 0.5;
        const grain = n(x / width, y / height, 12, 12, k % 7);
        const c = scale3(base, tone * (1 + 0.06 * streak + 0.05 * grain));
        setColor(f, i, c);
        f.relief[i] = 0.4 + 0.6 * layer + 0.08 * streak - 0.3 * Math.max(0, eu - 0.85);
        f.rough[i] = clamp01(0.78 + 0.1 * grain);
      }
    }
  }
  return f;
}

/** Hot-rolled steel: dark grey with mill-scale mottling and fine grit. */
function iron(width, height, seed) {
  const f = makeField(width, height);
  const n = torusNoise(seed);
  const steel = [0.34, 0.35, 0.37];
  const scale = [0.17, 0.18, 0.21];
  for (let y = 0; y < height; y++) {
    const v = y / height;
    for (let x = 0; x < width; x++) {
      const u = x / width;
      const i = y * width + x;
      const mottle = smoothstep(-0.2, 0.35, fbm(n, u, v, 4, 4, 4));
      const grit = n(u, v, width / 4, height / 4, 50);
      const streak = fbm(n, u, v, 2, 30, 2, 80);
      const c = scale3(lerp3(steel, scale, mottle), 1 + 0.05 * grit + 0.04 * streak);
      setColor(f, i, c);
      f.relief[i] = 0.3 * mottle + 0.1 * grit;
      f.rough[i] = clamp01(0.5 + 0.2 * mottle + 0.06 * grit);
    }
  }
  return f;
}

/** Rough-sawn timber: greyish, strongly fibrous, with faint saw marks across the grain. */
function roughSawn(width, height, lu, lv, seed) {
  const f = sawnWood(width, height, lu, lv, {
    seed,
    rings: 14,
    warp: 1.2,
    warpU: 2,
    warpV: 3,
    bandWidth: 0.1,
    contrast: 0.5,
    early: [0.76, 0.66, 0.52],
    late: [0.6, 0.5, 0.38],
    knotColor: [0.4, 0.3, 0.2],
    roughness: 0.88,
    fibreRelief: 1,
    knots: 1,
  });
  const n = torusNoise(seed + 7);
  const marks = Math.round(lu / 0.025);
  for (let y = 0; y < height; y++) {
    const v = y / height;
    for (let x = 0; x < width; x++) {
      const u = x / width;
      const i = y * width + x;
      const fibre = fbm(n, u, v, 3, Math.floor(height / 6), 2);
      const saw = Math.sin(TAU * (marks * u + 0.3 * n(u, v, 2, 2, 5))) * 0.5 + 0.5;
      f.relief[i] += 0.9 * fibre + 0.1 * saw;
      f.color[i * 3] *= 1 + 0.08 * fibre;
      f.color[i * 3 + 1] *= 1 + 0.08 * fibre;
      f.color[i * 3 + 2] *= 1 + 0.08 * fibre;
      f.rough[i] = clamp01(f.rough[i] + 0.05 * fibre);
    }
  }
  return f;
}

/** The seven materials; width and height are those of the full-size image. */
const MATERIALS = {
  spf: {
    long: 2,
    short: 1,
    legacy: 'texWoodG.bmp',
    relief: 3,
    make: (w, h, lu, lv) =>
      sawnWood(w, h, lu, lv, {
        seed: 0x5bf1,
        rings: 28,
        warp: 2.2,
        warpU: 1.5,
        warpV: 2,
        bandWidth: 0.07,
        contrast: 0.55,
        early: [0.9, 0.79, 0.6],
        late: [0.78, 0.62, 0.41],
        knotColor: [0.52, 0.35, 0.2],
        roughness: 0.72,
        fibreRelief: 0.6,
        knots: 2,
      }),
  },
  plywood: {
    long: 2,
    short: 1,
    legacy: 'texPlywood.bmp',
    relief: 2.5,
    make: (w, h, lu, lv) =>
      sawnWood(w, h, lu, lv, {
        seed: 0x91ed,
        rings: 12,
        warp: 5,
        warpU: 1,
        warpV: 1,
        bandWidth: 0.1,
        contrast: 0.5,
        early: [0.9, 0.8, 0.63],
        late: [0.76, 0.6, 0.4],
        knotColor: [0.55, 0.4, 0.25],
        roughness: 0.7,
        fibreRelief: 0.4,
        knots: 0,
      }),
  },
  glulam: { long: 1, short: 1, legacy: 'texWoodS.bmp', relief: 3, make: (w, h, lu, lv) => glulam(w, h, lu, lv, 0x61a1) },
  veneer: {
    long: 1,
    short: 1,
    legacy: 'texWoodR.bmp',
    relief: 2,
    make: (w, h, lu, lv) =>
      sawnWood(w, h, lu, lv, {
        seed: 0x7e7e,
        rings: 70,
        warp: 3,
        warpU: 2,
        warpV: 4,
        bandWidth: 0.12,
        contrast: 0.6,
        early: [0.66, 0.43, 0.27],
        late: [0.46, 0.27, 0.15],
        knotColor: [0.3, 0.18, 0.1],
        roughness: 0.6,
        fibreRelief: 0.4,
        knots: 0,
      }),
  },
  osb: { long: 1, short: 1, legacy: 'texWoodB.bmp', relief: 4, make: (w, h, lu, lv) => osb(w, h, lu, lv, 0x05b0) },
  iron: { long: 0.3, short: 0.3, legacy: 'texIronA.bmp', relief: 2, make: (w, h) => iron(w, h, 0x1a0a) },
  rough: { long: 1, short: 1, legacy: 'texRough.bmp', relief: 5, make: (w, h, lu, lv) => roughSawn(w, h, lu, lv, 0x4a5e) },
};

const FULL_SIZE = 512; // pixels per short side of the full images
const LEGACY_SIZE = 256;

function toBytes(values) {
  const out = new Uint8Array(values.length);
  for (let i = 0; i < values.length; i++) out[i] = Math.round(clamp01(values[i]) * 255);
  return out;
}

/** Tangent-space normals (+Y up) from the wrapped height field. */
function normalBytes(field, strength) {
  const { width, height, relief } = field;
  const out = new Uint8Array(width * height * 3);
  for (let y = 0; y < height; y++) {
    const up = ((y - 1 + height) % height) * width;
    const down = ((y + 1) % height) * width;
    for (let x = 0; x < width; x++) {
      const left = (x - 1 + width) % width;
      const right = (x + 1) % width;
      const dx = (relief[y * width + right] - relief[y * width + left]) * 0.5 * strength;
      // Image rows run downwards while v runs upwards.
      const dy = (relief[up + x] - relief[down + x]) * 0.5 * strength;
      let nx = -dx;
      let ny = -dy;
      let nz = 1;
      const len = Math.hypot(nx, ny, nz);
      nx /= len;
      ny /= len;
      nz /= len;
      const i = (y * width + x) * 3;
      out[i] = Math.round((nx * 0.5 + 0.5) * 255);
      out[i + 1] = Math.round((ny * 0.5 + 0.5) * 255);
      out[i + 2] = Math.round((nz * 0.5 + 0.5) * 255);
    }
  }
  return out;
}

/** Swaps rows and columns of a square RGB image. */
function transpose(rgb, size) {
  const out = new Uint8Array(rgb.length);
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const from = (y * size + x) * 3;
      const to = (x * size + y) * 3;
      out[to] = rgb[from];
      out[to + 1] = rgb[from + 1];
      out[to + 2] = rgb[from + 2];
    }
  }
  return out;
}

function write(path, bytes) {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, bytes);
  console.log(`${path} ${bytes.length} bytes`);
}

for (const [kind, m] of Object.entries(MATERIALS)) {
  const height = FULL_SIZE;
  const width = Math.round((FULL_SIZE * m.long) / m.short);
  const field = m.make(width, height, m.long, m.short);
  const folder = join(outDir, 'wood', kind);
  write(join(folder, 'color.jpg'), encodeJpeg(toBytes(field.color), width, height, 3, JPEG_QUALITY));
  write(join(folder, 'normal.jpg'), encodeJpeg(normalBytes(field, m.relief), width, height, 3, JPEG_QUALITY));
  write(join(folder, 'roughness.jpg'), encodeJpeg(toBytes(field.rough), width, height, 1, JPEG_QUALITY));
  // The legacy bitmaps are square, cover one tile of the material and are used
  // unrotated, mostly on round parts whose v runs along the length: their grain
  // runs down the image.
  const small = m.make(LEGACY_SIZE, LEGACY_SIZE, m.long, m.short);
  write(join(outDir, m.legacy), encodeBmp(transpose(toBytes(small.color), LEGACY_SIZE), LEGACY_SIZE, LEGACY_SIZE));
}
