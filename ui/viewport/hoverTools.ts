// What the hover marker shows in each tool: vertices are picked only by the
// tools that place on points, and some tools draw their own preview instead.
import type { HoverPickOptions } from '../tools/pickHover';

const VERTEX_TOOLS = new Set(['addDimension', 'addOrdinateDimension', 'addProtractor', 'addComment', 'measureDistance']);
const NO_MARKER_TOOLS = new Set(['addScrew', 'addPicture', 'addComment', 'addTextBoard', 'measureDistance']);

export function hoverPickOptionsFor(tool: string): HoverPickOptions {
  return { includeVertices: VERTEX_TOOLS.has(tool) };
}

/** Whether the tool shows a hover target of this kind as the marker. */
export function showsHoverTarget(tool: string, kind: 'vertex' | 'edge' | 'face'): boolean {
  if (NO_MARKER_TOOLS.has(tool)) return false;
  if (tool === 'addDimension') return kind === 'vertex';
  return true;
}
