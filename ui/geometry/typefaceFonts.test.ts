import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { Font } from 'three/examples/jsm/loaders/FontLoader.js';
import { buildExtrudeTextGeometry } from './extrudeText';

// The generator writes the fonts of extruded text from the system's font packages.
const out = mkdtempSync(join(tmpdir(), 'varnel-fonts-'));
const script = join(__dirname, '..', '..', 'scripts', 'gen_typeface_fonts.py');
let jp: Font, roboto: Font;

beforeAll(() => {
  execFileSync('/usr/bin/python3', [script, out], { stdio: 'pipe' });
  jp = new Font(JSON.parse(readFileSync(join(out, 'NotoSansJP-Regular.json'), 'utf8')));
  roboto = new Font(JSON.parse(readFileSync(join(out, 'Roboto_Italic.json'), 'utf8')));
}, 60_000);

afterAll(() => rmSync(out, { recursive: true, force: true }));

describe('generated typeface fonts', () => {
  it.each([
    ['Japanese', '口', 1],
    ['Japanese', 'O', 1],
    ['Japanese', 'し', 0],
    ['Roboto Italic', 'O', 1],
    ['Roboto Italic', 'B', 2],
  ])('%s %s has one outline with %i holes', (name, ch, holes) => {
    const shapes = (name === 'Japanese' ? jp : roboto).generateShapes(ch, 1);
    expect(shapes).toHaveLength(1);
    expect(shapes[0].holes.length).toBe(holes);
  });

  it('carries kana, level-1 kanji and Latin letters', () => {
    const glyphs = (jp as unknown as { data: { glyphs: Record<string, unknown> } }).data.glyphs;
    for (const ch of ['ア', 'ん', '漢', '亜', '腕', 'A', 'z', '0', '¥']) expect(glyphs[ch], ch).toBeDefined();
    expect(Object.keys(glyphs).length).toBeGreaterThan(3000);
  });

  it('extrudes Japanese text into its box', () => {
    const r = buildExtrudeTextGeometry('家具DIY', { x: 0.3, y: 0.06, z: 0.01 }, jp);
    r.geometry.computeBoundingBox();
    expect(r.isFallback).toBe(false);
    expect(r.geometry.boundingBox!.max.x - r.geometry.boundingBox!.min.x).toBeCloseTo(0.3, 6);
    expect(r.aspectRatio).toBeGreaterThan(3);
  });
});
