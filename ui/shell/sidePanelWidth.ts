// Width of the right side panel in CSS pixels, kept in the preferences.
import { readPreference, writePreference } from '../model/preferenceStorage';

export const SIDE_PANEL_MIN_WIDTH = 200;
export const SIDE_PANEL_MAX_WIDTH = 640;
export const SIDE_PANEL_DEFAULT_WIDTH = 320;
export const SIDE_PANEL_WIDTH_KEY = 'tarvo4.sidePanelWidth';

/** A stored whole number within the range, else the default. */
export function parseSidePanelWidth(text: string | null): number {
  if (text === null || !/^\s*[+-]?\d+\s*$/.test(text)) return SIDE_PANEL_DEFAULT_WIDTH;
  const value = Number(text);
  return Number.isFinite(value) && value >= SIDE_PANEL_MIN_WIDTH && value <= SIDE_PANEL_MAX_WIDTH
    ? value
    : SIDE_PANEL_DEFAULT_WIDTH;
}

export function readSidePanelWidth(): number {
  return parseSidePanelWidth(readPreference(SIDE_PANEL_WIDTH_KEY));
}

export function writeSidePanelWidth(width: number): void {
  writePreference(SIDE_PANEL_WIDTH_KEY, String(width));
}

/** Dragging to the left widens the panel. */
export function draggedSidePanelWidth(startWidth: number, startX: number, x: number): number {
  return Math.min(SIDE_PANEL_MAX_WIDTH, Math.max(SIDE_PANEL_MIN_WIDTH, Math.round(startWidth + (startX - x))));
}
