import { describe, expect, it } from 'vitest';
import { Mesh, BoxGeometry, MeshBasicMaterial, Vector3 } from 'three';
import { CameraRig, HOME_CAMERA_POSITION, type OrbitLike } from './cameraRig';
import { ManualClock } from './frameClock';

function rigWithControls() {
  const clock = new ManualClock();
  const sounds: string[] = [];
  const rig = new CameraRig(clock, (s) => sounds.push(s));
  const controls: OrbitLike = { target: new Vector3(), object: rig.active, enabled: true, update: () => true };
  rig.attachControls(controls);
  rig.resize(800, 600);
  return { clock, rig, sounds, controls };
}

function viewDirection(rig: CameraRig): Vector3 {
  return rig.active.position.clone().sub(rig.target).normalize();
}

describe('preset views', () => {
  it.each([
    ['top', [0, 1, 0]],
    ['front', [0, 0, 1]],
    ['left', [-1, 0, 0]],
    ['back', [0, 0, -1]],
  ] as const)('F-key %s ends looking from the named side even when the orthographic switch comes at once', (view, dir) => {
    const { clock, rig } = rigWithControls();
    const distance = rig.active.position.distanceTo(rig.target);
    void rig.setPresetView(view);
    rig.setOrthographic(true);
    clock.run(400, 16);
    expect(rig.isOrthographic).toBe(true);
    const d = viewDirection(rig);
    expect(d.x).toBeCloseTo(dir[0], 2);
    expect(d.y).toBeCloseTo(dir[1], 2);
    expect(d.z).toBeCloseTo(dir[2], 2);
    expect(rig.active.position.distanceTo(rig.target)).toBeCloseTo(distance, 5);
  });

  it('takes 300 ms, eased out, and plays the sound', () => {
    const { clock, rig, sounds } = rigWithControls();
    const done = rig.setPresetView('front');
    let finished = false;
    void done.then(() => (finished = true));
    clock.run(150, 15);
    const halfway = viewDirection(rig);
    expect(halfway.z).toBeGreaterThan(0.5);
    expect(halfway.z).toBeLessThan(1 - 1e-3);
    clock.run(160, 16);
    return done.then(() => {
      expect(finished).toBe(true);
      expect(sounds).toEqual(['hyuin']);
    });
  });

  it('ignores unknown views', async () => {
    const { rig, sounds } = rigWithControls();
    const before = rig.active.position.clone();
    await rig.setPresetView('sideways');
    expect(rig.active.position.equals(before)).toBe(true);
    expect(sounds).toEqual([]);
  });
});

describe('orthographic switch', () => {
  it('matches the perspective framing', () => {
    const { rig } = rigWithControls();
    rig.setOrthographic(true);
    const d = HOME_CAMERA_POSITION.length();
    expect(rig.orthographic.top).toBeCloseTo(d * Math.tan((10 * Math.PI) / 180), 6);
    expect(rig.orthographic.right).toBeCloseTo(rig.orthographic.top * (800 / 600), 6);
    rig.setOrthographic(false);
    expect(rig.active).toBe(rig.perspective);
  });

  it('keeps the half height on resize and ignores a zero size', () => {
    const { rig } = rigWithControls();
    rig.setOrthographic(true);
    const top = rig.orthographic.top;
    rig.resize(1000, 500);
    expect(rig.orthographic.top).toBe(top);
    expect(rig.orthographic.right).toBeCloseTo(top * 2);
    rig.resize(0, 0);
    expect(rig.perspective.aspect).toBe(2);
  });
});

describe('home, pan and framing', () => {
  it('goes home without a sound when already there', async () => {
    const { rig, sounds } = rigWithControls();
    await rig.flyHome();
    expect(sounds).toEqual([]);
  });

  it('flies camera and target home together', async () => {
    const { clock, rig, sounds } = rigWithControls();
    rig.restoreCamera(new Vector3(5, 5, 5), new Vector3(1, 0, 1));
    const flight = rig.flyHome();
    clock.run(320, 16);
    await flight;
    expect(rig.active.position.distanceTo(HOME_CAMERA_POSITION)).toBeLessThan(1e-6);
    expect(rig.target.length()).toBeLessThan(1e-6);
    expect(sounds).toEqual(['hyuin']);
  });

  it('pans target and camera by the same offset, not for a tiny one', () => {
    const { rig } = rigWithControls();
    expect(rig.panCameraTo(new Vector3(0, 0, 0))).toBe(false);
    const before = rig.active.position.clone();
    expect(rig.panCameraTo(new Vector3(1, 0, 0))).toBe(true);
    expect(rig.active.position.x - before.x).toBeCloseTo(1);
    expect(rig.target.x).toBeCloseTo(1);
  });

  it('dollies until the preview fits', async () => {
    const { clock, rig } = rigWithControls();
    const box = new Mesh(new BoxGeometry(2, 2, 2), new MeshBasicMaterial());
    box.updateMatrixWorld();
    const flight = rig.ensureObjectsVisible([box], 800, 600);
    clock.run(320, 16);
    await flight;
    const r = Math.sqrt(3) * 1.4;
    const needed = r / Math.tan((10 * Math.PI) / 180);
    expect(rig.active.position.distanceTo(rig.target)).toBeCloseTo(needed, 3);
  });
});
