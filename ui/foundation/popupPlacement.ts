// Where popups and tooltips go: pure geometry in window coordinates (px).
import { POPUP_MARGIN } from './layers';

export interface Rect {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export interface Size {
  width: number;
  height: number;
}

export type Side = 'top' | 'bottom' | 'left' | 'right';

export function rectOf(left: number, top: number, width: number, height: number): Rect {
  return { left, top, right: left + width, bottom: top + height };
}

function clamp(value: number, low: number, high: number): number {
  if (high < low) return low;
  return Math.min(Math.max(value, low), high);
}

/**
 * A popup under an anchor (left edges aligned, `gap` below), flipped above it when it
 * would pass the bottom edge and there is room above, moved left to stay inside.
 */
export function placeBelowAnchor(anchor: Rect, popup: Size, view: Size, gap = 2, margin = POPUP_MARGIN): { left: number; top: number } {
  let top = anchor.bottom + gap;
  if (top + popup.height > view.height - margin) {
    const above = anchor.top - gap - popup.height;
    if (above >= margin) top = above;
  }
  let left = anchor.left;
  if (left + popup.width > view.width - margin) left = view.width - margin - popup.width;
  return {
    left: clamp(left, margin, view.width - margin - popup.width),
    top: clamp(top, margin, view.height - margin - popup.height),
  };
}

/** A context menu at a point, moved left or up to stay inside the window. */
export function placeAtPoint(x: number, y: number, popup: Size, view: Size, margin = POPUP_MARGIN): { left: number; top: number } {
  return {
    left: clamp(Math.min(x, view.width - margin - popup.width), margin, Infinity),
    top: clamp(Math.min(y, view.height - margin - popup.height), margin, Infinity),
  };
}

/** A menu-bar popup under its button; ends at the button's right edge when it would pass the window. */
export function placeMenuPopup(button: Rect, popup: Size, view: Size, margin = POPUP_MARGIN): { left: number; top: number } {
  let left = button.left;
  if (left + popup.width > view.width - margin) left = button.right - popup.width;
  return { left: Math.max(margin, left), top: button.bottom };
}

/** A submenu beside its item: right edge minus 2 px, 4 px above; on the left when it would pass the window. */
export function placeSubmenu(item: Rect, popup: Size, view: Size, margin = POPUP_MARGIN): { left: number; top: number } {
  let left = item.right - 2;
  if (left + popup.width > view.width - margin) left = item.left + 2 - popup.width;
  const top = clamp(item.top - 4, margin, view.height - margin - popup.height);
  return { left: Math.max(margin, left), top };
}

export interface TooltipPlacementInput {
  anchor: Rect;
  tooltip: Size;
  placement: Side;
  offset: number;
  clip: Rect;
  /** A window area to keep clear (the window buttons). */
  avoid?: Rect | null;
}

export interface TooltipPlacement {
  left: number;
  top: number;
  side: Side;
  /** Distance of the arrow's centre from the tooltip's start along its side. */
  arrow: number;
}

const OPPOSITE: Record<Side, Side> = { top: 'bottom', bottom: 'top', left: 'right', right: 'left' };
const ARROW_END_GAP = 12;

function overlaps(a: Rect, b: Rect): boolean {
  return a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;
}

function rawPosition(anchor: Rect, tooltip: Size, side: Side, offset: number): { left: number; top: number } {
  const cx = (anchor.left + anchor.right) / 2;
  const cy = (anchor.top + anchor.bottom) / 2;
  switch (side) {
    case 'top':
      return { left: cx - tooltip.width / 2, top: anchor.top - offset - tooltip.height };
    case 'bottom':
      return { left: cx - tooltip.width / 2, top: anchor.bottom + offset };
    case 'left':
      return { left: anchor.left - offset - tooltip.width, top: cy - tooltip.height / 2 };
    case 'right':
      return { left: anchor.right + offset, top: cy - tooltip.height / 2 };
  }
}

function tooClose(pos: { left: number; top: number }, tooltip: Size, side: Side, clip: Rect): boolean {
  const m = POPUP_MARGIN;
  switch (side) {
    case 'top':
      return pos.top < clip.top + m;
    case 'bottom':
      return pos.top + tooltip.height > clip.bottom - m;
    case 'left':
      return pos.left < clip.left + m;
    case 'right':
      return pos.left + tooltip.width > clip.right - m;
  }
}

function clampInside(pos: { left: number; top: number }, tooltip: Size, clip: Rect): { left: number; top: number } {
  const m = POPUP_MARGIN;
  return {
    left: clamp(pos.left, clip.left + m, clip.right - m - tooltip.width),
    top: clamp(pos.top, clip.top + m, clip.bottom - m - tooltip.height),
  };
}

function placeOnSide(input: TooltipPlacementInput, side: Side): { left: number; top: number } {
  return clampInside(rawPosition(input.anchor, input.tooltip, side, input.offset), input.tooltip, input.clip);
}

export function placeTooltip(input: TooltipPlacementInput): TooltipPlacement {
  const { anchor, tooltip, clip, avoid } = input;
  let side = input.placement;
  if (tooClose(rawPosition(anchor, tooltip, side, input.offset), tooltip, side, clip)) side = OPPOSITE[side];
  let pos = placeOnSide(input, side);

  const box = (p: { left: number; top: number }) => rectOf(p.left, p.top, tooltip.width, tooltip.height);
  if (avoid && overlaps(box(pos), avoid)) {
    const alternative: Side | null = side === 'top' ? 'bottom' : side === 'left' ? 'right' : null;
    const altPos = alternative ? placeOnSide(input, alternative) : null;
    if (alternative && altPos && !overlaps(box(altPos), avoid)) {
      side = alternative;
      pos = altPos;
    } else {
      const down = avoid.bottom + POPUP_MARGIN - pos.top;
      const right = avoid.right + POPUP_MARGIN - pos.left;
      pos =
        down <= right
          ? clampInside({ left: pos.left, top: avoid.bottom + POPUP_MARGIN }, tooltip, clip)
          : clampInside({ left: avoid.right + POPUP_MARGIN, top: pos.top }, tooltip, clip);
    }
  }

  const vertical = side === 'top' || side === 'bottom';
  const length = vertical ? tooltip.width : tooltip.height;
  const centre = vertical ? (anchor.left + anchor.right) / 2 - pos.left : (anchor.top + anchor.bottom) / 2 - pos.top;
  const arrow = length <= 2 * ARROW_END_GAP ? length / 2 : clamp(centre, ARROW_END_GAP, length - ARROW_END_GAP);
  return { left: pos.left, top: pos.top, side, arrow };
}

/**
 * The box tooltips must stay in: the intersection of every ancestor that clips and
 * really scrolls (content larger by more than 2 px), limited to the window.
 */
export function clipBoxOf(element: Element | null, view: Size): Rect {
  let box: Rect = rectOf(0, 0, view.width, view.height);
  if (typeof getComputedStyle !== 'function') return box;
  for (let node = element?.parentElement ?? null; node; node = node.parentElement) {
    if (node === document.body || node === document.documentElement) break;
    const style = getComputedStyle(node);
    const clipsX = style.overflowX !== 'visible' && node.scrollWidth > node.clientWidth + 2;
    const clipsY = style.overflowY !== 'visible' && node.scrollHeight > node.clientHeight + 2;
    if (!clipsX && !clipsY) continue;
    const r = node.getBoundingClientRect();
    box = {
      left: Math.max(box.left, r.left),
      top: Math.max(box.top, r.top),
      right: Math.min(box.right, r.right),
      bottom: Math.min(box.bottom, r.bottom),
    };
  }
  return box;
}

export function windowSize(): Size {
  if (typeof window === 'undefined') return { width: 0, height: 0 };
  return { width: window.innerWidth, height: window.innerHeight };
}
