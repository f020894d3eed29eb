import { bench, describe } from 'vitest';
import { objectStore } from '../model/objectStore';
import { createBoardPlain, createCommentPlain, createLumberPlain, createPicturePlain, createPolygonPlain } from '../model/records';
import { registerSceneSink } from '../model/sceneSink';
import type { ObjectPlain, PolygonFace, Vec3 } from '../model/types';
import { heldSectionsStore } from './heldSectionsStore';
import { parseProject, projectFingerprint, serializeProject, stringifyProject } from './projectFile';

// Budget: a 5,000-object document with mesh parts and pictures is written to text and read back
// to checked records (before meshes) each in under 1 s and at most 3 times plain JSON of the same
// file record; its fingerprint takes under 200 ms. Run in Node (vitest bench).
const COUNT = 5_000;
const MAX_RATIO = 3;
const MAX_MS = 1000;
const FINGERPRINT_MS = 200;

/** A mesh of about 400 vertices and 800 triangles, different per model. */
function mesh(seed: number): { vertices: Vec3[]; faces: PolygonFace[] } {
  const vertices: Vec3[] = [];
  const faces: PolygonFace[] = [];
  const n = 20;
  for (let i = 0; i < n; i++) for (let j = 0; j < n; j++) vertices.push({ x: i * 0.5 + seed, y: j * 0.5, z: Math.sin(i + j + seed) });
  for (let i = 0; i < n - 1; i++) {
    for (let j = 0; j < n - 1; j++) {
      const a = i * n + j;
      faces.push({ indices: [a, a + 1, a + n], materialIndex: 0 }, { indices: [a + 1, a + n + 1, a + n], materialIndex: 0 });
    }
  }
  return { vertices, faces };
}

/** About 60 kB of base64 text per image (one flat string, as an encoder gives). */
function image(seed: number): string {
  const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
  return Array.from({ length: 60_000 }, (_, i) => alphabet[(i * 31 + seed * 7) % 64]).join('');
}

// 3,000 boards and lumber, 1,000 mesh parts of 40 models, 500 pictures of 25 images, 500 comments
const models = Array.from({ length: 40 }, (_, i) => mesh(i));
const images = Array.from({ length: 25 }, (_, i) => image(i));
const plains: ObjectPlain[] = [];
for (let i = 0; i < COUNT; i++) {
  const position = { x: (i % 100) * 0.7, y: 0.01, z: Math.floor(i / 100) * 0.7 };
  const kind = i % 10;
  if (kind < 3) plains.push(createBoardPlain({ position, displayId: i + 1 }));
  else if (kind < 6) plains.push(createLumberPlain({ position, displayId: i + 1 }));
  else if (kind < 8) {
    const m = (i * 7) % models.length;
    plains.push(createPolygonPlain(`parts/model${m}.dmesh`, models[m].vertices, models[m].faces, { position, name: `Model ${m}`, size: { x: 0.1 + m / 100, y: 0.05, z: 0.2 } }));
  } else if (kind === 8) plains.push(createPicturePlain(images[i % images.length], 'image/png', 1.5, { position }));
  else plains.push(createCommentPlain(`Note ${i}`, position, { position }));
}

registerSceneSink(null);
heldSectionsStore.getState().clear();
objectStore.getState().restoreSnapshot(plains, []);
const live = objectStore.getState().objects;

const camera = { x: 3, y: 2.5, z: 3 };
const target = { x: 0, y: 0, z: 0 };
// what a save does with the live document's records
const write = () => stringifyProject(serializeProject(live.map((m) => m.toPlain()), camera, target, [], [], { cutWidthMm: 3, layouts: [] }));
const firstStart = performance.now();
const projectText = write();
const firstWriteMs = performance.now() - firstStart;
// The peers: plain JSON of the same file record, without building or checking it.
const record = JSON.parse(projectText) as unknown;
const plainWrite = () => JSON.stringify(record);
const read = () => parseProject(projectText);
const plainRead = () => JSON.parse(projectText) as unknown;
const fingerprint = () => projectFingerprint(live);

function median(run: () => unknown, rounds = 15): number {
  for (let i = 0; i < 3; i++) run();
  const samples: number[] = [];
  for (let i = 0; i < rounds; i++) {
    const t0 = performance.now();
    run();
    samples.push(performance.now() - t0);
  }
  samples.sort((a, b) => a - b);
  return samples[Math.floor(samples.length / 2)];
}

// The budget check runs before the benchmarks and fails the file when exceeded.
const faults: string[] = [];
for (const [name, ours, plain] of [
  ['write', write, plainWrite],
  ['read', read, plainRead],
] as const) {
  const oursMs = median(ours);
  const plainMs = median(plain);
  const ratio = oursMs / plainMs;
  console.log(
    `${name}: ${oursMs.toFixed(1)} ms against plain JSON ${plainMs.toFixed(1)} ms = ${ratio.toFixed(2)}x ` +
      `(limits ${MAX_RATIO}x and ${MAX_MS} ms; ${COUNT} objects, ${(projectText.length / 1e6).toFixed(1)} MB of text)`,
  );
  if (ratio > MAX_RATIO || oursMs > MAX_MS) faults.push(`${name} ${oursMs.toFixed(1)} ms = ${ratio.toFixed(2)}x plain JSON`);
}
console.log(`first write of the document: ${firstWriteMs.toFixed(1)} ms (limit ${MAX_MS} ms)`);
if (firstWriteMs > MAX_MS) faults.push(`first write ${firstWriteMs.toFixed(1)} ms`);
const fingerprintMs = median(fingerprint);
console.log(`fingerprint: ${fingerprintMs.toFixed(1)} ms (limit ${FINGERPRINT_MS} ms)`);
if (fingerprintMs > FINGERPRINT_MS) faults.push(`fingerprint ${fingerprintMs.toFixed(1)} ms`);
if (faults.length > 0) throw new Error(`over budget: ${faults.join('; ')}`);

describe('project of 5,000 objects with mesh parts and pictures', () => {
  bench('serialize + stringify', () => void write(), { iterations: 10 });
  bench('plain JSON.stringify of the record', () => void plainWrite(), { iterations: 10 });
  bench('parse + validate to checked records', () => void read(), { iterations: 10 });
  bench('plain JSON.parse of the text', () => void plainRead(), { iterations: 10 });
  bench('projectFingerprint', () => void fingerprint(), { iterations: 10 });
});
