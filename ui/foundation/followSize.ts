/**
 * Calls `update` now and again whenever the element or the window changes size; the returned
 * function stops it (an effect's cleanup).
 */
export function followSize(element: HTMLElement, update: () => void): () => void {
  update();
  const observer = typeof ResizeObserver === 'function' ? new ResizeObserver(() => update()) : null;
  observer?.observe(element);
  window.addEventListener('resize', update);
  return () => {
    observer?.disconnect();
    window.removeEventListener('resize', update);
  };
}
