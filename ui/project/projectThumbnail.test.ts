// @vitest-environment happy-dom
import { OrthographicCamera, PerspectiveCamera, type Camera } from 'three';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { EditorEngine } from '../viewport/EditorEngine';
import { freshEngine } from '../viewport/testEngine';
import { renderProjectThumbnail, setThumbnailRendererFactory, type ThumbnailRenderer } from './projectThumbnail';

/** Records the view at the moment of drawing. */
function recordingRenderer(url: string | (() => string), seen: string[]): ThumbnailRenderer {
  return {
    render: (_scene, camera: Camera) => {
      if (camera instanceof PerspectiveCamera) seen.push(`aspect ${camera.aspect}`);
      if (camera instanceof OrthographicCamera) seen.push(`x ${camera.left}..${camera.right} y ${camera.bottom}..${camera.top}`);
    },
    domElement: { toDataURL: (type?: string, quality?: number) => (typeof url === 'string' ? `${url}|${type}|${quality}` : url()) },
  };
}

beforeEach(() => {
  freshEngine();
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => {
  setThumbnailRendererFactory(null);
  EditorEngine.resetInstance();
  vi.restoreAllMocks();
});

describe('the project thumbnail', () => {
  it('draws a perspective view square and gives the camera its aspect back', () => {
    const camera = EditorEngine.getInstance().getActiveCamera() as PerspectiveCamera;
    camera.aspect = 1.6;
    const seen: string[] = [];
    setThumbnailRendererFactory(() => recordingRenderer('data:image/webp;base64,UklG', seen));
    expect(renderProjectThumbnail()).toBe('data:image/webp;base64,UklG|image/webp|0.9');
    expect(seen).toEqual(['aspect 1']);
    expect(camera.aspect).toBe(1.6);
  });

  it('draws an orthographic view square around its centre and restores it', () => {
    const engine = EditorEngine.getInstance();
    engine.enterOrthographicWithFace('front');
    engine.applyOrthoFrustum({ left: -1, right: 5, top: 1, bottom: -1 }, 1);
    const seen: string[] = [];
    setThumbnailRendererFactory(() => recordingRenderer('data:image/png;base64,iVBO', seen));
    expect(renderProjectThumbnail('image/png', 1)).toBe('data:image/png;base64,iVBO|image/png|1');
    expect(seen).toEqual(['x 1..3 y -1..1']);
    expect(engine.getOrthoFrustum()).toEqual({ left: -1, right: 5, top: 1, bottom: -1 });
  });

  it.each([
    ['a result that is not an image data URL', () => 'data:,'],
    ['a failing read', (): string => {
      throw new Error('tainted');
    }],
  ])('gives "" for %s and still restores the camera', (_name, url) => {
    const camera = EditorEngine.getInstance().getActiveCamera() as PerspectiveCamera;
    camera.aspect = 2;
    setThumbnailRendererFactory(() => recordingRenderer(url, []));
    expect(renderProjectThumbnail()).toBe('');
    expect(camera.aspect).toBe(2);
  });

  it('tries to make its renderer once: a failure is remembered', () => {
    const factory = vi.fn((): ThumbnailRenderer => {
      throw new Error('no WebGL');
    });
    setThumbnailRendererFactory(factory);
    expect(renderProjectThumbnail()).toBe('');
    expect(renderProjectThumbnail()).toBe('');
    expect(factory).toHaveBeenCalledTimes(1);
  });

  it('makes its renderer on first use and keeps it', () => {
    const factory = vi.fn(() => recordingRenderer('data:image/webp;base64,A', []));
    setThumbnailRendererFactory(factory);
    renderProjectThumbnail();
    renderProjectThumbnail();
    expect(factory).toHaveBeenCalledTimes(1);
  });
});
