// Keys and the wheel on the viewport: walk-through movement, typed values for
// the gizmo, the camera keys, trackpad panning and turning, then the command
// registry and the few keys the viewport answers itself.
import type { OrbitControls } from 'three/examples/jsm/controls/OrbitControls.js';
import { notify } from '../foundation/notify';
import { t } from '../foundation/i18n';
import { settingsStore } from '../foundation/settingsStore';
import { appModeStore } from '../model/appModeStore';
import { editorStore } from '../model/editorStore';
import { objectStore } from '../model/objectStore';
import type { FrameClock } from './frameClock';
import type { ManipulatorPort } from './manipulatorPort';
import { applyWheelAction, cameraKeyOf, wheelAction, type CameraKeys } from './navigation';
import type { WalkthroughController } from './walkthrough';
import { walkthroughStore } from './walkthrough';
import { isWheelEditTarget, WheelEdits, type WheelEditTarget } from './wheelEdits';

/** The command registry's key handling: true when a command took the key. */
export type CommandKeyHandler = (event: KeyboardEvent, appMode: string) => boolean;

export interface KeysHost {
  readonly controls: OrbitControls | null;
  readonly renderer: { domElement: HTMLCanvasElement } | null;
  readonly manipulator: ManipulatorPort | null;
  /** Shift held during a gizmo drag inverts the snapping. */
  setSnapInverted(held: boolean): void;
  readonly walkthrough: WalkthroughController;
  readonly cameraKeys: CameraKeys;
  readonly clock: FrameClock;
  performRedo(): void;
  /** The gizmos' side of wheel edits (plugged in with the manipulator). */
  readonly wheelEditTarget: WheelEditTarget | null;
  /** Where undo, redo and unmount end a pending wheel series. */
  setWheelEditCommitter(commit: (() => void) | null): void;
}

const MOTION_PASS_CTRL = new Set(['KeyZ', 'KeyY', 'KeyS', 'KeyO']);
const MOTION_PASS_PLAIN = new Set(['Escape', 'ShiftLeft', 'ShiftRight', 'KeyV', 'KeyR']);

function isTextField(target: EventTarget | null): boolean {
  const el = target as HTMLElement | null;
  if (!el || typeof el.tagName !== 'string') return false;
  const tag = el.tagName.toLowerCase();
  return tag === 'input' || tag === 'textarea' || el.isContentEditable === true;
}

function isMacPlatform(): boolean {
  return typeof navigator !== 'undefined' && /Mac/i.test(navigator.platform ?? navigator.userAgent ?? '');
}

/** A placement tool's own keys (Enter, Escape) before the defaults; true when taken. */
export type ToolKeyHook = (tool: string, event: KeyboardEvent) => boolean;

export class EngineKeys {
  commandKeyHandler: CommandKeyHandler | null = null;
  readonly toolKeyHooks: ToolKeyHook[] = [];
  /** Wheel steps on a hovered handle: the manipulator takes them when it is a `WheelEditTarget`. */
  readonly wheelEdits: WheelEdits;

  constructor(private readonly host: KeysHost) {
    this.wheelEdits = new WheelEdits(host.clock, () => {
      if (host.wheelEditTarget) return host.wheelEditTarget;
      const port = host.manipulator;
      return isWheelEditTarget(port) ? port : null;
    });
    host.setWheelEditCommitter(() => this.wheelEdits.commit());
  }

  /** Trackpad panning and turning first, then a wheel edit on a hovered handle, else the orbit zoom. */
  onWheel(event: WheelEvent): void {
    if (this.tryTrackpadPanOrRotate(event)) {
      event.preventDefault();
      event.stopImmediatePropagation();
      return;
    }
    if (!this.host.renderer) return;
    this.wheelEdits.onWheel(event);
  }

  /** True when the wheel event panned or rotated (and must not zoom). */
  tryTrackpadPanOrRotate(event: WheelEvent): boolean {
    const controls = this.host.controls;
    const renderer = this.host.renderer;
    if (!controls || !renderer) return false;
    const action = wheelAction(event, settingsStore.getState().viewNavStyle);
    if (action.kind === 'zoom') return false;
    applyWheelAction(controls, action, renderer.domElement.clientHeight);
    return true;
  }

