import { useEffect, useEffectEvent } from 'react';
import { pushKeyLayer } from './keyLayers';

/**
 * While `active`, the component owns a key layer; Escape reaches `onEscape` only when
 * it is the topmost layer. With `swallowOnly` Escape is caught but nothing happens.
 */
export function useKeyLayer(active: boolean, onEscape: () => void, swallowOnly = false): void {
  const escape = useEffectEvent(() => onEscape());
  useEffect(() => {
    if (!active) return;
    return pushKeyLayer(swallowOnly ? null : () => escape());
  }, [active, swallowOnly]);
}
