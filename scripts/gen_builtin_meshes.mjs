#!/usr/bin/env node
// Writes the built-in catalogue meshes (.dmesh text) under ui/geometry/assets/mesh/.
// Every mesh is made here from simple solids (boxes, cylinders, hulls) combined with
// Manifold, so each file is a closed solid of triangles, centred on its box, in cm.
// Run: node scripts/gen_builtin_meshes.mjs   (deterministic; the output is committed)
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const outRoot = join(here, '..', 'ui', 'geometry', 'assets', 'mesh');
const { default: Module } = await import(join(here, '..', 'ui', 'node_modules', 'manifold-3d', 'manifold.js'));
const wasm = await Module();
wasm.setup();
const { Manifold } = wasm;

export const BRAND = 'VARPOLE';
const MAKER = 'Varnel';
const URL_BASE = 'https://varnel.example/parts';

// ---- solids in millimetres, y up ----
const box = (w, h, d, cx = 0, cy = 0, cz = 0) => Manifold.cube([w, h, d], true).translate([cx, cy, cz]);
const span = (x0, x1, y0, y1, z0, z1) => box(x1 - x0, y1 - y0, z1 - z0, (x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
const cylY = (r, h, cx = 0, cy = 0, cz = 0, seg = 24, r2 = r) =>
  Manifold.cylinder(h, r, r2, seg, true).rotate([-90, 0, 0]).translate([cx, cy, cz]);
const cylX = (r, h, cx = 0, cy = 0, cz = 0, seg = 24) => Manifold.cylinder(h, r, r, seg, true).rotate([0, 90, 0]).translate([cx, cy, cz]);
const cylZ = (r, h, cx = 0, cy = 0, cz = 0, seg = 24) => Manifold.cylinder(h, r, r, seg, true).translate([cx, cy, cz]);
const sphere = (r, cx, cy, cz, seg = 12) => Manifold.sphere(r, seg).translate([cx, cy, cz]);
const union = (...parts) => Manifold.union(parts);
const hull = (...parts) => Manifold.hull(parts);
const minus = (a, ...cut) => cut.reduce((acc, c) => acc.subtract(c), a);
/** A box whose top edges are chamfered by c. */
const chamferedBox = (w, h, d, c) => hull(box(w, h - c, d, 0, -c / 2, 0), box(w - 2 * c, h, d - 2 * c));
/** A tapered block: bottom w0 x d0, top w1 x d1. */
const taper = (w0, d0, w1, d1, h) => hull(box(w0, 0.01, d0, 0, -h / 2 + 0.005, 0), box(w1, 0.01, d1, 0, h / 2 - 0.005, 0));

// ---- catalogue ----
const entries = [];
function add(folder, file, spec) {
  entries.push({ folder, file, ...spec });
}

// 1 Brick
const brickColor = 'Brick 0.72 0.33 0.22 1';
for (const [file, w, h, d, price] of [
  ['Brick (Common)', 210, 60, 100, 98], ['Brick (Half)', 105, 60, 100, 88], ['Brick (Other)', 210, 60, 50, 88], ['Brick (Thin)', 210, 30, 100, 78],
]) add('Brick', file, { build: () => box(w, h, d), density: 1.9, price, color: brickColor, specular: 0.05, remarks: [`${w} x ${d} x ${h} mm`] });
for (const [file, w, h, d, price] of [['Paving Brick (Common)', 200, 50, 100, 128], ['Paving Brick (Half)', 100, 50, 100, 98]]) {
  add('Brick', file, { build: () => chamferedBox(w, h, d, 3), density: 2.0, price, color: 'Paving 0.62 0.38 0.3 1', specular: 0.05, remarks: ['For paving and for walls', `${w} x ${d} x ${h} mm`] });
}

// 2 Car Model: length along z
function car({ L, W, H, cabinFront, cabinBack, roofFront, roofBack, wheel }) {
  const c = 0.12 * H, belt = 0.55 * H;
  const body = hull(span(-W / 2, W / 2, c, belt, -L / 2 + 120, L / 2 - 120), span(-W / 2 + 40, W / 2 - 40, c + 60, belt - 40, -L / 2, L / 2));
  const cabin = hull(span(-W / 2 + 60, W / 2 - 60, belt - 1, belt, cabinBack, cabinFront), span(-W / 2 + 130, W / 2 - 130, H - 1, H, roofBack, roofFront));
  const wz = L / 2 - 0.18 * L, wx = W / 2 - 95;
  const wheels = [];
  for (const sx of [-1, 1]) for (const sz of [-1, 1]) wheels.push(cylX(wheel, 185, sx * wx, wheel, sz * wz, 20));
  return union(body, cabin, ...wheels);
}
const carColor = (r, g, b) => `Car ${r} ${g} ${b} 1`;
add('Car Model', 'Compact Car', { build: () => car({ L: 3950, W: 1695, H: 1500, cabinFront: 900, cabinBack: -1650, roofFront: 350, roofBack: -1500, wheel: 300 }), weight: 1050000, price: 0, color: carColor(0.75, 0.1, 0.1), specular: 0.6, remarks: ['Scale model for sizing a carport'] });
add('Car Model', 'Light Vehicle', { build: () => car({ L: 3395, W: 1475, H: 1650, cabinFront: 1000, cabinBack: -1450, roofFront: 700, roofBack: -1450, wheel: 280 }), weight: 850000, price: 0, color: carColor(0.95, 0.9, 0.75), specular: 0.6, remarks: ['Scale model for sizing a carport'] });
add('Car Model', 'Minivan', { build: () => car({ L: 4700, W: 1700, H: 1850, cabinFront: 1300, cabinBack: -2100, roofFront: 700, roofBack: -2050, wheel: 320 }), weight: 1600000, price: 0, color: carColor(0.2, 0.25, 0.35), specular: 0.6, remarks: ['Scale model for sizing a carport'] });
add('Car Model', 'Sedan', { build: () => car({ L: 4700, W: 1800, H: 1450, cabinFront: 900, cabinBack: -1300, roofFront: 300, roofBack: -800, wheel: 320 }), weight: 1400000, price: 0, color: carColor(0.85, 0.85, 0.88), specular: 0.7, remarks: ['Scale model for sizing a carport'] });

// 3 Concrete
const concrete = 'Concrete 0.62 0.62 0.6 1';
for (const [file, depth, price] of [['Base-Stone 2 x 4 Block 75', 75, 398], ['Base-Stone 2 x 4 Block 90', 90, 428]]) {
  add('Concrete', file, {
    build: () => minus(taper(200, 200, 150, 150, 200), span(-20, 20, 100 - depth, 101, -45.5, 45.5)),
    density: 2.3, price, color: concrete, specular: 0.05, remarks: [`Pocket for 2x4 (38 x 89 mm), ${depth} mm deep`],
  });
}
for (const [file, h, price] of [['Base-Stone With Paddle 150', 150, 598], ['Base-Stone With Paddle 240', 240, 898]]) {
  add('Concrete', file, {
    build: () => union(taper(200, 200, 150, 150, h), minus(span(-2.25, 2.25, h / 2 - 20, h / 2 + 150, -30, 30), cylX(6, 10, 0, h / 2 + 60, 0, 12), cylX(6, 10, 0, h / 2 + 115, 0, 12))),
    density: 2.3, price, color: concrete, specular: 0.05, remarks: ['Footing with a steel paddle plate for a post'],
  });
}
for (const [file, h, price] of [['Fence Block 180 x 250', 250, 698], ['Fence Block 180 x 450', 450, 1280]]) {
  add('Concrete', file, {
    build: () => minus(taper(180, 180, 170, 170, h), cylY(36, h - 40, 0, 21, 0, 24)),
    density: 2.3, price, color: concrete, specular: 0.05, remarks: ['Round hole for a fence post'],
  });
}
function lightBlock(L, T, kind) {
  const H = 190, shell = 25;
  const coreW = L >= 390 ? 130 : 90, coreD = T - 2 * shell;
  let solid = box(L, H, T);
  const cuts = [];
  const cores = L >= 390 ? (kind === 'other' ? [] : [-97.5, 97.5]) : [0];
  for (const x of cores) cuts.push(box(coreW, H + 2, coreD, x, 0, 0));
  if (kind === 'other') cuts.push(span(-L / 2 + 40, L / 2 - 40, H / 2 - 90, H / 2 + 1, -coreD / 2, coreD / 2));
  const notchW = 30;
  if (kind !== 'corner' && kind !== 'other') cuts.push(span(L / 2 - notchW, L / 2 + 1, -H / 2 - 1, H / 2 + 1, -coreD / 2, coreD / 2));
  if (kind !== 'other') cuts.push(span(-L / 2 - 1, -L / 2 + notchW, -H / 2 - 1, H / 2 + 1, -coreD / 2, coreD / 2));
  return minus(solid, ...cuts);
}
for (const [cm, T] of [[10, 100], [12, 120], [15, 150]]) {
  const kinds = cm === 10 ? [['Common', 390, 'common', 158], ['Half', 190, 'half', 148], ['Other', 390, 'other', 238], ['Thin', 390, 'corner', 178]]
    : [['Common', 390, 'common', 188], ['Half', 190, 'half', 168], ['Thin', 390, 'corner', 208]];
  for (const [label, L, kind, price] of kinds) {
    add('Concrete', `Lightweight Block ${cm}cm  (${label})`, {
      build: () => lightBlock(L, T, kind), density: 1.85, price: price + (cm - 10) * 10, color: 'Block 0.66 0.66 0.64 1', specular: 0.05,
      remarks: [`${L} x ${T} x 190 mm`],
    });
  }
}

// 4 Doll Model
function doll(H, headR, sitting) {
  const parts = [];
  const hipY = sitting ? 0.27 * H : 0.5 * H;
  const torsoTop = hipY + 0.32 * H;
  const tw = 0.24 * H, td = 0.12 * H;
  parts.push(span(-tw / 2, tw / 2, hipY - 0.02 * H, torsoTop, -td / 2, td / 2));
  parts.push(cylY(0.035 * H, 0.05 * H, 0, torsoTop + 0.02 * H, 0, 10));
  parts.push(sphere(headR, 0, torsoTop + 0.03 * H + headR * 0.95, 0, 14));
  const aw = 0.055 * H;
  for (const s of [-1, 1]) {
    const ax = s * (tw / 2 + aw / 2 - 1);
    parts.push(span(ax - aw / 2, ax + aw / 2, torsoTop - 0.34 * H, torsoTop - 0.01 * H, -aw / 2, aw / 2));
    const lx = s * 0.06 * H, lw = 0.085 * H;
    if (sitting) {
      parts.push(span(lx - lw / 2, lx + lw / 2, hipY - 0.06 * H, hipY + 0.03 * H, -td / 2 + 1, 0.25 * H));
      parts.push(span(lx - lw / 2, lx + lw / 2, 0.02 * H, hipY - 0.05 * H, 0.17 * H, 0.25 * H));
      parts.push(span(lx - lw / 2, lx + lw / 2, 0, 0.03 * H, 0.17 * H, 0.3 * H));
    } else {
      parts.push(span(lx - lw / 2, lx + lw / 2, 0.02 * H, hipY + 0.01 * H, -lw / 2, lw / 2));
      parts.push(span(lx - lw / 2, lx + lw / 2, 0, 0.03 * H, -lw / 2, lw / 2 + 0.06 * H));
    }
  }
  return union(...parts);
}
const skin = 'Skin 0.93 0.78 0.64 1';
for (const [name, H, headRatio, weight] of [['Adult 170cm', 1700, 0.065, 65000], ['Baby 100cm', 1000, 0.09, 16000], ['Child 130cm', 1300, 0.08, 27000]]) {
  add('Doll Model', name, { build: () => doll(H, headRatio * H, false), weight, price: 0, color: skin, specular: 0.1, remarks: ['Figure for checking heights'] });
  add('Doll Model', `Sitting ${name}`, { build: () => doll(H, headRatio * H, true), weight, price: 0, color: skin, specular: 0.1, remarks: ['Sitting figure for checking seat and table heights'] });
}

// 5 Hinge: two leaves opened flat, the second leaf is a sub-part
const steel = 'Steel 0.78 0.78 0.76 1';
for (const [N, price] of [[25, 98], [32, 118], [38, 138], [51, 178], [64, 228]]) {
  const t = N <= 32 ? 1 : 1.4, r = t * 1.5 + 0.6, leaf = Math.round(N * 0.36);
  const holes = (x0, x1) => [N * 0.27, -N * 0.27].map((y) => cylZ(1.8, t * 4, (x0 + x1) / 2, y, 0, 12));
  const main = () => union(cylY(r, N, 0, 0, 0, 16), minus(span(r * 0.5, r + leaf, -N / 2, N / 2, -t / 2, t / 2), ...holes(r, r + leaf)));
  const sub = () => minus(span(-(r + leaf), -(r + 0.2), -N / 2, N / 2, -t / 2, t / 2), ...holes(-(r + leaf), -r));
  add('Hinge', `Hinge ${N}mm`, { build: main, density: 7.85, price, color: steel, specular: 0.8, remarks: [`Butt hinge, leaf length ${N} mm`], subParts: [{ file: `Hinge ${N}mm-Sub`, build: sub }] });
}

// 6 Pole fittings (resin)
const resin = 'Resin 0.16 0.16 0.16 1';
function cap(T, h, pocketFromTop) {
  const ow = T + 8, od = 97;
  const pocket = pocketFromTop ? span(-T / 2, T / 2, -h / 2 + 5, h / 2 + 1, -44.5, 44.5) : span(-T / 2, T / 2, -h / 2 - 1, h / 2 - 6, -44.5, 44.5);
  return minus(box(ow, h, od), pocket);
}
function adjuster(T, jackH) {
  const h = 45;
  return () => union(cap(T, h, false), cylY(12, jackH, 0, h / 2 + jackH / 2 - 1, 0, 20), cylY(25, 6, 0, h / 2 + jackH + 2, 0, 24));
}
const bottomOf = (T) => () => cap(T, 25, true);
const belowMain = (mainH, subH, gap = 10) => [0, -(mainH / 2 + gap + subH / 2), 0];
add(BRAND, '1x4 Adjuster', { build: adjuster(19, 30), density: 1.2, price: 1280, color: resin, specular: 0.2, remarks: ['Braces a 1x4 post between floor and ceiling'], subParts: [{ file: '1x4 Adjuster-Bottom', build: bottomOf(19), place: 'below' }] });
add(BRAND, '2x4 Adjuster', { build: adjuster(38, 30), density: 1.2, price: 1480, color: resin, specular: 0.2, remarks: ['Braces a 2x4 post between floor and ceiling'], subParts: [{ file: '2x4 Adjuster-Bottom', build: bottomOf(38), place: 'below' }] });
add(BRAND, '1x4 Adjuster support', { build: () => union(span(-1.5, 1.5, -30, 30, -48.5, 48.5), span(-1.5, 40, -30, -27, -48.5, 48.5)), density: 1.2, price: 680, color: resin, specular: 0.2, remarks: ['Keeps a 1x4 post from tipping'] });
add(BRAND, '2x4 Joint Set', { build: () => minus(box(46, 160, 97), box(38.5, 162, 89.5), box(50, 4, 100)), density: 1.2, price: 980, color: resin, specular: 0.2, remarks: ['Joins two 2x4 posts end to end'] });
add(BRAND, '2x4 Strong prop cap', { build: adjuster(38, 60), density: 1.2, price: 1980, color: resin, specular: 0.2, remarks: ['Strong type with a long jack'], subParts: [{ file: '2x4 Strong prop cap bottom', build: bottomOf(38), place: 'below' }] });
function shelfHolder(width, double) {
  const plate = span(-width / 2, width / 2, -60, 60, -2, 2);
  const ledge = (s) => span(-width / 2, width / 2, 56, 60, s > 0 ? 1 : -120, s > 0 ? 120 : -1);
  return () => double ? union(plate, ledge(1), ledge(-1)) : union(plate, ledge(1));
}
add(BRAND, '2x4 Shelf holder-double', { build: shelfHolder(52, true), density: 1.2, price: 880, color: resin, specular: 0.2, remarks: ['Holds shelves on both sides of a 2x4 post'] });
add(BRAND, '2x4 Shelf holder-single', { build: shelfHolder(52, false), density: 1.2, price: 580, color: resin, specular: 0.2, remarks: ['Holds a shelf on one side of a 2x4 post'] });
add(BRAND, 'Shelf holder', { build: shelfHolder(40, false), density: 1.2, price: 480, color: resin, specular: 0.2, remarks: ['Small shelf support'] });
function channelHolder(W) {
  return () => union(span(-W / 2 - 3, W / 2 + 3, -45, 45, -2, 2), minus(span(-W / 2 - 3, W / 2 + 3, 20, 45, 1, 60), span(-W / 2, W / 2, 23, 42, 0, 61)));
}
add(BRAND, '1x4 Shelf holder', { build: channelHolder(89), density: 1.2, price: 580, color: resin, specular: 0.2, remarks: ['Holds a 1x4 shelf board'] });
add(BRAND, '1x6 Shelf holder', { build: channelHolder(140), density: 1.2, price: 680, color: resin, specular: 0.2, remarks: ['Holds a 1x6 shelf board'] });
add(BRAND, '1x8 Shelf holder', { build: channelHolder(184), density: 1.2, price: 780, color: resin, specular: 0.2, remarks: ['Holds a 1x8 shelf board'] });
add(BRAND, 'TV hanger', { build: () => union(minus(box(300, 200, 4), box(200, 100, 6)), span(-120, -100, -100, -60, 2, 32), span(100, 120, -100, -60, 2, 32), span(-120, -100, -100, -96, 2, 40), span(100, 120, -100, -96, 2, 40)), density: 7.85, price: 5980, color: resin, specular: 0.3, remarks: ['Hangs a TV on two posts'] });

// 7 Pole fittings, iron series
const IRON = `${BRAND}-IRON`;
const iron = 'Iron 0.09 0.09 0.1 1';
function ironCap(T, h, fromTop) {
  const ow = T + 4, od = 93;
  const pocket = fromTop ? span(-T / 2, T / 2, -h / 2 + 2, h / 2 + 1, -44.5, 44.5) : span(-T / 2, T / 2, -h / 2 - 1, h / 2 - 2, -44.5, 44.5);
  return minus(box(ow, h, od), pocket);
}
const ironAdjuster = (T) => () => union(ironCap(T, 40, false), cylY(8, 40, 0, 39, 0, 16), cylY(22, 4, 0, 60, 0, 24));
add(IRON, '1x4 Adjuster Iron', { build: ironAdjuster(19), density: 7.85, price: 2480, color: iron, specular: 0.4, remarks: ['Steel adjuster for a 1x4 post'], subParts: [{ file: '1x4 Adjuster-Bottom', build: () => ironCap(19, 20, true), place: 'below' }] });
add(IRON, '2x4 Adjuster Iron', { build: ironAdjuster(38), density: 7.85, price: 2780, color: iron, specular: 0.4, remarks: ['Steel adjuster for a 2x4 post'], subParts: [{ file: '2x4 Adjuster-Bottom', build: () => ironCap(38, 20, true), place: 'below' }] });
add(IRON, 'Joint', { build: () => minus(box(42, 150, 93), box(38.5, 152, 89.5), box(46, 3, 96)), density: 7.85, price: 1980, color: iron, specular: 0.4, remarks: ['Steel joint for 2x4 posts'] });
for (const [size, total, price] of [['L', 1800, 3980], ['M', 1200, 3480], ['S', 800, 2980]]) {
  const half = total / 2;
  const right = () => union(minus(cylX(12.7, half, half / 2, 0, 0, 20), cylX(11, half - 6, half / 2 - 4, 0, 0, 20)), box(4, 60, 60, half + 2, 0, 0));
  const left = () => union(cylX(10, half + 100, -half / 2 + 50, 0, 0, 20), box(4, 60, 60, -half - 2, 0, 0));
  add(IRON, `Rod ${size}`, { build: right, density: 7.85, price, color: iron, specular: 0.5, remarks: [`Telescopic rod, about ${total} mm`], subParts: [{ file: `Rod ${size}-Left`, build: left }] });
}
add(IRON, 'Shelf Support', { build: () => union(span(-20, 20, -60, 60, -1.6, 1.6), span(-20, 20, 56.8, 60, 0, 150), hull(span(-1.6, 1.6, -40, -36, 0, 3), span(-1.6, 1.6, 53, 57, 0, 120))), density: 7.85, price: 1280, color: iron, specular: 0.4, remarks: ['Steel shelf support'] });

// 8 Metallic Material
for (const [D, load, price] of [[30, 5, 198], [40, 10, 258], [50, 15, 328]]) {
  const build = () => {
    const plateW = D + 12, wheelW = D * 0.5, top = D * 0.6 + 12;
    const plate = span(-plateW / 2, plateW / 2, top, top + 3, -plateW / 2, plateW / 2);
    const swivel = cylY(D * 0.35, 6, 0, top - 2.5, 0, 20);
    const forkH = D * 0.6 + 7;
    const sides = [-1, 1].map((s) => span(s * (wheelW / 2 + 1) - 1, s * (wheelW / 2 + 1) + 1, 0, forkH, -D * 0.3, D * 0.3));
    const bridge = span(-wheelW / 2 - 2, wheelW / 2 + 2, forkH - 3, forkH, -D * 0.3, D * 0.3);
    const wheel = cylX(D / 2, wheelW, 0, -D / 2 + D * 0.15 + 2, 0, 24);
    const axle = cylX(2, wheelW + 6, 0, -D / 2 + D * 0.15 + 2, 0, 12);
    return union(plate, swivel, ...sides, bridge, wheel, axle);
  };
  add('Metallic Material', `Castor-${D}mm (Capacity ${load}kg)`, { build, density: 2.2, price, color: 'Castor 0.55 0.55 0.57 1', specular: 0.5, remarks: [`Swivel castor, wheel ${D} mm, load ${load} kg`] });
}
add('Metallic Material', 'Ceramics Konb', { build: () => union(cylY(10, 4, 0, 2, 0, 24), cylY(6, 12, 0, 9, 0, 20, 8), sphere(16, 0, 28, 0, 20)), density: 2.4, price: 398, color: 'Ceramic 0.96 0.95 0.92 1', specular: 0.7, remarks: ['Ceramic knob'] });
for (const [file, cc, price] of [['Handle (Large)', 128, 498], ['Handle (Small)', 96, 348]]) {
  add('Metallic Material', file, { build: () => union(cylY(4.5, 26, -cc / 2, 13, 0, 16), cylY(4.5, 26, cc / 2, 13, 0, 16), cylX(5, cc + 24, 0, 28, 0, 16)), density: 7.85, price, color: 'Handle 0.7 0.7 0.68 1', specular: 0.8, remarks: [`Bar handle, ${cc} mm centres`] });
}

// 9 Tile
add('Tile', 'Interior Tile 100 Square', { build: () => chamferedBox(97, 6, 97, 1), density: 2.3, price: 48, color: 'Tile 0.95 0.95 0.93 1', specular: 0.6, remarks: ['97 x 97 mm tile for a 100 mm grid'] });
add('Tile', 'Interior Tile 50 Square', { build: () => chamferedBox(47, 5, 47, 0.8), density: 2.3, price: 18, color: 'Tile 0.9 0.93 0.95 1', specular: 0.6, remarks: ['47 x 47 mm tile for a 50 mm grid'] });

// ---- writing ----
const fmtDigits = (v, digits) => {
  const s = v.toFixed(digits).replace(/\.?0+$/, '');
  return s === '-0' ? '0' : s;
};
// vertices in cm to 0.01 mm; sizes and offsets in m to 1 µm
const fmt = (v) => fmtDigits(v, 3);
const fmtM = (v) => fmtDigits(v, 6);

function meshOf(solid) {
  const box3 = solid.boundingBox();
  const centre = [0, 1, 2].map((k) => (box3.min[k] + box3.max[k]) / 2);
  const m = solid.getMesh();
  const n = m.numProp;
  const verts = [];
  for (let i = 0; i < m.vertProperties.length / n; i++) {
    verts.push([0, 1, 2].map((k) => (m.vertProperties[i * n + k] - centre[k]) / 10));
  }
  const faces = [];
  for (let i = 0; i < m.triVerts.length; i += 3) faces.push([m.triVerts[i], m.triVerts[i + 1], m.triVerts[i + 2]]);
  const size = [0, 1, 2].map((k) => box3.max[k] - box3.min[k]);
  return { verts, faces, centre, size, volume: solid.volume() };
}

function dmeshText(e, mesh, offsetMm, subNames) {
  const [sx, sy, sz] = mesh.size.map((v) => v / 10);
  const hx = sx / 2, hy = sy / 2, hz = sz / 2;
  const corners = [];
  for (const y of [-hy, hy]) for (const z of [-hz, hz]) for (const x of [-hx, hx]) corners.push(`${fmt(x)} ${fmt(y)} ${fmt(z)}`);
  const weight = e.weight ?? Math.round((mesh.volume / 1000) * e.density);
  const lines = [
    'Version {', e.version ?? '2.0', '}',
    'NumPerSet {', '1', '}',
    'Info {', `${weight} ${e.price}`, '}',
    'Size {', mesh.size.map((v) => fmtM(v / 1000)).join(' '), '}',
    'Color {', e.color, '}',
    'Specular {', String(e.specular), '}',
    'Maker {', `${MAKER} ${e.brand ?? MAKER} ${URL_BASE}`, '}',
    'Remarks {', ...(e.remarks ?? []), '}',
  ];
  if (subNames.length) lines.push('SubParts {', ...subNames, '}');
  lines.push('Offset {', offsetMm.map((v) => fmtM(v / 1000)).join(' '), '}');
  lines.push('AABB {', ...corners, '}');
  lines.push('Snap {', ...corners, '}');
  lines.push('Vertex {', ...mesh.verts.map((v) => v.map(fmt).join(' ')), '}');
  lines.push('Face {', ...mesh.faces.map((f) => f.join(' ')), '}');
  return lines.join('\n') + '\n';
}

rmSync(outRoot, { recursive: true, force: true });
let count = 0, chars = 0;
function write(folder, file, text) {
  const path = join(outRoot, folder, `${file}.dmesh`);
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, text);
  count++;
  chars += text.length;
}
for (const e of entries) {
  const brand = e.folder === BRAND || e.folder === IRON ? BRAND : MAKER;
  const solid = e.build();
  const mesh = meshOf(solid);
  const subs = e.subParts ?? [];
  write(e.folder, e.file, dmeshText({ ...e, brand }, mesh, mesh.centre, subs.map((s) => s.file)));
  for (const s of subs) {
    let subSolid = s.build();
    if (s.place === 'below') {
      const sb = subSolid.boundingBox(), mb = solid.boundingBox();
      subSolid = subSolid.translate([0, mb.min[1] - 10 - sb.max[1], 0]);
    }
    const sm = meshOf(subSolid);
    write(join(e.folder, 'SubParts'), s.file, dmeshText({ ...e, brand, remarks: [`Sub-part of ${e.file}`] }, sm, sm.centre, []));
  }
}
console.log(`gen_builtin_meshes: ${count} meshes, ${chars} characters`);
