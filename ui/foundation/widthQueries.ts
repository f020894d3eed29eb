// The two width queries: a narrow window, a narrow container.
import { useEffect, useState } from 'react';
import { followSize } from './followSize';

export const NARROW_WINDOW_MAX = 1099;
export const NARROW_CONTAINER_BELOW = 920;

/** True while the window is at most 1099 px wide. */
export function useNarrowWindow(): boolean {
  const read = () => typeof window !== 'undefined' && window.innerWidth <= NARROW_WINDOW_MAX;
  const [narrow, setNarrow] = useState(read);
  useEffect(() => {
    const update = () => setNarrow(read());
    update();
    window.addEventListener('resize', update);
    return () => window.removeEventListener('resize', update);
  }, []);
  return narrow;
}

/** True while the element's content width is below 920 px. */
export function useNarrowContainer(element: HTMLElement | null): boolean {
  const [narrow, setNarrow] = useState(false);
  useEffect(() => {
    if (!element) return;
    return followSize(element, () => {
      const style = getComputedStyle(element);
      const content = element.clientWidth - (parseFloat(style.paddingLeft) || 0) - (parseFloat(style.paddingRight) || 0);
      setNarrow(content < NARROW_CONTAINER_BELOW);
    });
  }, [element]);
  return narrow;
}
