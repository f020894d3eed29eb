// Orbit controls set-up, the camera keys that take over the mouse buttons, and
// the trackpad and mouse-wheel styles.
import { MOUSE, type Camera } from 'three';
import { OrbitControls } from 'three/examples/jsm/controls/OrbitControls.js';
import type { ViewNavStyle } from '../foundation/settingsKeys';

export type MouseButtons = OrbitControls['mouseButtons'];

export const DEFAULT_MOUSE_BUTTONS: Readonly<MouseButtons> = Object.freeze({ LEFT: null, MIDDLE: MOUSE.PAN, RIGHT: MOUSE.ROTATE });

export function createOrbitControls(camera: Camera, element: HTMLElement): OrbitControls {
  const controls = new OrbitControls(camera, element);
  controls.enableDamping = true;
  controls.dampingFactor = 0.5;
  controls.zoomToCursor = true;
  controls.target.set(0, 0, 0);
  controls.mouseButtons = { ...DEFAULT_MOUSE_BUTTONS };
  controls.update();
  return controls;
}

export type CameraKey = 'space' | 'z' | 'x';

const CAMERA_KEY_BUTTONS: Record<CameraKey, MouseButtons> = {
  space: { LEFT: MOUSE.PAN, MIDDLE: MOUSE.PAN, RIGHT: MOUSE.DOLLY },
  z: { LEFT: MOUSE.DOLLY, MIDDLE: MOUSE.PAN, RIGHT: MOUSE.ROTATE },
  x: { LEFT: MOUSE.ROTATE, MIDDLE: MOUSE.PAN, RIGHT: MOUSE.ROTATE },
};

export function cameraKeyOf(code: string): CameraKey | null {
  if (code === 'Space') return 'space';
  if (code === 'KeyZ') return 'z';
  if (code === 'KeyX') return 'x';
  return null;
}

/** Space, Z and X held alone take over the mouse buttons; anything else gives them back. */
export class CameraKeys {
  readonly held: Record<CameraKey, boolean> = { space: false, z: false, x: false };
  private saved: MouseButtons | null = null;
  modeActive = false;

  constructor(private readonly controls: () => { mouseButtons: MouseButtons } | null) {}

  set(key: CameraKey, down: boolean, dragging: boolean): void {
    this.held[key] = down;
    this.apply(dragging);
  }

  reset(): void {
    this.held.space = this.held.z = this.held.x = false;
    this.apply(false);
  }

  apply(dragging: boolean): void {
    const controls = this.controls();
    const down = (Object.keys(this.held) as CameraKey[]).filter((k) => this.held[k]);
    const on = down.length === 1 && !dragging;
    if (on) {
      if (controls) {
        if (!this.saved) this.saved = { ...controls.mouseButtons };
        controls.mouseButtons = { ...CAMERA_KEY_BUTTONS[down[0]] };
      }
      this.modeActive = true;
      return;
    }
    if (controls && this.saved) controls.mouseButtons = { ...this.saved };
    this.saved = null;
    this.modeActive = false;
  }
}

export type WheelAction = { kind: 'zoom' } | { kind: 'pan'; dx: number; dy: number } | { kind: 'rotate'; dx: number; dy: number };

export interface WheelLike {
  deltaX: number;
  deltaY: number;
  deltaMode?: number;
  ctrlKey: boolean;
  shiftKey: boolean;
}

/** What a wheel event does: left to the controls' zoom, or a pan or rotation of ours. */
export function wheelAction(event: WheelLike, style: ViewNavStyle | null): WheelAction {
  const dx = event.deltaX;
  const dy = event.deltaY;
  if (event.ctrlKey) return { kind: 'zoom' };
  const pixelMode = (event.deltaMode ?? 0) === 0;
  const smallPixelStep = pixelMode && Math.abs(dy) < 50;
  if (dx === 0 && !smallPixelStep) return { kind: 'zoom' };
  if (style === 'mouse' && !event.shiftKey) {
    return Math.abs(dx) > Math.abs(dy) ? { kind: 'pan', dx: -dx, dy: -dy } : { kind: 'zoom' };
  }
  if (style !== 'mouse' && event.shiftKey) return { kind: 'rotate', dx, dy };
  return { kind: 'pan', dx: -dx, dy: -dy };
}

/** Carries out a pan or rotation on the controls. */
export function applyWheelAction(controls: OrbitControls, action: WheelAction, canvasHeight: number): void {
  if (action.kind === 'pan') controls.pan(action.dx, action.dy);
  else if (action.kind === 'rotate') {
    const h = canvasHeight > 0 ? canvasHeight : 1;
    controls.rotateLeft(-(2 * Math.PI * action.dx * controls.rotateSpeed) / h);
    controls.rotateUp(-(2 * Math.PI * action.dy * controls.rotateSpeed) / h);
  }
}