  onKeyDown(event: KeyboardEvent): void {
    const ctrl = event.ctrlKey || event.metaKey;
    if (ctrl && event.code === 'KeyR') {
      event.preventDefault();
      return;
    }
    if (isTextField(event.target)) return;
    const walkthrough = this.host.walkthrough;
    if (walkthrough.active) {
      if (event.key === 'Escape') walkthroughStore.getState().exit();
      else walkthrough.setMovementKey(event.key, true);
      event.preventDefault();
      return;
    }
    const port = this.host.manipulator;
    if (port && event.key.length === 1 && /[0-9+\-.*/]/.test(event.key) && !ctrl && !event.altKey) {
      if (port.beginInputWithChar(event.key, editorStore.getState().toolMode === 'edge')) {
        event.preventDefault();
        return;
      }
    }
    const camKey = cameraKeyOf(event.code);
    if (camKey && !ctrl && !event.altKey && !event.shiftKey && !event.repeat) {
      if (camKey === 'space') event.preventDefault();
      this.host.cameraKeys.set(camKey, true, port?.isDragging() ?? false);
      return;
    }
    if (event.key === 'Shift' && !ctrl && port?.isDragging()) this.host.setSnapInverted(true);
    const mode = appModeStore.getState().appMode;
    if (mode === 'cutlist' || mode === 'print') return;
    if (mode === 'movable') {
      const passes = ctrl ? MOTION_PASS_CTRL.has(event.code) : MOTION_PASS_PLAIN.has(event.code);
      if (!passes) return;
    }
    if (isMacPlatform() && event.altKey && !ctrl && event.code === 'KeyH') {
      event.preventDefault();
      applyVisibilityShortcut(event.shiftKey);
      return;
    }
    if (!ctrl) {
      const tool = editorStore.getState().toolMode;
      for (const hook of this.toolKeyHooks) {
        if (hook(tool, event)) {
          event.preventDefault();
          return;
        }
      }
    }
    if (this.commandKeyHandler?.(event, mode)) return;
    if (ctrl && event.shiftKey && event.code === 'KeyZ') {
      event.preventDefault();
      this.host.performRedo();
      return;
    }
    if (ctrl) return;
    if (event.key === 'Escape') {
      const tool = editorStore.getState().toolMode;
      if (tool !== 'move' && tool !== 'rotate' && tool !== 'scale' && tool !== 'edge') editorStore.getState().setToolMode('move');
      else editorStore.getState().clearSelection();
      return;
    }
    if (event.key === 'Delete' || event.key === 'Backspace') {
      objectStore.getState().removeSelectedObjects();
    }
  }

  onKeyUp(event: KeyboardEvent): void {
    const camKey = cameraKeyOf(event.code);
    if (camKey) this.host.cameraKeys.set(camKey, false, this.host.manipulator?.isDragging() ?? false);
    if (isTextField(event.target)) return;
    if (this.host.walkthrough.active) {
      this.host.walkthrough.setMovementKey(event.key, false);
      return;
    }
    if (event.key === 'Shift') this.host.setSnapInverted(false);
  }
}

/** Alt+H hides the selection, Alt+Shift+H shows every hidden object; one undo step each. */
export function applyVisibilityShortcut(showAll: boolean): void {
  const store = objectStore.getState();
  if (showAll) {
    const hidden = store.objects.filter((m) => !m.visible);
    if (hidden.length === 0) {
      notify(t('notify.noHidden'), { severity: 'info', duration: 1500 });
      return;
    }
    store.saveSnapshot();
    for (const m of hidden) store.updateObject(m.id, { visible: true });
    store.commitPendingSnapshot();
    notify(t('notify.showHidden', { count: hidden.length }), { severity: 'success', duration: 1500 });
    return;
  }
  const ids = editorStore.getState().selectedObjectIds;
  if (ids.length === 0) return;
  store.saveSnapshot();
  for (const id of ids) store.updateObject(id, { visible: false });
  editorStore.getState().clearSelection();
  store.commitPendingSnapshot();
}
