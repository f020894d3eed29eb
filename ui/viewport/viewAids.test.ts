import { describe, expect, it } from 'vitest';
import { Vector2, Vector3 } from 'three';
import { AXIS_LIFT_M, FloorGrid, gridHalfCells } from './floorGrid';
import { SpaceNavigation, fitLabelFontSize, labelAvailableWidth } from './viewCube';
import { floorColorFor, floorLiftScale, SceneStage } from './sceneStage';

describe('FloorGrid', () => {
  it.each([
    [1, 5, 50, 0.2],
    [0.3, 4, 136, 0.075],
    [1, 1, 10, 1],
    [5, 10, 20, 0.5],
  ])('pitch %s m with %s divisions has %s sub cells of %s m to each side', (pitch, div, half, r) => {
    expect(gridHalfCells(pitch, div)).toBe(half);
    const grid = new FloorGrid();
    grid.rebuild(pitch, div);
    const { sub, main } = grid.lineCounts();
    // 2 * half lines per direction without the axis; every div-th is a main line
    const mainPerDirection = (2 * half) / div;
    expect(main).toBe(2 * mainPerDirection);
    expect(sub).toBe(2 * (2 * half - mainPerDirection));
    expect(half * r).toBeGreaterThanOrEqual(10 - 1e-9);
  });

  it('ignores bad arguments and unchanged ones', () => {
    const grid = new FloorGrid();
    expect(grid.rebuild(-1, 2)).toBe(false);
    expect(grid.rebuild(1, 2.5)).toBe(false);
    expect(grid.rebuild(1, 2)).toBe(true);
    expect(grid.rebuild(1, 2)).toBe(false);
  });

  it('lifts the axes with the floor lift, clamped', () => {
    const grid = new FloorGrid();
    grid.setLiftScale(0.5);
    const axes = grid.group.children[2];
    expect(axes.position.y).toBeCloseTo(AXIS_LIFT_M * 0.5);
    grid.setLiftScale(4);
    expect(axes.position.y).toBeCloseTo(AXIS_LIFT_M);
  });

  it('takes theme colours; sub lines follow main when not given', () => {
    const grid = new FloorGrid();
    grid.setLineColors(0x123456);
    expect(grid.mainColor().getHex()).toBe(0x123456);
    grid.setAxisColors([0, 1, 0], [1, 0, 1]);
    expect(grid.axisColors().x).toEqual([0, 1, 0]);
  });
});

describe('floor', () => {
  it('lifts to about half at 3 degrees above the horizon', () => {
    const a = (3 * Math.PI) / 180;
    const s = floorLiftScale(new Vector3(Math.cos(a) * 5, Math.sin(a) * 5, 0), new Vector3());
    expect(s).toBeCloseTo(0.52, 2);
    expect(floorLiftScale(new Vector3(0, 5, 0.01), new Vector3())).toBe(1);
  });

  it('moves floor planes only for changes of 0.01 or more', () => {
    const stage = new SceneStage();
    stage.updateFloorLift(0.995);
    expect(stage.floor.position.y).toBeCloseTo(-0.002);
    stage.updateFloorLift(0.5);
    expect(stage.floor.position.y).toBeCloseTo(-0.001);
    expect(stage.shadowCatcher.position.y).toBeCloseTo(-0.0005);
  });

  it('caps the floor colour at white', () => {
    expect(floorColorFor(0xffffff).getHex()).toBe(0xffffff);
  });

  it('follow lights sit at the camera; otherwise offset from the target', () => {
    const stage = new SceneStage();
    const camera = { position: new Vector3(0, 2, 4) } as never;
    stage.updateFollowLights(camera, new Vector3(1, 0, 0), true);
    expect(stage.keyLight.position.toArray()).toEqual([0, 2, 4]);
    stage.updateFollowLights(camera, new Vector3(1, 0, 0), false);
    expect(stage.keyLight.position.toArray()).toEqual([6, 8, 5]);
    expect(stage.keyLight.target.position.toArray()).toEqual([1, 0, 0]);
  });
});

describe('view cube', () => {
  const cube = () => new SpaceNavigation((face) => face);

  it('gives the face under a click in the perspective display', () => {
    const c = cube();
    c.followMainCamera(new Vector3(0, 0, 10), new Vector3());
    expect(c.CheckFaceClick(new Vector2(0, 0))).toBe('front');
    expect(c.CheckFaceClick(new Vector2(0, 0.15))).toBe('front');
    expect(c.CheckFaceClick(new Vector2(0.95, 0.95))).toBeNull();
  });

  it('locked to the front, the centre gives nothing and the strips their neighbours', () => {
    const c = cube();
    c.SetViewMode(true, 'front');
    expect(c.CheckFaceClick(new Vector2(0, 0))).toBeNull();
    expect(c.CheckFaceClick(new Vector2(0, 0.4))).toBe('top');
    expect(c.CheckFaceClick(new Vector2(0, -0.4))).toBe('bottom');
    expect(c.CheckFaceClick(new Vector2(-0.4, 0))).toBe('left');
    expect(c.CheckFaceClick(new Vector2(0.4, 0))).toBe('right');
  });

  it('locked to the top, the strip towards the front leads to the front', () => {
    const c = cube();
    c.SetViewMode(true, 'top');
    // looking down with +y up on screen: the front (+z) is at the bottom of the square
    expect(c.CheckFaceClick(new Vector2(0, -0.4))).toBe('front');
    expect(c.CheckFaceClick(new Vector2(0, 0.4))).toBe('back');
  });

  it('hovers all pieces of a face in perspective, one strip in the orthographic display', () => {
    const c = cube();
    c.followMainCamera(new Vector3(0, 0, 10), new Vector3());
    c.UpdateHover(new Vector2(0, 0));
    expect(c.hoveredFaces()).toEqual(['front']);
    c.SetViewMode(true, 'front');
    c.UpdateHover(new Vector2(0, 0));
    expect(c.hoveredFaces()).toEqual([]);
    c.UpdateHover(new Vector2(0, 0.4));
    expect(c.hoveredFaces()).toEqual(['top']);
  });

  it('fits labels: narrower room for two ideographs, sizes within 12..128', () => {
    expect(labelAvailableWidth('平面')).toBeCloseTo(256 * 0.7);
    expect(labelAvailableWidth('左側面')).toBeCloseTo(256 * 0.9);
    expect(labelAvailableWidth('Top')).toBeCloseTo(256 * 0.9);
    const width = (text: string) => (px: number) => px * 0.6 * text.length;
    const fitted = fitLabelFontSize(width('Bottom'), 230.4);
    expect(width('Bottom')(fitted)).toBeLessThanOrEqual(230.4);
    expect(width('Bottom')(fitted + 1)).toBeGreaterThan(230.4);
    expect(fitLabelFontSize(() => 1, 100)).toBe(128);
    expect(fitLabelFontSize(() => 1e6, 100)).toBeLessThanOrEqual(12);
  });
});
