// The twelve orientations a new protractor can take, cycled by right clicks.
import { Quaternion, Vector3 } from 'three';

export const PROTRACTOR_PATTERN_COUNT = 12;

const X = new Vector3(1, 0, 0);
const Y = new Vector3(0, 1, 0);
const Z = new Vector3(0, 0, 1);

/** Patterns 5..8 stand up about x, 9..12 about z; each of the four then turns a quarter more about y. */
export function protractorPatternQuaternion(pattern: number): Quaternion {
  const n = Math.min(PROTRACTOR_PATTERN_COUNT, Math.max(1, Math.round(pattern) || 1));
  const first = new Quaternion();
  if (n >= 5 && n <= 8) first.setFromAxisAngle(X, Math.PI / 2);
  else if (n >= 9) first.setFromAxisAngle(Z, -Math.PI / 2);
  const turn = new Quaternion().setFromAxisAngle(Y, ((n - 1) % 4) * (Math.PI / 2));
  return first.multiply(turn).normalize();
}

export function nextProtractorDispPattern(pattern: number): number {
  return pattern >= PROTRACTOR_PATTERN_COUNT ? 1 : pattern + 1;
}

/** The drag label's text: one decimal and a degree sign. */
export function formatProtractorAngleLabel(angle: number): string {
  return `${angle.toFixed(1)}°`;
}
