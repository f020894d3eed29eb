// Stacking order of the page's overlays, bottom to top.
export const Z_MODAL = 1000;
export const Z_POPUP_BACKDROP = 1100;
export const Z_POPUP = 1200;
export const Z_TOOLTIP = 1300;
export const Z_TOAST = 1400;

/** Distance every popup keeps from the window edges, px. */
export const POPUP_MARGIN = 4;
