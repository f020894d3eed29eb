import type { Manifold } from 'manifold-3d';

let live = 0;

/** Solids created inside one operation; all are freed together, also after an error. */
export class SolidScope {
  private readonly solids: Manifold[] = [];

  track<T extends Manifold>(solid: T): T {
    this.solids.push(solid);
    live++;
    return solid;
  }

  /** Frees one solid of this scope now (bisection loops make many short-lived ones). */
  release(solid: Manifold): void {
    const i = this.solids.indexOf(solid);
    if (i < 0) return;
    this.solids.splice(i, 1);
    live--;
    try {
      solid.delete();
    } catch {
      // freeing is best effort
    }
  }

  dispose(): void {
    for (const s of this.solids.splice(0)) {
      live--;
      try {
        s.delete();
      } catch {
        // freeing is best effort
      }
    }
  }
}

export async function withSolids<T>(work: (scope: SolidScope) => T | Promise<T>): Promise<T> {
  const scope = new SolidScope();
  try {
    return await work(scope);
  } finally {
    scope.dispose();
  }
}

/** Solids made through a scope and not yet freed (for leak checks). */
export function liveSolidCount(): number {
  return live;
}
