// The project file benchmark's document and measurements, shared by the Node benchmark
// (project/projectFile.bench.ts) and the Chromium page (projectFile.ts): 5,000 objects with mesh
// parts and pictures, written to text and read back to checked records (before meshes), each
// beside plain JSON of the same file record, and the fingerprint autosave takes.
import { objectStore } from '../model/objectStore';
import { createBoardPlain, createCommentPlain, createLumberPlain, createPicturePlain, createPolygonPlain } from '../model/records';
import { registerSceneSink } from '../model/sceneSink';
import type { ObjectPlain, PolygonFace, Vec3 } from '../model/types';
import { heldSectionsStore } from '../project/heldSectionsStore';
import { parseProject, projectFingerprint, serializeProject, stringifyProject } from '../project/projectFile';

export const OBJECT_COUNT = 5_000;
export const MAX_RATIO = 3;
export const MAX_MS = 1000;
export const FINGERPRINT_MS = 200;

/** A mesh of 400 vertices and 722 triangles, different per model. */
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

/** 1,500 boards, 1,500 lumber, 1,000 mesh parts of 40 models, 500 pictures of 25 images, 500 comments. */
function documentPlains(): ObjectPlain[] {
  const models = Array.from({ length: 40 }, (_, i) => mesh(i));
  const images = Array.from({ length: 25 }, (_, i) => image(i));
  const plains: ObjectPlain[] = [];
  for (let i = 0; i < OBJECT_COUNT; i++) {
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
  return plains;
}

export interface ProjectFileRuns {
  /** What a save does with the live document's records. */
  write: () => string;
  plainWrite: () => string;
  read: () => unknown;
  plainRead: () => unknown;
  fingerprint: () => string;
  firstWriteMs: number;
  textBytes: number;
}

/** Loads the document into the object store (no meshes) and makes the runs. */
export function setUpProjectFileRuns(): ProjectFileRuns {
  registerSceneSink(null);
  heldSectionsStore.getState().clear();
  objectStore.getState().restoreSnapshot(documentPlains(), []);
  const live = objectStore.getState().objects;
  const camera = { x: 3, y: 2.5, z: 3 };
  const target = { x: 0, y: 0, z: 0 };
  const write = () => stringifyProject(serializeProject(live.map((m) => m.toPlain()), camera, target, [], [], { cutWidthMm: 3, layouts: [] }));
  const firstStart = performance.now();
  const text = write();
  const firstWriteMs = performance.now() - firstStart;
  // the peers: plain JSON of the same file record, without building or checking it
  const record = JSON.parse(text) as unknown;
  return {
    write,
    plainWrite: () => JSON.stringify(record),
    read: () => parseProject(text),
    plainRead: () => JSON.parse(text) as unknown,
    fingerprint: () => projectFingerprint(live),
    firstWriteMs,
    textBytes: text.length,
  };
}

export function medianMs(run: () => unknown, rounds = 15): number {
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

export interface ProjectFileFigures {
  lines: string[];
  faults: string[];
}

/** Times the runs side by side and checks them against the limits. */
export function measureProjectFile(runs: ProjectFileRuns, where: string): ProjectFileFigures {
  const lines = [`project file, ${OBJECT_COUNT} objects with mesh parts and pictures, ${(runs.textBytes / 1e6).toFixed(1)} MB of text, ${where}`];
  const faults: string[] = [];
  for (const [name, ours, plain] of [
    ['write (serialize + stringify)', runs.write, runs.plainWrite],
    ['read (parse + validate)', runs.read, runs.plainRead],
  ] as const) {
    const oursMs = medianMs(ours);
    const plainMs = medianMs(plain);
    const ratio = oursMs / plainMs;
    lines.push(`  ${name}: ${oursMs.toFixed(1)} ms, plain JSON ${plainMs.toFixed(1)} ms, ratio ${ratio.toFixed(2)} (limits ${MAX_RATIO}x and ${MAX_MS} ms)`);
    if (ratio > MAX_RATIO || oursMs > MAX_MS) faults.push(`${name} ${oursMs.toFixed(1)} ms = ${ratio.toFixed(2)}x plain JSON`);
  }
  lines.push(`  first write of the document (meshes of copies compared): ${runs.firstWriteMs.toFixed(1)} ms (limit ${MAX_MS} ms)`);
  if (runs.firstWriteMs > MAX_MS) faults.push(`first write ${runs.firstWriteMs.toFixed(1)} ms`);
  const fingerprintMs = medianMs(runs.fingerprint);
  lines.push(`  projectFingerprint: ${fingerprintMs.toFixed(1)} ms (limit ${FINGERPRINT_MS} ms)`);
  if (fingerprintMs > FINGERPRINT_MS) faults.push(`fingerprint ${fingerprintMs.toFixed(1)} ms`);
  return { lines, faults };
}
