import type { BufferGeometry, Object3D } from 'three';

// Parts drawn inside an invisible box keep a maker of their closed shape here, so solid
// tests (dropping) use the real part instead of the box. Made once, on first request.
const makers = new WeakMap<Object3D, () => BufferGeometry>();
const made = new WeakMap<Object3D, BufferGeometry>();

export function setSolidShapeSource(mesh: Object3D, make: () => BufferGeometry): void {
  makers.set(mesh, make);
  made.delete(mesh);
}

export function solidShapeOf(mesh: Object3D): BufferGeometry | null {
  const done = made.get(mesh);
  if (done) return done;
  const make = makers.get(mesh);
  if (!make) return null;
  const g = make();
  made.set(mesh, g);
  return g;
}
