import { useEffect, useState } from 'react';

/** The address fragment ("#/catalog"), followed as it changes. */
export function useHashRoute(): string {
  const read = () => (typeof location === 'undefined' ? '' : location.hash);
  const [hash, setHash] = useState(read);
  useEffect(() => {
    const update = () => setHash(read());
    window.addEventListener('hashchange', update);
    return () => window.removeEventListener('hashchange', update);
  }, []);
  return hash;
}

export const UI_CATALOG_ROUTE = '#/catalog';
