// The value balloon beside a gizmo handle: a small value box that expands into
// a field with − and + buttons. The engine drives it through this class; the
// React view only draws its state.
import { createRoot, type Root } from 'react-dom/client';
import { flushSync } from 'react-dom';
import { applyInputValue } from './applyInputValue';
import {
  balloonFieldText,
  REPEAT_INITIAL_DELAY_MS,
  REPEAT_INTERVAL_MS,
  canStepDown,
  canStepUp,
  type BalloonContext,
  type BalloonState,
  type ScreenPoint,
} from './balloonContext';
import { ManipulatorBalloonView } from './ManipulatorBalloonView';

const HIDDEN: Omit<BalloonState, 'version' | 'persistent'> = {
  visible: false,
  point: { x: 0, y: 0 },
  context: null,
  expanded: false,
  subLabel: null,
  fieldText: '',
  selectField: false,
};

export class ManipulatorBalloon {
  private state: BalloonState = { ...HIDDEN, persistent: false, version: 0 };
  private readonly listeners = new Set<() => void>();
  private element: HTMLDivElement | null = null;
  private root: Root | null = null;
  private repeatTimer: ReturnType<typeof setTimeout> | null = null;
  private releaseListener: (() => void) | null = null;

  // ---- state for the view

  getState = (): BalloonState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private set(patch: Partial<BalloonState>): void {
    this.state = { ...this.state, ...patch, version: this.state.version + 1 };
    for (const listener of [...this.listeners]) listener();
  }

  // ---- the engine's operations

  /** Renders into the viewport element (once; a later call moves it). */
  attach(parent: HTMLElement): void {
    if (!this.element) {
      this.element = parent.ownerDocument.createElement('div');
      this.root = createRoot(this.element);
      const root = this.root;
      flushSync(() => root.render(<ManipulatorBalloonView balloon={this} />));
    }
    if (this.element.parentElement !== parent) parent.appendChild(this.element);
  }

  show(point: ScreenPoint, context: BalloonContext): void {
    this.set({ visible: true, point: { ...point }, context: { ...context } });
  }

  updateValue(value: number): void {
    const context = this.state.context;
    if (!context) return;
    this.set({ context: { ...context, currentValue: value } });
  }

  setSubLabel(text: string | null): void {
    this.set({ subLabel: text || null });
  }

  setScreenPos(point: ScreenPoint): void {
    if (point.x === this.state.point.x && point.y === this.state.point.y) return;
    this.set({ point: { ...point } });
  }

  /** Hides unless persistent. */
  hide(): void {
    if (!this.state.persistent) this.forceHide();
  }

  forceHide(): void {
    this.stopRepeat();
    this.set({ ...HIDDEN, persistent: false });
  }

  setPersistent(on: boolean): void {
    if (on !== this.state.persistent) this.set({ persistent: on });
  }

  get isVisible(): boolean {
    return this.state.visible;
  }
  get isExpanded(): boolean {
    return this.state.expanded;
  }
  get isPersistent(): boolean {
    return this.state.persistent;
  }

  /** True when (x, y), relative to the parent element, lies on one of the balloon's boxes. */
  hitTestScreen(x: number, y: number): boolean {
    if (!this.state.visible || !this.element) return false;
    const parent = this.element.parentElement;
    if (!parent) return false;
    const origin = parent.getBoundingClientRect();
    for (const box of this.element.querySelectorAll('.manipulator-balloon')) {
      const r = box.getBoundingClientRect();
      const bx = r.left - origin.left;
      const by = r.top - origin.top;
      if (x >= bx && x <= bx + r.width && y >= by && y <= by + r.height) return true;
    }
    return false;
  }

  /** A character typed while the balloon shows a value opens the field with it; true when taken. */
  beginInputWithChar(char: string): boolean {
    const s = this.state;
    if (!s.visible || s.expanded || !s.context) return false;
    this.set({ expanded: true, fieldText: char, selectField: false });
    return true;
  }

  expand(): void {
    const context = this.state.context;
    if (!this.state.visible || !context) return;
    this.set({ expanded: true, fieldText: balloonFieldText(context.currentValue, context.unit), selectField: true });
  }

  collapse(): void {
    this.stopRepeat();
    if (this.state.expanded) this.set({ expanded: false });
  }

  dispose(): void {
    this.stopRepeat();
    const root = this.root;
    this.root = null;
    if (root) flushSync(() => root.unmount());
    this.element?.remove();
    this.element = null;
    this.listeners.clear();
  }

  // ---- the view's events

  setFieldText(text: string): void {
    this.set({ fieldText: text, selectField: false });
  }

  /** Enter or Tab: applies the field's value and collapses; unreadable text shows the value again. */
  commitField(): void {
    const context = this.state.context;
    if (!context) return;
    const result = applyInputValue(this.state.fieldText, context);
    if (result.kind === 'applied') this.updateValue(result.value);
    const current = this.state.context ?? context;
    this.set({ fieldText: balloonFieldText(current.currentValue, current.unit), expanded: false });
  }

  /** A press on − (−1) or + (+1): one step now, then repeats until the button is released anywhere. */
  pressStep(direction: 1 | -1): void {
    this.stopRepeat();
    if (!this.step(direction)) return;
    const view = this.element?.ownerDocument.defaultView;
    if (view) {
      const release = () => this.stopRepeat();
      view.addEventListener('mouseup', release);
      view.addEventListener('touchend', release);
      view.addEventListener('touchcancel', release);
      this.releaseListener = () => {
        view.removeEventListener('mouseup', release);
        view.removeEventListener('touchend', release);
        view.removeEventListener('touchcancel', release);
      };
    }
    const repeat = () => {
      if (!this.step(direction)) {
        this.stopRepeat();
        return;
      }
      this.repeatTimer = setTimeout(repeat, REPEAT_INTERVAL_MS);
    };
    this.repeatTimer = setTimeout(repeat, REPEAT_INITIAL_DELAY_MS);
  }

  stopRepeat(): void {
    if (this.repeatTimer !== null) clearTimeout(this.repeatTimer);
    this.repeatTimer = null;
    this.releaseListener?.();
    this.releaseListener = null;
  }

  /** One step if the button is enabled; false at a limit. */
  private step(direction: 1 | -1): boolean {
    const context = this.state.context;
    if (!context || !(direction > 0 ? canStepUp(context) : canStepDown(context))) return false;
    let next = context.currentValue + direction * context.stepSize;
    if (direction > 0 && context.max !== undefined) next = Math.min(next, context.max);
    if (direction < 0 && context.min !== undefined) next = Math.max(next, context.min);
    const delta = next - context.currentValue;
    context.onApplyDelta(delta);
    this.updateValue(next);
    const now = this.state.context;
    if (now && this.state.expanded) this.set({ fieldText: balloonFieldText(now.currentValue, now.unit), selectField: false });
    return true;
  }
}
