// The density ("normal" or "compact") that toolbar children read from the nearest
// density scope or overflow toolbar.
import { createContext, useContext, useState } from 'react';
import { densityFor, type Density } from './toolbarLayout';

export type { Density } from './toolbarLayout';

export const ToolbarDensityContext = createContext<Density>('normal');

export function useToolbarDensity(): Density {
  return useContext(ToolbarDensityContext);
}

/** The density for a measured width; before the first layout it stays "normal". */
export function useDensity(width: number, breakpoint: number): Density {
  // adjusted during render when the width or breakpoint changes, so no second pass is drawn
  const [seen, setSeen] = useState<{ width: number; breakpoint: number; density: Density }>({
    width: Number.NaN,
    breakpoint: Number.NaN,
    density: 'normal',
  });
  if (seen.width !== width || seen.breakpoint !== breakpoint) {
    const density = densityFor(width, breakpoint, seen.density);
    setSeen({ width, breakpoint, density });
    return density;
  }
  return seen.density;
}
