// What the engine needs of the WebGL renderer, and how it gets one. Tests
// install a stand-in renderer; the page uses three.js's WebGL renderer.
import { PCFShadowMap, PMREMGenerator, WebGLRenderer, type Camera, type Object3D, type Texture, type ShadowMapType, type Vector2 } from 'three';
import { RoomEnvironment } from 'three/examples/jsm/environments/RoomEnvironment.js';
import { browserClock, type FrameClock } from './frameClock';

export interface RendererLike {
  domElement: HTMLCanvasElement;
  shadowMap: { enabled: boolean; type: ShadowMapType; needsUpdate?: boolean };
  autoClear: boolean;
  setPixelRatio(ratio: number): void;
  getPixelRatio(): number;
  setSize(width: number, height: number, updateStyle?: boolean): void;
  getSize(target: Vector2): Vector2;
  render(scene: Object3D, camera: Camera): void;
  clearDepth(): void;
  clearStencil(): void;
  setScissor(x: number, y: number, width: number, height: number): void;
  setScissorTest(on: boolean): void;
  setViewport(x: number, y: number, width: number, height: number): void;
  capabilities: { getMaxAnisotropy(): number };
  dispose(): void;
}

export interface EnginePlatform {
  clock: FrameClock;
  createRenderer(): RendererLike;
  /** The pre-filtered room environment for the scene, or null. */
  createEnvironment(renderer: RendererLike): Texture | null;
  devicePixelRatio(): number;
}

export const browserPlatform: EnginePlatform = {
  clock: browserClock,
  createRenderer() {
    const renderer = new WebGLRenderer({ antialias: true, stencil: true, preserveDrawingBuffer: false });
    renderer.shadowMap.enabled = true;
    renderer.shadowMap.type = PCFShadowMap;
    return renderer as unknown as RendererLike;
  },
  createEnvironment(renderer) {
    const generator = new PMREMGenerator(renderer as unknown as WebGLRenderer);
    const room = new RoomEnvironment();
    const texture = generator.fromScene(room, 0.04).texture;
    generator.dispose();
    room.dispose();
    return texture;
  },
  devicePixelRatio: () => (typeof window !== 'undefined' ? window.devicePixelRatio || 1 : 1),
};
