import { useEffect, useRef } from 'react';
import { pushKeyLayer } from './keyLayers';

/**
 * While `active`, the component owns a key layer; Escape reaches `onEscape` only when
 * it is the topmost layer. With `swallowOnly` Escape is caught but nothing happens.
 */
export function useKeyLayer(active: boolean, onEscape: () => void, swallowOnly = false): void {
  const handler = useRef(onEscape);
  handler.current = onEscape;
  useEffect(() => {
    if (!active) return;
    return pushKeyLayer(swallowOnly ? null : () => handler.current());
  }, [active, swallowOnly]);
}
