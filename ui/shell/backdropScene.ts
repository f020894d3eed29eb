// The shelf that builds itself behind the start screens: its boards, palette and timing.

export interface BackdropPalette {
  skyTop: string;
  skyBottom: string;
  wood: string;
  edge: string;
  ambient: [string, number];
  directional: [string, number];
  fog: string;
  shadowOpacity: number;
}

export const BACKDROP_PALETTES: Record<'light' | 'dark', BackdropPalette> = {
  light: {
    skyTop: '#f3eee5',
    skyBottom: '#d8cdb7',
    wood: '#C9A877',
    edge: '#6B4A25',
    ambient: ['#FFF4DD', 0.65],
    directional: ['#FFF0D0', 0.85],
    fog: '#D8CDB7',
    shadowOpacity: 0.12,
  },
  dark: {
    skyTop: '#1c1814',
    skyBottom: '#2b2520',
    wood: '#6B5840',
    edge: '#2A2018',
    ambient: ['#554A3A', 0.4],
    directional: ['#FFCC88', 0.55],
    fog: '#2B2520',
    shadowOpacity: 0.22,
  },
};

const W = 600;
const H = 800;
const D = 250;
const T = 18;
const B = 4;
const I = W - 2 * T;
export const BACKDROP_HEIGHT = H;

export type Vec = [number, number, number];

export const BACKDROP_BOARDS: { size: Vec; centre: Vec }[] = [
  { size: [W, T, D], centre: [0, T / 2, 0] },
  { size: [W, T, D], centre: [0, H - T / 2, 0] },
  { size: [T, H, D], centre: [-W / 2 + T / 2, H / 2, 0] },
  { size: [T, H, D], centre: [W / 2 - T / 2, H / 2, 0] },
  { size: [I, T, D], centre: [0, H / 3, 0] },
  { size: [I, T, D], centre: [0, (2 * H) / 3, 0] },
  { size: [W, H, B], centre: [0, H / 2, -D / 2 + B / 2] },
];

export const BOARD_MOVE_MS = 1200;
export const BOARD_STAGGER_MS = 450;
export const HOLD_MS = 2200;
export const MOVE_PHASE_MS = BOARD_MOVE_MS + BOARD_STAGGER_MS * (BACKDROP_BOARDS.length - 1);
export const ORBIT_PERIOD_MS = 60000;
export const ORBIT_RADIUS = 1400;
export const ORBIT_HEIGHT = 700;

export type Phase = 'building' | 'built' | 'parting' | 'apart';
const NEXT: Record<Phase, Phase> = { building: 'built', built: 'parting', parting: 'apart', apart: 'building' };

export function phaseLength(phase: Phase): number {
  return phase === 'building' || phase === 'parting' ? MOVE_PHASE_MS : HOLD_MS;
}

/** Advances the cycle by `elapsed` ms from the start of `phase`; gives the phase and the time inside it. */
export function advancePhase(phase: Phase, elapsed: number): { phase: Phase; elapsed: number } {
  let current = phase;
  let rest = elapsed;
  while (rest >= phaseLength(current)) {
    rest -= phaseLength(current);
    current = NEXT[current];
  }
  return { phase: current, elapsed: rest };
}

export function easeInOutCubic(u: number): number {
  return u < 0.5 ? 4 * u * u * u : 1 - Math.pow(-2 * u + 2, 3) / 2;
}

export interface BoardPose {
  position: Vec;
  rotation: Vec;
}

export function boardStart(i: number): BoardPose {
  const n = BACKDROP_BOARDS.length;
  const a = (i / n) * 2 * Math.PI;
  const [x, y, z] = BACKDROP_BOARDS[i].centre;
  const s = (i + 1) * 13.37;
  return {
    position: [x + Math.cos(a) * 700, y + 600 + i * 50, z + Math.sin(a) * 700],
    rotation: [Math.sin(s) * 0.6, Math.cos(1.3 * s) * 0.8, Math.sin(0.7 * s) * 0.6],
  };
}

const lerp = (a: Vec, b: Vec, k: number): Vec => [a[0] + (b[0] - a[0]) * k, a[1] + (b[1] - a[1]) * k, a[2] + (b[2] - a[2]) * k];

/** Where board i stands at `elapsed` ms into `phase`. */
export function boardPose(i: number, phase: Phase, elapsed: number): BoardPose {
  const start = boardStart(i);
  const final: BoardPose = { position: BACKDROP_BOARDS[i].centre, rotation: [0, 0, 0] };
  if (phase === 'built') return final;
  if (phase === 'apart') return start;
  const [from, to] = phase === 'building' ? [start, final] : [final, start];
  const e = elapsed - i * BOARD_STAGGER_MS;
  if (e <= 0) return from;
  const k = easeInOutCubic(Math.min(1, e / BOARD_MOVE_MS));
  return { position: lerp(from.position, to.position, k), rotation: lerp(from.rotation, to.rotation, k) };
}

/** The orbiting camera's position at `sinceStart` ms. */
export function cameraPosition(sinceStart: number): Vec {
  const t = ((sinceStart % ORBIT_PERIOD_MS) / ORBIT_PERIOD_MS) * 2 * Math.PI;
  return [Math.sin(t) * ORBIT_RADIUS, ORBIT_HEIGHT, Math.cos(t) * ORBIT_RADIUS];
}
