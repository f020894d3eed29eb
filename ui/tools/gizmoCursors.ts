// Pointer images of the paint tool: two-tone outlines so they read on any
// background, with the crosshair when the image cannot be used.

/** A CSS cursor from SVG text with its hot spot; "crosshair" as the fallback. */
export function svgCursor(svg: string, x: number, y: number): string {
  const text = svg.replace(/\s+/g, ' ').trim();
  return `url("data:image/svg+xml;charset=utf-8,${encodeURIComponent(text)}") ${x} ${y}, crosshair`;
}

/** The same outline drawn black and wide, then white and thin. */
function twoTone(paths: string): string {
  const stroke = (color: string, width: number) =>
    `<g fill="none" stroke="${color}" stroke-width="${width}" stroke-linecap="round" stroke-linejoin="round">${paths}</g>`;
  return `<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">${stroke('#000', 3.5)}${stroke('#fff', 1.4)}</svg>`;
}

export const BRUSH_CURSOR = svgCursor(twoTone('<path d="M3 21c3 0 5-1 5-4l2-2 3 3-2 2c-1 2-4 3-8 1z"/><path d="M10 15 20 4l1 1-10 11"/>'), 3, 21);
export const ERASER_CURSOR = svgCursor(twoTone('<path d="M3 20h9"/><path d="M6 17 15 8l5 5-7 7H8z"/><path d="M10 13l5 5"/>'), 3, 20);
export const PAINT_PICKER_CURSOR = svgCursor(twoTone('<path d="M3 21l2-1 9-9-2-2-9 9z"/><path d="M12 9l3-3 3 3-3 3"/><path d="M16 5l2-2 3 3-2 2"/>'), 3, 21);
