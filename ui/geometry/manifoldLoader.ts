import Module, { type ManifoldToplevel } from 'manifold-3d';
import wasmUrl from 'manifold-3d/manifold.wasm?url';

let pending: Promise<ManifoldToplevel> | null = null;

const inNode = typeof process !== 'undefined' && typeof process.versions?.node === 'string';

/** The solid library, loaded and set up once; every caller shares the same promise. */
export function loadManifold(): Promise<ManifoldToplevel> {
  if (!pending) {
    // In the page the binary is a served asset; under Node the module finds its own file.
    const config = inNode ? undefined : { locateFile: () => wasmUrl };
    pending = Module(config).then((wasm) => {
      wasm.setup();
      return wasm;
    });
    pending.catch(() => {
      pending = null;
    });
  }
  return pending;
}
