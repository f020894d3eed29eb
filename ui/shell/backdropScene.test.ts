import { describe, expect, it } from 'vitest';
import { BACKDROP_BOARDS, advancePhase, boardPose, boardStart, cameraPosition, easeInOutCubic, MOVE_PHASE_MS } from './backdropScene';

describe('backdrop timing', () => {
  it('cycles 3900 building, 2200 built, 3900 parting, 2200 apart', () => {
    expect(MOVE_PHASE_MS).toBe(3900);
    expect(advancePhase('building', 3899)).toEqual({ phase: 'building', elapsed: 3899 });
    expect(advancePhase('building', 3900)).toEqual({ phase: 'built', elapsed: 0 });
    expect(advancePhase('building', 3900 + 2200 + 100)).toEqual({ phase: 'parting', elapsed: 100 });
    expect(advancePhase('building', 3900 + 2200 + 3900 + 2200)).toEqual({ phase: 'building', elapsed: 0 });
  });

  it('moves each board after its stagger with the cubic ease', () => {
    expect(easeInOutCubic(0.25)).toBeCloseTo(0.0625);
    expect(easeInOutCubic(0.75)).toBeCloseTo(0.9375);
    // board 2 waits 900 ms before it starts
    expect(boardPose(2, 'building', 900)).toEqual(boardStart(2));
    expect(boardPose(2, 'building', 900 + 1200).position).toEqual(BACKDROP_BOARDS[2].centre);
    const half = boardPose(0, 'building', 600);
    const start = boardStart(0).position;
    expect(half.position[1]).toBeCloseTo(start[1] + (BACKDROP_BOARDS[0].centre[1] - start[1]) * 0.5);
    expect(boardPose(3, 'built', 10)).toEqual({ position: BACKDROP_BOARDS[3].centre, rotation: [0, 0, 0] });
    expect(boardPose(3, 'parting', 0).position).toEqual(BACKDROP_BOARDS[3].centre);
  });

  it('starts board 0 700 to the side and 600 above', () => {
    expect(boardStart(0).position).toEqual([700, 9 + 600, 0]);
  });

  it('orbits once a minute', () => {
    expect(cameraPosition(0)).toEqual([0, 700, 1400]);
    expect(cameraPosition(15000)[0]).toBeCloseTo(1400);
    expect(cameraPosition(60000)[2]).toBeCloseTo(1400);
  });
});
