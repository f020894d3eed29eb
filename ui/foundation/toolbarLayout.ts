// Which toolbar sections move into the "more" popover.

export interface MeasuredSection {
  key: string;
  priority: number;
  width: number;
}

/**
 * Keys of the sections to move out: none when everything fits beside the tail;
 * otherwise sections leave in ascending priority until the rest fits beside the
 * tail and the "more" button.
 */
export function sectionsToOverflow(
  sections: readonly MeasuredSection[],
  available: number,
  tailWidth: number,
  moreWidth: number,
): Set<string> {
  const hidden = new Set<string>();
  let total = sections.reduce((sum, section) => sum + section.width, 0);
  if (total <= available - tailWidth) return hidden;
  const order = sections
    .map((section, index) => ({ section, index }))
    .sort((a, b) => a.section.priority - b.section.priority || a.index - b.index);
  const room = available - tailWidth - moreWidth;
  for (const { section } of order) {
    if (total <= room) break;
    hidden.add(section.key);
    total -= section.width;
  }
  return hidden;
}

export type Density = 'normal' | 'compact';

/** Density for a measured width; a width of 0 (not laid out) keeps the previous density. */
export function densityFor(width: number, breakpoint: number, previous: Density): Density {
  if (!(width > 0)) return previous;
  return width < breakpoint ? 'compact' : 'normal';
}

/** Chars of `value` kept from its end so that "..." plus them fit `width`. */
export function headEllipsis(value: string, width: number, measure: (text: string) => number): string {
  if (measure(value) <= width) return value;
  const dots = '...';
  const dotsWidth = measure(dots);
  if (dotsWidth > width) return dots;
  const chars = Array.from(value);
  let low = 0;
  let high = chars.length;
  // longest tail that fits: binary search on its length
  while (low < high) {
    const mid = Math.ceil((low + high) / 2);
    if (measure(chars.slice(chars.length - mid).join('')) <= width - dotsWidth) low = mid;
    else high = mid - 1;
  }
  return dots + chars.slice(chars.length - low).join('');
}
