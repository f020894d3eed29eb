// Small helpers for component tests of the kit.
import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export interface Mounted {
  container: HTMLElement;
  root: Root;
  rerender: (node: ReactNode) => void;
  unmount: () => void;
}

const live = new Set<Mounted>();

export function mount(node: ReactNode): Mounted {
  const container = document.createElement('div');
  document.body.appendChild(container);
  const root = createRoot(container);
  act(() => root.render(node));
  const mounted: Mounted = {
    container,
    root,
    rerender: (next) => act(() => root.render(next)),
    unmount: () => {
      live.delete(mounted);
      act(() => root.unmount());
      container.remove();
    },
  };
  live.add(mounted);
  return mounted;
}

/** Unmounts what a test left mounted (for `afterEach`). */
export function unmountAll(): void {
  for (const mounted of [...live]) mounted.unmount();
}

export function pressKey(key: string, target: EventTarget = document.body): KeyboardEvent {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
  act(() => {
    target.dispatchEvent(event);
  });
  return event;
}

export function click(element: Element | null): void {
  if (!element) throw new Error('nothing to click');
  act(() => {
    (element as HTMLElement).click();
  });
}
