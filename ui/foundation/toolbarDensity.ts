// The density ("normal" or "compact") that toolbar children read from the nearest
// density scope or overflow toolbar.
import { createContext, useContext, useEffect, useState } from 'react';
import { densityFor, type Density } from './toolbarLayout';

export type { Density } from './toolbarLayout';

export const ToolbarDensityContext = createContext<Density>('normal');

export function useToolbarDensity(): Density {
  return useContext(ToolbarDensityContext);
}

/** The density for a measured width; before the first layout it stays "normal". */
export function useDensity(width: number, breakpoint: number): Density {
  const [density, setDensity] = useState<Density>('normal');
  useEffect(() => {
    setDensity((previous) => densityFor(width, breakpoint, previous));
  }, [width, breakpoint]);
  return density;
}
