import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import { Group, Vector3 } from 'three';
import { isSharedTexture } from '../viewport/textures';
import { SnapRenderer, SNAP_DOT_MAX } from './SnapRenderer';
import { SNAP_DOT_TEXTURE_URL } from './snapDotTexture';
import type { SnapPoint } from './snapPoints';

const dst = (i: number): SnapPoint => ({ type: 'dst', meshId: 'o', vertexIndex: i, position: new Vector3(i, i * 2, i * 3) });

describe('SnapRenderer', () => {
  it('draws the first 256 destination points over everything, and none once hidden', () => {
    const scene = new Group();
    const r = new SnapRenderer(scene);
    const m = r.points.material;
    expect([m.size, m.sizeAttenuation, m.depthTest, m.depthWrite, m.transparent, r.points.renderOrder]).toEqual([10, false, false, false, true, 9999]);
    expect(m.color.getHex()).toBe(0xffffff);
    expect(isSharedTexture(m.map!)).toBe(true);
    const buffer = r.points.geometry.getAttribute('position').array;
    r.showSnap({ srcVertices: [], dstVertices: Array.from({ length: 300 }, (_, i) => dst(i)) });
    expect(r.points.geometry.drawRange.count).toBe(SNAP_DOT_MAX);
    expect(r.points.visible).toBe(true);
    expect(Array.from(buffer.slice(255 * 3, 256 * 3))).toEqual([255, 510, 765]);
    r.showSnap({ srcVertices: [], dstVertices: [dst(1), dst(2)] });
    expect(r.points.geometry.drawRange.count).toBe(2);
    // One buffer for the renderer's life.
    expect(r.points.geometry.getAttribute('position').array).toBe(buffer);
    r.hide();
    expect([r.points.geometry.drawRange.count, r.points.visible]).toEqual([0, false]);
    r.dispose();
    expect(scene.children).toHaveLength(0);
  });

  it('the committed dot image is what its generator draws', () => {
    const out = mkdtempSync(join(tmpdir(), 'snap-dot-'));
    try {
      const script = fileURLToPath(new URL('../../scripts/gen_snap_dot.mjs', import.meta.url));
      execFileSync(process.execPath, [script, out]);
      const committed = readFileSync(fileURLToPath(new URL(`../public${SNAP_DOT_TEXTURE_URL}`, import.meta.url)));
      expect(readFileSync(join(out, 'snap_dot.png')).equals(committed)).toBe(true);
      expect(committed.subarray(1, 4).toString()).toBe('PNG');
      expect([committed.readUInt32BE(16), committed.readUInt32BE(20)]).toEqual([64, 64]);
      // One IDAT chunk of filter-0 rows of RGBA: a white disc on a clear ground.
      const at = committed.indexOf('IDAT');
      const rows = inflateSync(committed.subarray(at + 4, at + 4 + committed.readUInt32BE(at - 4)));
      const pixel = (x: number, y: number) => Array.from(rows.subarray(y * 257 + 1 + x * 4, y * 257 + 5 + x * 4));
      expect(pixel(32, 32)).toEqual([255, 255, 255, 255]);
      expect(pixel(0, 0)[3]).toBe(0);
      expect(pixel(1, 32)[3]).toBeLessThan(255);
    } finally {
      rmSync(out, { recursive: true, force: true });
    }
  });
});
