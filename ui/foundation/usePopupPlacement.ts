import { useEffect, useEffectEvent, useLayoutEffect, useState, type CSSProperties, type RefObject } from 'react';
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
  // A closed popup forgets its place, so it is measured afresh (hidden) when it opens again.
  const [wasOpen, setWasOpen] = useState(open);
  if (open !== wasOpen) {
    setWasOpen(open);
    if (!open) setPos(null);
  }
  const measure = useEffectEvent(() => {
    const anchor = anchorRef.current;
    const popup = popupRef.current;
    if (!anchor || !popup) return;
    setPos(place(anchor.getBoundingClientRect(), { width: popup.offsetWidth, height: popup.offsetHeight }, windowSize()));
  });
  useLayoutEffect(() => {
    if (open) measure();
  }, [open]);
  useEffect(() => {
    if (!open || !followResize) return;
    const listener = () => measure();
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
  const onDown = useEffectEvent((event: MouseEvent) => {
    const target = event.target as Node;
    if (inside.some((ref) => ref.current?.contains(target))) return;
    onOutside();
  });
  useEffect(() => {
    if (!open) return;
    const listener = (event: MouseEvent) => onDown(event);
    window.addEventListener('mousedown', listener, true);
    return () => window.removeEventListener('mousedown', listener, true);
  }, [open]);
}
