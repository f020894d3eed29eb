import { useEffect, useLayoutEffect, useRef, useState, type CSSProperties, type RefObject } from 'react';
import { placeBelowAnchor, windowSize, type Size } from './popupPlacement';

export type PopupPosition = { left: number; top: number };
type Placer = (anchor: DOMRect, popup: Size, view: Size) => PopupPosition;

/**
 * Where an open popup goes beside its anchor, measured once it is rendered (and on
 * window resizes with `followResize`). Null while closed or not yet measured.
 */
export function usePopupPlacement(
  open: boolean,
  anchorRef: RefObject<Element | null>,
  popupRef: RefObject<HTMLElement | null>,
  place: Placer = placeBelowAnchor,
  followResize = false,
): PopupPosition | null {
  const [pos, setPos] = useState<PopupPosition | null>(null);
  const measure = useRef(() => {});
  measure.current = () => {
    const anchor = anchorRef.current;
    const popup = popupRef.current;
    if (!anchor || !popup) return;
    setPos(place(anchor.getBoundingClientRect(), { width: popup.offsetWidth, height: popup.offsetHeight }, windowSize()));
  };
  useLayoutEffect(() => {
    if (open) measure.current();
    else setPos(null);
  }, [open]);
  useEffect(() => {
    if (!open || !followResize) return;
    const listener = () => measure.current();
    window.addEventListener('resize', listener);
    return () => window.removeEventListener('resize', listener);
  }, [open, followResize]);
  return pos;
}

/** A popup stays hidden at the corner until it has been placed. */
export function popupStyle(pos: PopupPosition | null): CSSProperties {
  return { left: pos?.left ?? 0, top: pos?.top ?? 0, visibility: pos ? 'visible' : 'hidden' };
}

/** While `open`, a press anywhere outside the given elements calls `onOutside`. */
export function useOutsidePress(open: boolean, inside: RefObject<Element | null>[], onOutside: () => void): void {
  const handler = useRef(onOutside);
  handler.current = onOutside;
  const insideRef = useRef(inside);
  insideRef.current = inside;
  useEffect(() => {
    if (!open) return;
    const onDown = (event: MouseEvent) => {
      const target = event.target as Node;
      if (insideRef.current.some((ref) => ref.current?.contains(target))) return;
      handler.current();
    };
    window.addEventListener('mousedown', onDown, true);
    return () => window.removeEventListener('mousedown', onDown, true);
  }, [open]);
}
