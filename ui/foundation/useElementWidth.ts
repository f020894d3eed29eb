import { useLayoutEffect, useState, type RefObject } from 'react';
import { followSize } from './followSize';

/** Width of an element, followed through size changes and window resizes. */
export function useElementWidth(ref: RefObject<HTMLElement | null>): number {
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    return followSize(element, () => setWidth(element.getBoundingClientRect().width));
  }, [ref]);
  return width;
}
