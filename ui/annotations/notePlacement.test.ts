import { describe, expect, it } from 'vitest';
import { Quaternion, Vector3 } from 'three';
import {
  faceKeyFromMaterialIndex,
  fitPictureToFace,
  floorPictureSize,
  nextCommentDispPattern,
  picturePlacementOnFace,
  picturePlacementOnFloor,
  quaternionFromCommentDispPattern,
  textBoardFaceQuaternion,
} from './notePlacement';

const close = (a: number, b: number) => expect(a).toBeCloseTo(b, 9);
const normalOf = (q: { x: number; y: number; z: number; w: number }, local = new Vector3(0, 1, 0)) =>
  local.clone().applyQuaternion(new Quaternion(q.x, q.y, q.z, q.w));

describe('fitPictureToFace', () => {
  it.each([
    // 4:3 on a 600 × 300 mm face, then after a quarter turn
    [0.6, 0.3, 4 / 3, 0, 0.4, 0.3],
    [0.6, 0.3, 4 / 3, 1, 0.3, 0.225],
    [0.6, 0.3, 4 / 3, 2, 0.4, 0.3],
    [0.6, 0.3, 4 / 3, 3, 0.3, 0.225],
    // a tall image on a square face fills the depth
    [0.5, 0.5, 0.5, 0, 0.25, 0.5],
    // a wide image on a square face fills the width
    [0.5, 0.5, 2, 0, 0.5, 0.25],
    // a bad ratio counts as square
    [0.4, 0.2, 0, 0, 0.2, 0.2],
  ])('face %s × %s, ratio %s, step %s gives %s × %s', (w, d, a, step, width, depth) => {
    const size = fitPictureToFace(w, d, a, step);
    close(size.width, width);
    close(size.depth, depth);
  });
});

describe('pictures on the floor and on faces', () => {
  it.each([
    [2, 0.3, 0.15],
    [0.5, 0.15, 0.3],
    [1, 0.3, 0.3],
  ])('ratio %s lies %s × %s on the floor', (a, width, depth) => {
    const s = floorPictureSize(a);
    close(s.width, width);
    close(s.depth, depth);
    const p = picturePlacementOnFloor({ x: 1, y: 0.7, z: -2 }, a, 0);
    expect(p.position).toEqual({ x: 1, y: 0, z: -2 });
  });

  const board = { size: { x: 0.6, y: 0.02, z: 0.3 }, position: { x: 1, y: 0.5, z: 0 }, quaternion: { x: 0, y: 0, z: 0, w: 1 } };

  it('lies on the top face at its centre, 400 × 300 for a 4:3 image, and 300 × 225 after a quarter turn', () => {
    const p = picturePlacementOnFace(board, 2, 4 / 3, 0);
    close(p.position.y, 0.51);
    close(p.size.x, 0.4);
    close(p.size.z, 0.3);
    const n = normalOf(p.quaternion);
    close(n.y, 1);
    const turned = picturePlacementOnFace(board, 2, 4 / 3, 1);
    close(turned.size.x, 0.3);
    close(turned.size.z, 0.225);
  });

  it.each([
    [0, [1, 0, 0]],
    [1, [-1, 0, 0]],
    [3, [0, -1, 0]],
    [4, [0, 0, 1]],
    [5, [0, 0, -1]],
  ])('face %s: the picture faces outwards', (index, [x, y, z]) => {
    const p = picturePlacementOnFace(board, index, 1, 0);
    const n = normalOf(p.quaternion);
    close(n.x, x);
    close(n.y, y);
    close(n.z, z);
  });

  it('follows the part turned about y', () => {
    const q = new Quaternion().setFromAxisAngle(new Vector3(0, 1, 0), Math.PI / 2);
    const p = picturePlacementOnFace({ ...board, quaternion: { x: q.x, y: q.y, z: q.z, w: q.w } }, 0, 1, 0);
    // the part's +x face now faces −z
    close(p.position.z, -0.3);
    close(normalOf(p.quaternion).z, -1);
  });
});

describe('comment patterns', () => {
  it('eight right clicks come back to the first pattern', () => {
    let n = 1;
    for (let i = 0; i < 8; i++) n = nextCommentDispPattern(n);
    expect(n).toBe(1);
  });

  it.each([
    [1, [0, 0, 1]],
    [2, [1, 0, 0]],
    [3, [0, 0, -1]],
    [4, [-1, 0, 0]],
    [5, [0, 1, 0]],
    [7, [0, 1, 0]],
  ])('pattern %s faces %j', (n, [x, y, z]) => {
    const v = new Vector3(0, 0, 1).applyQuaternion(quaternionFromCommentDispPattern(n));
    close(v.x, x);
    close(v.y, y);
    close(v.z, z);
  });

  it('flat patterns turn about their normal', () => {
    const x5 = new Vector3(1, 0, 0).applyQuaternion(quaternionFromCommentDispPattern(5));
    const x6 = new Vector3(1, 0, 0).applyQuaternion(quaternionFromCommentDispPattern(6));
    close(x5.x, 1);
    close(x6.z, -1);
  });
});

describe('text boards and face keys', () => {
  it('a text board on a side face takes the face normal as its +y', () => {
    const q = textBoardFaceQuaternion(new Vector3(-1, 0, 0), 1);
    const n = new Vector3(0, 1, 0).applyQuaternion(q);
    close(n.x, -1);
  });

  it.each([
    [0, '+X'],
    [1, '-X'],
    [2, '+Y'],
    [5, '-Z'],
    [6, '+Y'],
    [undefined, '+Y'],
  ])('material index %s is %s', (index, key) => {
    expect(faceKeyFromMaterialIndex(index)).toBe(key);
  });
});
