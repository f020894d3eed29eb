// The 3D engine as the shell sees it. The engine module belongs to the viewport; it is looked
// up here so the shell builds and runs before the engine lands (every call then does nothing).

export type PresetView = 'top' | 'left' | 'front' | 'bottom' | 'right' | 'back';

export interface OrbitControlsLike {
  getAzimuthalAngle(): number;
  getPolarAngle(): number;
  addEventListener(type: 'change', listener: () => void): void;
  removeEventListener(type: 'change', listener: () => void): void;
}

/** The engine members the shell calls; every one is optional until the engine provides it. */
export interface ShellEngine {
  setCommandKeyHandler?(handler: ((event: KeyboardEvent, appMode: string) => boolean) | null): void;
  mount?(element: HTMLElement): void;
  unmount?(): void;
  performUndo?(): void;
  performRedo?(): void;
  updateTransformMode?(): void;
  setPresetView?(view: PresetView): void | Promise<void>;
  enterOrthographicWithFace?(view: PresetView): void;
  setDrawMode?(mode: string): void;
  setShadowEnabled?(on: boolean): void;
  setFloorVisible?(on: boolean): void;
  setFov?(fov: number): void;
  goHome?(): void | Promise<void>;
  setManipulatorVisible?(on: boolean): void;
  renderOnce?(): void;
  clearHoverVisuals?(): void;
  rebuildAllMeshes?(): void | Promise<void>;
  startMovablePlay?(groupIds?: unknown): void;
  stopMovablePlay?(): void;
  pauseMovablePlay?(): void;
  resumeMovablePlay?(): void;
  renderer?: { domElement: HTMLCanvasElement } | null;
  controls?: OrbitControlsLike | null;
}

interface EngineModule {
  EditorEngine?: { getInstance?: () => ShellEngine };
}

const engineModules = import.meta.glob<EngineModule>(['../viewport/EditorEngine.ts', '../viewport/engine/EditorEngine.ts'], {
  eager: true,
});

/** The engine singleton, or null while the viewport has none. */
export function getEngine(): ShellEngine | null {
  for (const module of Object.values(engineModules)) {
    const instance = module.EditorEngine?.getInstance?.();
    if (instance) return instance;
  }
  return null;
}
