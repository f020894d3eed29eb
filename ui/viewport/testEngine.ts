// Test helpers: a renderer stand-in that records what it draws, and a fresh
// engine over an empty document with box meshes.
import { PCFShadowMap, Vector2, type Camera, type Object3D, type ShadowMapType } from 'three';
import { editorStore } from '../model/editorStore';
import { historyStore } from '../model/historyStore';
import { layerStore } from '../model/layerStore';
import { objectStore } from '../model/objectStore';
import { appModeStore } from '../model/appModeStore';
import { registerSceneSink } from '../model/sceneSink';
import { installBoxMeshBuilders } from '../model/testScene';
import type { Vec3, ObjectType } from '../model/types';
import { EditorEngine } from './EditorEngine';
import { ManualClock } from './frameClock';
import type { EnginePlatform, RendererLike } from './platform';
import type { ManipulatorPort } from './manipulatorPort';
import { walkthroughStore } from './walkthrough';

export class FakeRenderer implements RendererLike {
  domElement: HTMLCanvasElement;
  shadowMap = { enabled: true, type: PCFShadowMap as ShadowMapType, needsUpdate: false };
  autoClear = true;
  pixelRatio = 1;
  width = 0;
  height = 0;
  renders: { scene: Object3D; camera: Camera }[] = [];
  capabilities = { getMaxAnisotropy: () => 16 };
  disposed = false;

  constructor() {
    this.domElement = (typeof document !== 'undefined' ? document.createElement('canvas') : ({} as HTMLCanvasElement));
  }
  setPixelRatio(ratio: number): void {
    this.pixelRatio = ratio;
  }
  getPixelRatio(): number {
    return this.pixelRatio;
  }
  setSize(width: number, height: number): void {
    this.width = width;
    this.height = height;
  }
  getSize(target: Vector2): Vector2 {
    return target.set(this.width, this.height);
  }
  render(scene: Object3D, camera: Camera): void {
    this.renders.push({ scene, camera });
  }
  clearDepth(): void {}
  clearStencil(): void {}
  setScissor(): void {}
  setScissorTest(): void {}
  setViewport(): void {}
  dispose(): void {
    this.disposed = true;
  }
}

export interface TestEngine {
  engine: EditorEngine;
  clock: ManualClock;
  renderers: FakeRenderer[];
  element: HTMLElement;
}

/** An element of a fixed size (the DOM of tests does no layout). */
export function sizedElement(width = 800, height = 600): HTMLElement {
  const element = document.createElement('div');
  Object.defineProperty(element, 'clientWidth', { value: width, configurable: true });
  Object.defineProperty(element, 'clientHeight', { value: height, configurable: true });
  document.body.appendChild(element);
  return element;
}

export function freshEngine(devicePixelRatio = 1): TestEngine {
  installBoxMeshBuilders();
  EditorEngine.resetInstance();
  registerSceneSink(null);
  objectStore.getState().clearAll();
  historyStore.getState().clearHistory();
  layerStore.getState().resetToDefault();
  appModeStore.setState({ appMode: 'design' });
  walkthroughStore.setState({ active: false, eyeHeight: 1.65, groundDetection: true });
  editorStore.setState({
    selectedObjectIds: [],
    primarySelectionId: null,
    selectedFolderId: null,
    isDirty: false,
    toolMode: 'move',
    drawMode: 'faceAndEdge',
    isOrthographic: false,
  });
  const clock = new ManualClock();
  const renderers: FakeRenderer[] = [];
  const platform: EnginePlatform = {
    clock,
    createRenderer: () => {
      const r = new FakeRenderer();
      renderers.push(r);
      return r;
    },
    createEnvironment: () => null,
    devicePixelRatio: () => devicePixelRatio,
  };
  EditorEngine.setPlatform(platform);
  const engine = EditorEngine.getInstance();
  return { engine, clock, renderers, element: sizedElement() };
}

/** Adds an object of the type with the given size at the given centre; returns its id. */
export function addPart(type: ObjectType, position: Vec3, size?: Vec3): string {
  const store = objectStore.getState();
  const id = store.addObject(type);
  if (!id) throw new Error(`could not add ${type}`);
  store.commitObjectEdit(id, size ? { position, size } : { position });
  return id;
}

/** A manipulator that shows nothing and takes nothing; tests override the members they watch. */
export function inertManipulator(overrides: Partial<ManipulatorPort> = {}): ManipulatorPort {
  const none = () => null;
  const no = () => false;
  const nothing = () => {};
  return {
    groups: [],
    setMode: nothing,
    attach: nothing,
    detach: nothing,
    refreshRefPosition: nothing,
    isDragging: no,
    setCallbacks: nothing,
    update: nothing,
    beginInputWithChar: no,
    dispose: nothing,
    onMouseMove: no,
    onMouseDown: no,
    onDrag: nothing,
    onMouseUp: nothing,
    tryReverseCubeClick: no,
    cubeClickHandledPeek: no,
    consumeCubeClickHandled: no,
    consumeEdgeClickHandled: no,
    isAnyHandleHovered: no,
    isRotationAnimating: no,
    attachBalloonTo: nothing,
    showBalloon: nothing,
    updateBalloonValue: nothing,
    setBalloonSubLabel: nothing,
    setBalloonScreenPos: nothing,
    setBalloonPersistent: nothing,
    hideBalloon: nothing,
    forceHideBalloon: nothing,
    isBalloonVisible: no,
    isBalloonExpanded: no,
    isBalloonPersistent: no,
    isBalloonHovered: no,
    getActiveBalloonAnchor: none,
    getHoverBalloonAnchor: none,
    getPersistentBalloonAnchor: none,
    activeMoveAxis: none,
    activePlaneAxis: none,
    activeRotationAxis: none,
    activeMoveHoveredAxis: none,
    activeRotationHoveredAxis: none,
    rotationPrecision: () => 1,
    isRotationSnappedTo45: no,
    ...overrides,
  };
}
