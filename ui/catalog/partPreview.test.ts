import { afterEach, describe, expect, it, vi } from 'vitest';
import { Box3, Color, Mesh, Vector3, type Object3D, type PerspectiveCamera } from 'three';
import type { DmeshData } from '../geometry/dmesh';
import { setPolygonSource } from '../model/linkHooks';
import { buildPolygonPreview } from './polygonPreview';
import { renderPartThumbnail, setThumbnailRendererFactory, thumbnailCamera, type ThumbnailRenderer } from './partThumbnail';

afterEach(() => {
  setPolygonSource(null);
  setThumbnailRendererFactory(null);
  vi.restoreAllMocks();
});

// a 20 × 10 × 4 cm block whose lowest point is 5 cm below its origin
const block: DmeshData = {
  vertices: [
    { x: -10, y: -5, z: -2 }, { x: 10, y: -5, z: -2 }, { x: 10, y: 5, z: -2 }, { x: -10, y: 5, z: 2 },
  ],
  faces: [{ indices: [0, 1, 2] }, { indices: [0, 2, 3] }],
  color: { r: 1, g: 0, b: 0 },
};

describe('placement preview of mesh parts', () => {
  it('stands the lowest point of the part and its sub-parts on the floor', () => {
    const foot: DmeshData = { ...block, vertices: block.vertices.map((v) => ({ ...v, y: v.y - 3 })), offset: { x: 0.5, y: -0.01, z: 0 } };
    const meshes: Record<string, DmeshData> = {
      'Kit/Table.dmesh': { ...block, subPartsNames: ['Foot'], offset: { x: 0, y: 0, z: 0 } },
      'Kit/SubParts/Foot.dmesh': foot,
    };
    setPolygonSource({ resolve: (name) => meshes[name] ?? null });
    const preview = buildPolygonPreview('Kit/Table.dmesh')!;
    expect(preview.subParts.map((s) => s.offset)).toEqual([{ x: 0.5, y: -0.01, z: 0 }]);
    // the foot reaches 8 cm below its own origin, which sits 1 cm below the table's
    expect(preview.floorY).toBeCloseTo(0.09, 9);
    const box = new Box3().setFromObject(preview.mesh);
    expect(box.getSize(new Vector3()).x).toBeCloseTo(0.2, 6);
  });

  it('gives nothing for a name that resolves to nothing', () => {
    setPolygonSource({ resolve: () => null });
    expect(buildPolygonPreview('User/gone.dmesh')).toBeNull();
  });
});

const partIn = (scene: Object3D) => scene.children.find((c) => (c as Mesh).isMesh)!;

describe('part thumbnails', () => {
  function standIn() {
    const calls: { box: Box3; camera: PerspectiveCamera; size: [number, number]; clear: [Color, number] }[] = [];
    let size: [number, number] = [0, 0];
    let clear: [Color, number] = [new Color(), 0];
    const renderer: ThumbnailRenderer = {
      domElement: { toDataURL: () => 'data:image/png;base64,AAAA', addEventListener: () => {} } as unknown as HTMLCanvasElement,
      setPixelRatio: () => {},
      setSize: (w, h) => (size = [w, h]),
      setClearColor: (c, a) => (clear = [c, a]),
      clear: () => {},
      render: (scene, camera) => calls.push({ box: new Box3().setFromObject(partIn(scene)), camera, size, clear }),
      dispose: () => {},
    };
    return { renderer, calls };
  }

  it('looks at the part from (1, 0.7, 1) at the distance its size asks for', () => {
    const camera = thumbnailCamera(0.5, 128, 128);
    const expected = (0.5 / Math.sin(Math.PI / 12)) * 1.4;
    expect(camera.position.length()).toBeCloseTo(expected, 9);
    expect(camera.position.clone().normalize().toArray()).toEqual(new Vector3(1, 0.7, 1).normalize().toArray());
    expect([camera.fov, camera.near, camera.far]).toEqual([30, 0.01, 1000]);
    // tiny parts are framed as if 5 cm across
    expect(thumbnailCamera(0.001, 128, 128).position.length()).toBeCloseTo((0.05 / Math.sin(Math.PI / 12)) * 1.4, 9);
  });

  it('draws the centred part with one shared renderer', async () => {
    const { renderer, calls } = standIn();
    const factory = vi.fn(() => renderer);
    setThumbnailRendererFactory(factory);
    expect(await renderPartThumbnail(block)).toBe('data:image/png;base64,AAAA');
    expect(await renderPartThumbnail(block, { r: 0, g: 1, b: 0 }, { width: 512, height: 512, background: { color: '#ffffff' } })).toBe('data:image/png;base64,AAAA');
    expect(factory).toHaveBeenCalledTimes(1);
    expect(calls.map((c) => c.size)).toEqual([[128, 128], [512, 512]]);
    expect(calls[0].clear[1]).toBe(0);
    expect(calls[1].clear[1]).toBe(1);
    const box = calls[0].box;
    expect(box.getCenter(new Vector3()).length()).toBeCloseTo(0, 9);
    expect(calls[0].camera.position.length()).toBeCloseTo((box.getSize(new Vector3()).length() / 2 / Math.sin(Math.PI / 12)) * 1.4, 6);
  });

  it('gives empty text when no renderer can be made', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    setThumbnailRendererFactory(() => {
      throw new Error('no WebGL');
    });
    expect(await renderPartThumbnail(block)).toBe('');
  });
});
