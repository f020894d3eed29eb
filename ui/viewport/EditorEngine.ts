// The one 3D engine of the page. It mirrors the document (it never owns it):
// its mesh registry follows the object store and keeps one mesh per object in
// line with the object's record, and the engine follows the editor, folder,
// mode and theme stores. The work is split over modules by concern (meshes,
// keys, object animations, selection, cameras); this class wires them
// together and is the one door the other subsystems use.
import { Vector2, Vector3, type Box3, type Camera, type Mesh, type Object3D, type OrthographicCamera, type PerspectiveCamera, type Texture } from 'three';
import { CSS2DRenderer } from 'three/examples/jsm/renderers/CSS2DRenderer.js';
import type { OrbitControls } from 'three/examples/jsm/controls/OrbitControls.js';
import { settingsStore, defaultPixelRatioStep, type SettingsState } from '../foundation/settingsStore';
import { PIXEL_RATIO_STEPS } from '../foundation/settingsKeys';
import { currentThemeViewportColors, themeStore } from '../foundation/theme';
import type { ViewportColors } from '../foundation/themeTokens';
import { notify } from '../foundation/notify';
import { t } from '../foundation/i18n';
import { playSfx } from '../foundation/sfx';
import { editorStore, type DrawMode } from '../model/editorStore';
import { appModeStore } from '../model/appModeStore';
import { leftPanelStore } from '../model/leftPanelStore';
import { objectStore, applyUndo, applyRedo } from '../model/objectStore';
import { registerSceneSink, type Easing, type SceneSink } from '../model/sceneSink';
import type { ModelBase } from '../model/modelBase';
import type { Vec3 } from '../model/types';
import { AutoQuality, FpsMeter } from './autoQuality';
import type { FrameClock } from './frameClock';
import { CameraRig, HOME_CAMERA_TARGET, isViewFace, type ViewFace } from './cameraRig';
import { EngineKeys, applyVisibilityShortcut, type CommandKeyHandler, type ToolKeyHook } from './engineKeys';
import { followEditorStores } from './engineStoreFollow';
import { setMaxAnisotropy } from './materials';
import { ImportPreview } from './importPreview';
import { MeshRegistry } from './meshRegistry';
import { GIZMO_LAYER, type ManipulatorPort } from './manipulatorPort';
import { DragEdits } from './dragEdits';
import { ObjectAnimations } from './objectAnimations';
import { installAcceleratedRaycast } from './raycastSetup';
import { CameraKeys, createOrbitControls } from './navigation';
import { OutlineRenderer } from './outlineRenderer';
import { browserPlatform, type EnginePlatform, type RendererLike } from './platform';
import { PreviewSpace } from './previewSpace';
import { SceneStage, floorLiftScale } from './sceneStage';
import { dropDistanceForSelection } from './selectionDrop';
import { ViewSelection } from './viewSelection';
import { SpaceNavigation, VIEW_CUBE_PX } from './viewCube';
import { WalkthroughController, walkthroughStore } from './walkthrough';
import { SnapRenderer } from '../tools/SnapRenderer';
import { computeMoveSnap } from '../tools/snapMove';
import { computeResizeSnap } from '../tools/snapResize';
import { snapGridOf } from '../tools/snapRules';
import { snapModelsOf } from '../tools/pickLookup';
import { HoverTracker } from '../tools/hoverTracker';
import type { HoverPickOptions, HoverTarget } from '../tools/pickHover';
import { hoverPickOptionsFor, showsHoverTarget } from './hoverTools';
import type { WheelEditTarget } from './wheelEdits';

export type { ManipulatorPort } from './manipulatorPort';
export type { CommandKeyHandler } from './engineKeys';

type AnyModel = ModelBase;

/** Per-frame work of other subsystems (labels, comments, mechanisms). */
export type FrameHook = (time: number, camera: Camera) => void;

/** Bounds of the orthographic camera's view volume. */
export interface OrthoFrustumLike {
  left: number;
  right: number;
  top: number;
  bottom: number;
}

export class EditorEngine implements SceneSink {
  private static instance: EditorEngine | null = null;
  private static platform: EnginePlatform = browserPlatform;

  /** Replaces the renderer, clock and device facts (tests); takes effect for the next instance. */
  static setPlatform(platform: EnginePlatform | null): void {
    EditorEngine.platform = platform ?? browserPlatform;
  }

  static getInstance(): EditorEngine {
    if (!EditorEngine.instance) EditorEngine.instance = new EditorEngine(EditorEngine.platform);
    return EditorEngine.instance;
  }

  static resetInstance(): void {
    EditorEngine.instance?.dispose();
    EditorEngine.instance = null;
  }

  static hasInstance(): boolean {
    return EditorEngine.instance !== null;
  }

  readonly stage = new SceneStage();
  readonly cameras: CameraRig;
  readonly selection: ViewSelection;
  readonly walkthrough: WalkthroughController;
  readonly clock: FrameClock;
  /** One mesh per object, following the object store. */
  readonly registry: MeshRegistry;
  private readonly keys: EngineKeys;
  private readonly animations: ObjectAnimations;
  private _renderer: RendererLike | null = null;
  private _controls: OrbitControls | null = null;
  private outline: OutlineRenderer | null = null;
  private labelRenderer: CSS2DRenderer | null = null;
  private viewCube: SpaceNavigation | null = null;
  private manipulatorPort: ManipulatorPort | null = null;
  /** The dots at the points a drag snapped to; lives while the view is mounted. */
  private snapDots: SnapRenderer | null = null;
  /** The hover marker under the pointer; lives while the view is mounted. */
  private hover: HoverTracker | null = null;
  /** Where the gizmos sit and what their drags do to the selection. */
  readonly drags: DragEdits;
  private autoQuality: AutoQuality | null = null;
  private readonly fpsMeter = new FpsMeter();
  private frameHandle: number | null = null;
  private resizeObserver: ResizeObserver | null = null;
  private readonly listenerCleanups: (() => void)[] = [];
  private settingsUnsubscribe: (() => void) | null = null;
  private themeUnsubscribe: (() => void) | null = null;
  private sinkUnregister: (() => void) | null = null;
  // an array, not a set: walking it each frame allocates no iterator
  private readonly frameHooks: FrameHook[] = [];
  private readonly importPreview = new ImportPreview(this.stage.scene);
  readonly cameraKeys: CameraKeys;
  private readonly sizeScratch = new Vector2();
  private orthoLocked = false;
  private _orthoLockedFace: ViewFace | null = null;
  private readonly platform: EnginePlatform;

  private constructor(platform: EnginePlatform) {
    this.platform = platform;
    this.clock = platform.clock;
    // eslint-disable-next-line @typescript-eslint/no-this-alias
    const engineRef = this;
    installAcceleratedRaycast();
    this.cameras = new CameraRig(this.clock, (name) => playSfx(name));
    this.stage.scene.add(this.cameras.perspective, this.cameras.orthographic);
    // the cameras draw the handles too; picking of parts stays on layer 0
    this.cameras.perspective.layers.enable(GIZMO_LAYER);
    this.cameras.orthographic.layers.enable(GIZMO_LAYER);
    this.cameraKeys = new CameraKeys(() => this._controls);
    this.selection = new ViewSelection(this);
    this.drags = new DragEdits({
      get manipulator() {
        return engineRef.manipulatorPort;
      },
      getMesh: (id) => this.getMesh(id),
      modelOf: (id) => this.modelOf(id),
      computeSelectionCenter: (ids) => this.selection.computeSelectionCenter(ids),
      getActiveCamera: () => this.cameras.active,
      get controls() {
        return engineRef._controls;
      },
      get wheelSeriesPending() {
        return engineRef.wheelSeriesPending;
      },
    });
    this.drags.setMoveSnapper(
      (ids, distance) => this.snapMovingParts(ids, distance),
      () => this.snapDots?.hide(),
    );
    this.drags.setResizeSnapper((mesh, face, symmetric, excludedIds, distance) => {
      const result = computeResizeSnap(mesh, this.allMeshes(), face, distance, symmetric, excludedIds, snapModelsOf(this));
      if (result) this.snapDots?.showSnap(result);
      else this.snapDots?.hide();
      return result;
    });
    const cameras = this.cameras;
    this.walkthrough = new WalkthroughController({
      camera: this.cameras.perspective,
      get target() {
        return cameras.target;
      },
      settings: () => walkthroughStore.getState(),
      isOrthographic: () => this.cameras.isOrthographic,
      setOrthographic: (on) => this.setOrthographicCamera(on),
      setControlsEnabled: (on) => {
        if (this._controls) {
          this._controls.enabled = on;
          if (on) this._controls.update();
        }
      },
      clearSelectionAndHover: () => {
        editorStore.getState().clearSelection();
        this.clearHoverVisuals();
      },
      groundMeshes: () => this.selection.groundMeshes(),
    });
    this.keys = new EngineKeys(this);
    this.animations = new ObjectAnimations({
      clock: this.clock,
      getMesh: (id) => this.getMesh(id),
      modelOf: (id) => this.modelOf(id),
      shakeTarget: () => {
        const controls = this._controls;
        return controls ? { camera: this.cameras.active, target: this.cameras.target, done: () => controls.update() } : null;
      },
      refreshGizmos: () => this.selection.attachGizmos(),
    });
    this.registry = new MeshRegistry({
      scene: this.stage.scene,
      selection: this.selection,
      outline: () => this.outline,
      isLiveGesture: () => this.manipulatorPort?.isDragging() ?? false,
    });
    this.registry.follow();
    this.selection.updateHighlights();
    this.sinkUnregister = registerSceneSink(this);
    this.followTheme();
  }

  /** The background, grid and axes take the colours of the theme, now and on every change. */
  private followTheme(): void {
    let last: ViewportColors | null = null;
    const paint = () => {
      const colors = currentThemeViewportColors();
      if (colors === last) return;
      last = colors;
      try {
        this.setBackgroundColor(colors.background);
        this.setGridColor(colors.gridMain, colors.gridSub);
        this.setAxesColor(colors.axisX, colors.axisZ);
      } catch (error) {
        // the page still recolours when the scene cannot
        console.warn('viewport colours not applied', error);
      }
    };
    paint();
    this.themeUnsubscribe = themeStore.subscribe(paint);
  }

  // ---- read access -------------------------------------------------------

  get scene() {
    return this.stage.scene;
  }
  get camera(): PerspectiveCamera {
    return this.cameras.perspective;
  }
  get renderer(): RendererLike | null {
    return this._renderer;
  }
  get controls(): OrbitControls | null {
    return this._controls;
  }
  get manipulator(): ManipulatorPort | null {
    return this.manipulatorPort;
  }
  get isWalkthroughActive(): boolean {
    return this.walkthrough.active;
  }
  get orthoLockedFace(): ViewFace | null {
    return this._orthoLockedFace;
  }
  get isOrthoLocked(): boolean {
    return this.orthoLocked;
  }
  getRenderer(): RendererLike | null {
    return this._renderer;
  }
  getScene() {
    return this.stage.scene;
  }
  getActiveCamera(): PerspectiveCamera | OrthographicCamera {
    return this.cameras.active;
  }
  getCameraTarget(): Vec3 {
    const t = this._controls ? this.cameras.target : HOME_CAMERA_TARGET;
    return { x: t.x, y: t.y, z: t.z };
  }
  getOrbitTarget(): Vec3 | null {
    return this._controls ? this.getCameraTarget() : null;
  }
  orbitTarget(): Vec3 | null {
    return this.getOrbitTarget();
  }
  worldBoxOf(id: string): Box3 | null {
    return this.registry.worldBoxOf(id);
  }
  getCurrentPixelRatio(): number | null {
    return this._renderer ? this._renderer.getPixelRatio() : null;
  }
  getCurrentFps(): number | null {
    return this.fpsMeter.fps;
  }
  getAutoQuality(): AutoQuality | null {
    return this.autoQuality;
  }
  getOutlineRenderer(): OutlineRenderer | null {
    return this.outline;
  }
  getViewCube(): SpaceNavigation | null {
    return this.viewCube;
  }
  get registeredIds(): string[] {
    return this.registry.ids;
  }
  meshEntries(): IterableIterator<[string, Object3D]> {
    return this.registry.entries();
  }
  isInteractionLocked(): boolean {
    return appModeStore.getState().isCutListOrPrintMode();
  }

  // ---- plug-in points ----------------------------------------------------

  /** The command registry's key handling (last step of key-down). */
  setCommandKeyHandler(handler: CommandKeyHandler | null): void {
    this.keys.commandKeyHandler = handler;
  }
  setManipulator(port: ManipulatorPort | null): void {
    const old = this.manipulatorPort;
    if (old) {
      old.detach();
      for (const g of old.groups) this.stage.scene.remove(g);
    }
    this.manipulatorPort = port;
    if (port) {
      for (const g of port.groups) this.stage.scene.add(g);
      port.setCallbacks(this.drags.callbacks());
    }
    this.selection.updateHighlights();
  }
  setManipulatorVisible(on: boolean): void {
    this.drags.setManipulatorVisible(on);
  }
  /** Keys of a placement tool, asked before the defaults; returns the removal. */
  addToolKeyHook(hook: ToolKeyHook): () => void {
    const hooks = this.keys.toolKeyHooks;
    if (!hooks.includes(hook)) hooks.push(hook);
    return () => {
      const at = hooks.indexOf(hook);
      if (at >= 0) hooks.splice(at, 1);
    };
  }
  /** The hover target under the pointer (the last one picked), or null. */
  getHoverPlacementTarget(): HoverTarget | null {
    return this.hover?.target ?? null;
  }
  addFrameHook(hook: FrameHook): () => void {
    if (!this.frameHooks.includes(hook)) this.frameHooks.push(hook);
    return () => {
      const at = this.frameHooks.indexOf(hook);
      if (at >= 0) this.frameHooks.splice(at, 1);
    };
  }

  showHoverAt(ndc: Vector2, width: number, height: number): string | null {
    const hover = this.hover;
    if (!hover) return null;
    const tool = editorStore.getState().toolMode;
    const target = hover.pointerMove(ndc, this.cameras.active, width, height, hoverPickOptionsFor(tool));
    if (target && !showsHoverTarget(tool, target.kind)) hover.renderer.hide();
    return target?.objectId ?? null;
  }

  hideHoverMarker(): void {
    this.hover?.clear();
  }

  /** Picks the hover target with the tool's own options and shows it (the edge tool's hover). */
  showHoverTarget(ndc: { x: number; y: number }, width: number, height: number, options: HoverPickOptions): HoverTarget | null {
    return this.hover?.pointerMove(ndc, this.cameras.active, width, height, options) ?? null;
  }

  /** World segments as the hover marker (the edge tool's face edges and framed edges). */
  showHoverSegments(segments: readonly [Vector3, Vector3][]): void {
    const hover = this.hover;
    if (!hover) return;
    hover.clear();
    hover.renderer.showEdgeSegmentsWorld(segments);
  }

  private *allMeshes(): Generator<Object3D> {
    for (const [, mesh] of this.registry.entries()) yield mesh;
  }

  /** Moves the dragged parts onto the nearest snap point of the parts around them (or the floor grid). */
  private snapMovingParts(ids: readonly string[], cameraDistance: number): boolean {
    const moving: Object3D[] = [];
    for (const id of ids) {
      const mesh = this.getMesh(id);
      if (mesh) moving.push(mesh);
    }
    const result = computeMoveSnap(moving, this.allMeshes(), cameraDistance, snapGridOf(settingsStore.getState()), snapModelsOf(this));
    if (!result) {
      this.snapDots?.hide();
      return false;
    }
    for (const mesh of moving) mesh.position.add(result.offset);
    this.snapDots?.showSnap(result);
    return true;
  }

  // ---- lifecycle ---------------------------------------------------------

  mount(element: HTMLElement): void {
    this.snapDots ??= new SnapRenderer(this.stage.scene);
    this.hover ??= new HoverTracker(this.stage.scene, {
      get: (id) => this.getMesh(id),
      modelOf: (id) => this.modelOf(id),
      modelIndex: () => this.modelIndex(),
      entries: () => this.registry.entries(),
    });
    if (!this._renderer) this.firstMount(element);
    else this.remount(element);
  }

  private firstMount(element: HTMLElement): void {
    const renderer = this.platform.createRenderer();
    this._renderer = renderer;
    this.applyPixelRatioFromSettings();
    renderer.setSize(element.clientWidth, element.clientHeight);
    element.appendChild(renderer.domElement);

    const environment: Texture | null = this.platform.createEnvironment(renderer);
    if (environment) {
      this.stage.scene.environment = environment;
      this.stage.scene.environmentIntensity = 0.25;
    }

    const settings = settingsStore.getState();
    this.outline = new OutlineRenderer(4, 0x333333, 1);
    this.outline.setSize(element.clientWidth, element.clientHeight);
    this.outline.setEnabled(settings.outlineEnabled);
    this.registry.addAllToOutline(this.outline);
    this.setGridPitchAndDivisions(settings.gridPitchMm / 1000, settings.gridSubDiv);
    this.watchSettings(settings);

    setMaxAnisotropy(renderer.capabilities.getMaxAnisotropy());
    this.cameras.resize(element.clientWidth, element.clientHeight);

    this._controls = createOrbitControls(this.cameras.active, renderer.domElement);
    this.cameras.attachControls(this._controls);

    this.viewCube = new SpaceNavigation((face) => t(`navCube.face.${face}`));
    this.observeSize(element);
    this.setupEventListeners();
    this.placeLabelLayer(element);
    this.startAnimationLoop();
  }

  private remount(element: HTMLElement): void {
    const renderer = this._renderer!;
    if (!renderer.domElement.parentElement || renderer.domElement.parentElement !== element) element.appendChild(renderer.domElement);
    this.handleResize(element);
    this.resizeObserver?.disconnect();
    this.removeEventListeners();
    this.stopLoop();
    this.observeSize(element);
    this.setupEventListeners();
    this.placeLabelLayer(element);
    this.startAnimationLoop();
  }

  private placeLabelLayer(element: HTMLElement): void {
    if (typeof document === 'undefined') return;
    if (!this.labelRenderer) {
      this.labelRenderer = new CSS2DRenderer();
      const style = this.labelRenderer.domElement.style;
      style.position = 'absolute';
      style.top = '0';
      style.left = '0';
      style.pointerEvents = 'none';
      style.display = 'block';
    }
    if (this.labelRenderer.domElement.parentElement !== element) element.appendChild(this.labelRenderer.domElement);
    this.labelRenderer.setSize(element.clientWidth, element.clientHeight);
  }

  private observeSize(element: HTMLElement): void {
    if (typeof ResizeObserver === 'undefined') return;
    this.resizeObserver = new ResizeObserver(() => this.handleResize(element));
    this.resizeObserver.observe(element);
  }

  unmount(): void {
    this.commitPendingWheelEdit();
    this.stopLoop();
    this.resizeObserver?.disconnect();
    this.resizeObserver = null;
    this.removeEventListeners();
    this.snapDots?.dispose();
    this.snapDots = null;
    this.selection.hoverId = null;
    this.hover?.dispose();
    this.hover = null;
    this._renderer?.domElement.parentElement?.removeChild(this._renderer.domElement);
  }

  dispose(): void {
    this.unmount();
    if (this.manipulatorPort) for (const g of this.manipulatorPort.groups) this.stage.scene.remove(g);
    this.manipulatorPort?.dispose();
    this.manipulatorPort = null;
    this.viewCube?.dispose();
    this.viewCube = null;
    this._controls?.dispose();
    this._controls = null;
    this.cameras.attachControls(null);
    this.outline?.dispose();
    this.outline = null;
    this._renderer?.dispose();
    this._renderer = null;
    this.settingsUnsubscribe?.();
    this.settingsUnsubscribe = null;
    this.themeUnsubscribe?.();
    this.themeUnsubscribe = null;
    this.sinkUnregister?.();
    this.registry.stopFollowing();
    this.animations.stopObjectMoves();
    this.labelRenderer?.domElement.remove();
    this.labelRenderer = null;
  }

  private watchSettings(initial: SettingsState): void {
    let last = initial;
    this.settingsUnsubscribe = settingsStore.subscribe((s) => {
      const prev = last;
      last = s;
      if (s.outlineEnabled !== prev.outlineEnabled) this.outline?.setEnabled(s.outlineEnabled);
      if (s.gridPitchMm !== prev.gridPitchMm || s.gridSubDiv !== prev.gridSubDiv) {
        this.setGridPitchAndDivisions(s.gridPitchMm / 1000, s.gridSubDiv);
      }
      if (s.text3dFontFamily !== prev.text3dFontFamily || s.lengthUnit !== prev.lengthUnit) this.rebuildAllMeshes();
      if (s.graphicsQuality !== prev.graphicsQuality || s.manualPixelRatioStep !== prev.manualPixelRatioStep) {
        this.applyPixelRatioFromSettings();
      }
    });
  }

  // ---- listeners and store subscriptions --------------------------------

  private listen<K extends keyof WindowEventMap>(target: EventTarget, type: K | string, handler: (e: never) => void, options?: AddEventListenerOptions): void {
    const fn = handler as unknown as EventListener;
    target.addEventListener(type, fn, options);
    this.listenerCleanups.push(() => target.removeEventListener(type, fn, options));
  }

  private setupEventListeners(): void {
    const canvas = this._renderer?.domElement;
    if (canvas) {
      this.listen(canvas, 'mousedown', (e: MouseEvent) => this.selection.onMouseDown(e));
      this.listen(canvas, 'mousemove', (e: MouseEvent) => this.selection.onMouseMove(e));
      this.listen(canvas, 'dblclick', (e: MouseEvent) => this.selection.onDoubleClick(e));
      this.listen(canvas, 'wheel', (e: WheelEvent) => this.keys.onWheel(e), { capture: true, passive: false });
    }
    if (typeof window !== 'undefined') {
      this.listen(window, 'mouseup', (e: MouseEvent) => this.selection.onMouseUp(e));
      this.listen(window, 'keydown', (e: KeyboardEvent) => this.onKeyDown(e));
      this.listen(window, 'keyup', (e: KeyboardEvent) => this.onKeyUp(e));
      this.listen(window, 'blur', () => this.cameraKeys.reset());
    }
    // the paint tab takes the gizmos away while it is open
    this.listenerCleanups.push(leftPanelStore.subscribe(() => this.drags.reattachManipulatorToSelection()));
    // eslint-disable-next-line @typescript-eslint/no-this-alias
    const engine = this;
    this.listenerCleanups.push(
      ...followEditorStores({
        get manipulator() {
          return engine.manipulatorPort;
        },
        selection: this.selection,
        get isWalkthroughActive() {
          return engine.walkthrough.active;
        },
        modelOf: (id) => this.modelOf(id),
        isOrthographicCamera: () => this.cameras.isOrthographic,
        setOrthographicCamera: (on) => this.setOrthographicCamera(on),
        setDrawMode: (mode) => this.setDrawMode(mode),
        setShadowEnabled: (on) => this.setShadowEnabled(on),
        setFloorVisible: (on) => this.setFloorVisible(on),
        setFov: (degrees) => this.setFov(degrees),
        applyAllObjectVisibilities: () => this.applyAllObjectVisibilities(),
        rebuildViewCubeLabels: () => this.viewCube?.rebuildFaceLabels(),
      }),
    );
    this.setupWalkthroughSubscription();
  }

  private setupWalkthroughSubscription(): void {
    const off = walkthroughStore.subscribe(() => this.syncWalkthroughToStore());
    this.listenerCleanups.push(off);
    this.syncWalkthroughToStore();
  }

  syncWalkthroughToStore(): void {
    const active = walkthroughStore.getState().active;
    if (active && !this.walkthrough.active) this.walkthrough.enter();
    else if (!active && this.walkthrough.active) this.walkthrough.exit(false);
  }

  enterWalkthrough(): void {
    walkthroughStore.getState().enter();
  }
  exitWalkthrough(keepCamera = false): void {
    this.walkthrough.exit(keepCamera);
    if (walkthroughStore.getState().active) walkthroughStore.getState().exit();
  }
  exitWalkthroughForSnapPlayback(): void {
    this.exitWalkthrough(true);
  }

  private removeEventListeners(): void {
    while (this.listenerCleanups.length > 0) this.listenerCleanups.pop()!();
    this.selection.cancelPointer();
  }

  // ---- render loop -------------------------------------------------------

  startAnimationLoop(): void {
    this.stopLoop();
    // A stopped loop leaves a gap that is no frame-rate measure.
    this.autoQuality?.restartSampling();
    this.fpsMeter.reset();
    const frame = (time: number) => {
      this.frameHandle = this.clock.requestFrame(frame);
      try {
        this.renderFrame(time);
      } catch (error) {
        console.error('viewport frame failed', error);
      }
    };
    this.frameHandle = this.clock.requestFrame(frame);
  }

  private stopLoop(): void {
    if (this.frameHandle !== null) this.clock.cancelFrame(this.frameHandle);
    this.frameHandle = null;
  }

  get isLoopRunning(): boolean {
    return this.frameHandle !== null;
  }

  /** One frame of the loop (the loop calls it; tests may too). */
  renderFrame(time: number): void {
    const camera = this.cameras.active;
    if (this.walkthrough.active) this.walkthrough.update(time);
    else if (!this.animations.shaking) this._controls?.update();
    this.registry.settleProvisional();
    this.importPreview.spin(time);
    const target = this._controls ? this.cameras.target : HOME_CAMERA_TARGET;
    this.stage.updateFollowLights(camera, target, settingsStore.getState().lightFollowEnabled);
    const renderer = this._renderer;
    const size = renderer ? renderer.getSize(this.sizeScratch) : null;
    this.manipulatorPort?.update(camera, size?.x ?? 0, size?.y ?? 0);
    if (size) this.hover?.updateScale(camera, size.x, size.y);
    const hooks = this.frameHooks;
    for (let i = 0; i < hooks.length; i++) hooks[i](time, camera);
    this.stage.updateFloorLift(this.walkthrough.active || !this._controls ? 1 : floorLiftScale(camera.position, target));
    if (!renderer) return;
    camera.updateMatrixWorld();
    renderer.render(this.stage.scene, camera);
    const now = this.clock.now();
    this.autoQuality?.update(renderer, now);
    this.fpsMeter.frame(now);
    if (this.outline?.isEnabled()) {
      this.outline.syncTransforms();
      this.outline.renderOutline(camera, renderer);
    }
    if (this.labelRenderer) {
      // the main render has brought the world matrices up to date this frame
      const scene = this.stage.scene;
      const auto = scene.matrixWorldAutoUpdate;
      scene.matrixWorldAutoUpdate = false;
      this.labelRenderer.render(scene, camera);
      scene.matrixWorldAutoUpdate = auto;
    }
    const preview = PreviewSpace.peekInstance();
    if (preview) {
      preview.setEnvironment(this.stage.scene.environment, this.stage.scene.environmentIntensity);
      const framing = preview.takeFramingRequest();
      if (framing) void this.ensurePreviewMeshesVisible(framing);
      preview.update(target);
      if (preview.visible) {
        renderer.clearDepth();
        const autoClear = renderer.autoClear;
        renderer.autoClear = false;
        renderer.render(preview.scene, camera);
        renderer.autoClear = autoClear;
      }
    }
    this.renderSpaceNavigation();
  }

  renderOnce(): void {
    const renderer = this._renderer;
    if (!renderer) return;
    const camera = this.cameras.active;
    camera.updateMatrixWorld();
    renderer.render(this.stage.scene, camera);
    if (this.outline?.isEnabled()) {
      this.outline.syncTransforms();
      this.outline.renderOutline(camera, renderer);
      renderer.autoClear = true;
    }
  }

  /** Width and height for an off-screen render (annotation scaling hooks use them). */
  applySceneStateForRender(camera: Camera, size?: { width: number; height: number }): { width: number; height: number } {
    const fromRenderer = this._renderer?.getSize(new Vector2());
    const width = size?.width || fromRenderer?.x || 1;
    const height = size?.height || fromRenderer?.y || 1;
    camera.updateMatrixWorld();
    return { width, height };
  }

  renderOutlineForOffscreen(renderer: RendererLike, camera: Camera, height: number): void {
    const outline = this.outline;
    if (!outline?.isEnabled()) return;
    const own = this._renderer?.getSize(new Vector2()).y ?? 0;
    const restore = outline.overrideLinewidth(outline.getLinewidth() * (own > 0 ? height / own : 1));
    const autoClear = renderer.autoClear;
    outline.syncTransforms();
    outline.renderOutline(camera, renderer);
    renderer.autoClear = autoClear;
    restore();
  }

  applyPixelRatioFromSettings(): void {
    const renderer = this._renderer;
    if (!renderer) return;
    const s = settingsStore.getState();
    if (s.graphicsQuality === 'manual') {
      this.autoQuality = null;
      const ratio = PIXEL_RATIO_STEPS[s.manualPixelRatioStep] ?? this.platform.devicePixelRatio();
      renderer.setPixelRatio(ratio);
      return;
    }
    if (!this.autoQuality) {
      const quality = new AutoQuality(defaultPixelRatioStep(this.platform.devicePixelRatio()));
      quality.setOnStepChanged(() => notify(t('notify.graphicsQualityDown'), { severity: 'info' }));
      this.autoQuality = quality;
    }
    renderer.setPixelRatio(PIXEL_RATIO_STEPS[this.autoQuality.step]);
  }

  handleResize(element: HTMLElement): void {
    const renderer = this._renderer;
    if (!renderer) return;
    this.selection.cancelPointer();
    const width = element.clientWidth;
    const height = element.clientHeight;
    if (width === 0 || height === 0) return;
    this.cameras.resize(width, height);
    renderer.setSize(width, height);
    this.labelRenderer?.setSize(width, height);
    this.outline?.setSize(width, height);
  }

  // ---- view cube ---------------------------------------------------------

  private cubeVisibleInMode(): boolean {
    const mode = appModeStore.getState().appMode;
    return mode === 'design' || mode === 'movable';
  }

  renderSpaceNavigation(): void {
    const renderer = this._renderer;
    const cube = this.viewCube;
    if (!renderer || !cube || !this.cubeVisibleInMode()) return;
    const size = renderer.getSize(this.sizeScratch);
    const camera = this.cameras.active;
    cube.followMainCamera(camera.position, this._controls ? this.cameras.target : HOME_CAMERA_TARGET, camera.quaternion);
    const autoClear = renderer.autoClear;
    renderer.autoClear = false;
    renderer.clearDepth();
    const x = size.x - VIEW_CUBE_PX;
    const y = size.y - VIEW_CUBE_PX;
    renderer.setScissorTest(true);
    renderer.setScissor(x, y, VIEW_CUBE_PX, VIEW_CUBE_PX);
    renderer.setViewport(x, y, VIEW_CUBE_PX, VIEW_CUBE_PX);
    renderer.render(cube.scene, cube.camera);
    renderer.setScissorTest(false);
    renderer.setViewport(0, 0, size.x, size.y);
    renderer.autoClear = autoClear;
  }

  isPointInSpaceNavigation(x: number, y: number): boolean {
    if (!this._renderer || !this.viewCube || !this.cubeVisibleInMode()) return false;
    const size = this._renderer.getSize(this.sizeScratch);
    return x >= size.x - VIEW_CUBE_PX && x <= size.x && y >= 0 && y <= VIEW_CUBE_PX;
  }

  toSpaceNavigationLocal(x: number, y: number): Vector2 {
    const width = this._renderer?.getSize(this.sizeScratch).x ?? 0;
    const lx = x - (width - VIEW_CUBE_PX);
    return new Vector2((lx / VIEW_CUBE_PX) * 2 - 1, -((y / VIEW_CUBE_PX) * 2 - 1));
  }

  /** A press inside the cube: true when used up. */
  handleSpaceNavigationClick(x: number, y: number): boolean {
    if (!this.isPointInSpaceNavigation(x, y)) return false;
    const face = this.viewCube!.CheckFaceClick(this.toSpaceNavigationLocal(x, y));
    if (face) {
      void this.setPresetView(face);
      this.enterOrthographic(face);
    }
    return true;
  }

  updateSpaceNavigationHover(x: number, y: number): boolean {
    const cube = this.viewCube;
    if (!cube) return false;
    const inside = this.isPointInSpaceNavigation(x, y);
    if (!inside) cube.ClearHover();
    else cube.UpdateHover(this.toSpaceNavigationLocal(x, y));
    if (this._renderer) this._renderer.domElement.style.cursor = inside ? 'pointer' : '';
    return inside;
  }

  // ---- theme -------------------------------------------------------------

  setBackgroundColor(color: number): void {
    this.stage.setBackgroundColor(color);
  }
  setGridColor(main: number, sub?: number): void {
    this.stage.grid.setLineColors(main, sub ?? main);
  }
  setAxesColor(x: readonly [number, number, number], z: readonly [number, number, number]): void {
    this.stage.grid.setAxisColors(x, z);
  }
  setGridPitchAndDivisions(pitchM: number, subDiv: number): void {
    this.stage.grid.rebuild(pitchM, subDiv);
  }

  // ---- mesh registry (module) ---------------------------------------------

  modelIndex(): Map<string, AnyModel> {
    return this.registry.modelIndex();
  }
  modelOf(id: string): AnyModel | null {
    return this.registry.modelOf(id);
  }
  addMesh(id: string, mesh: Object3D, model?: ModelBase): void {
    this.registry.addMesh(id, mesh, model);
  }
  removeMesh(id: string): void {
    this.registry.removeMesh(id);
  }
  getMesh(id: string): Object3D | null {
    return this.registry.get(id);
  }
  /** Builds the object's mesh anew from its record. */
  rebuildMesh(id: string): void {
    this.registry.syncObject(id, true);
  }
  rebuildAllMeshes(): void {
    for (const m of objectStore.getState().objects) this.rebuildMesh(m.id);
  }
  refreshOutlineFor(id: string): void {
    this.registry.refreshOutlineFor(id);
  }

  // ---- display switches --------------------------------------------------

  setDrawMode(mode: DrawMode): void {
    this.registry.setDrawMode(mode);
  }
  syncDrawModeForMesh(id: string, model?: ModelBase): void {
    this.registry.syncDrawModeForMesh(id, model);
  }

  setShadowEnabled(on: boolean): void {
    this.stage.keyLight.castShadow = on;
    this.stage.shadowCatcher.receiveShadow = on;
    if (this._renderer) {
      this._renderer.shadowMap.enabled = on;
      this._renderer.shadowMap.needsUpdate = true;
    }
    this.stage.scene.traverse((o) => {
      const m = (o as Mesh).material;
      if (!m) return;
      for (const x of Array.isArray(m) ? m : [m]) x.needsUpdate = true;
    });
  }

  setFloorVisible(on: boolean): void {
    this.stage.setFloorVisible(on);
  }

  applyObjectVisibility(id: string): void {
    this.registry.applyObjectVisibility(id);
  }
  applyAllObjectVisibilities(): void {
    this.registry.applyAllObjectVisibilities();
  }
  syncFolderTintForModel(model: ModelBase): void {
    this.registry.syncFolderTintForModel(model);
  }


  // ---- selection (module) ------------------------------------------------

  selectObject(id: string | null): void {
    this.selection.selectObject(id);
  }
  deselectMesh(): void {
    this.selection.deselectMesh();
  }
  updateHighlights(): void {
    this.selection.updateHighlights();
  }
  restoreSelectionFromStore(): void {
    this.selection.updateHighlights();
  }
  clearHoverVisuals(): void {
    this.selection.clearHover();
  }
  computeSelectionCenter(ids: readonly string[]): Vector3 {
    return this.selection.computeSelectionCenter(ids);
  }
  refreshManipulatorPosition(): void {
    this.drags.reattachManipulatorToSelection();
  }
  reattachManipulator(): void {
    this.drags.reattachManipulatorToSelection();
  }
  updateTransformMode(): void {
    this.drags.updateTransformMode();
  }
  setSnapInverted(held: boolean): void {
    this.drags.updateShiftSnapCancelDuringDrag(held);
  }
  /** Every selected object upright again (one undo step). */
  resetRotationOfSelection(): void {
    this.drags.resetRotationOfSelection();
  }

  // ---- cameras and views -------------------------------------------------

  setPresetView(view: string): Promise<void> {
    return this.cameras.setPresetView(view);
  }

  /** Shows the orthographic camera and locks it to a face (F2-F7, the view cube). */
  enterOrthographicWithFace(face: ViewFace | null): void {
    if (!editorStore.getState().isOrthographic || !this.cameras.isOrthographic) {
      this.setOrthographicCamera(true);
      editorStore.setState({ isOrthographic: true });
    }
    this.orthoLocked = true;
    this._orthoLockedFace = face;
    this.viewCube?.SetViewMode(true, face ?? '');
  }
  enterOrthographic(face: ViewFace | null): void {
    this.enterOrthographicWithFace(face);
  }

  exitOrthographicMode(): void {
    if (editorStore.getState().isOrthographic || this.cameras.isOrthographic) {
      this.setOrthographicCamera(false);
      editorStore.setState({ isOrthographic: false });
    }
    this.orthoLocked = false;
    this._orthoLockedFace = null;
    this.viewCube?.SetViewMode(false);
  }
  exitOrthographic(): void {
    this.exitOrthographicMode();
  }

  /** The camera switch alone; clears the lock. */
  setOrthographic(on: boolean): void {
    this.orthoLocked = false;
    this._orthoLockedFace = null;
    this.setOrthographicCamera(on);
    if (editorStore.getState().isOrthographic !== on) editorStore.setState({ isOrthographic: on });
    this.viewCube?.SetViewMode(on);
  }

  private setOrthographicCamera(on: boolean): void {
    if (on === this.cameras.isOrthographic) return;
    this.cameras.setOrthographic(on);
  }

  /** The press of the right button on the canvas ends the lock and the orthographic view. */
  releaseOrthoLock(): void {
    if (this.orthoLocked) this.exitOrthographicMode();
  }

  goHome(): Promise<void> {
    if (!this._controls) return Promise.resolve();
    this.exitOrthographicMode();
    return this.cameras.flyHome();
  }

  focusOnSelection(): void {
    const ids = editorStore.getState().selectedObjectIds;
    if (ids.length === 0) return;
    this.panCameraTo(this.selection.computeSelectionCenter(ids));
  }

  panCameraTo(point: Vector3 | Vec3): void {
    this.cameras.panCameraTo(new Vector3(point.x, point.y, point.z));
  }

  restoreCamera(position: Vec3, target: Vec3): void {
    this.cameras.restoreCamera(new Vector3(position.x, position.y, position.z), new Vector3(target.x, target.y, target.z));
  }

  /** The orthographic camera's zoom; null while the perspective camera is shown. */
  getOrthoZoom(): number | null {
    return this.cameras.isOrthographic ? this.cameras.orthographic.zoom : null;
  }

  /** The orthographic camera's frustum; null while the perspective camera is shown. */
  getOrthoFrustum(): OrthoFrustumLike | null {
    if (!this.cameras.isOrthographic) return null;
    const { left, right, top, bottom } = this.cameras.orthographic;
    return { left, right, top, bottom };
  }

  /** Gives the orthographic camera a saved frustum and zoom (a project's view when opened). */
  applyOrthoFrustum(frustum: OrthoFrustumLike | null, zoom?: number): void {
    const o = this.cameras.orthographic;
    if (frustum && [frustum.left, frustum.right, frustum.top, frustum.bottom].every(Number.isFinite) && frustum.top !== frustum.bottom) {
      o.left = frustum.left;
      o.right = frustum.right;
      o.top = frustum.top;
      o.bottom = frustum.bottom;
    }
    if (zoom !== undefined && Number.isFinite(zoom) && zoom > 0) o.zoom = zoom;
    o.updateProjectionMatrix();
  }

  setFov(degrees: number): void {
    this.cameras.setFov(degrees);
  }

  ensurePreviewMeshesVisible(objects: readonly Object3D[]): Promise<void> {
    const size = this._renderer?.getSize(new Vector2());
    return this.cameras.ensureObjectsVisible(objects, size?.x ?? 0, size?.y ?? 0);
  }

  // ---- wheel and keys (module) ------------------------------------------

  tryTrackpadPanOrRotate(event: WheelEvent): boolean {
    return this.keys.tryTrackpadPanOrRotate(event);
  }
  onKeyDown(event: KeyboardEvent): void {
    this.keys.onKeyDown(event);
  }
  onKeyUp(event: KeyboardEvent): void {
    this.keys.onKeyUp(event);
  }
  /** Alt+H hides the selection, Alt+Shift+H shows every hidden object; one undo step each. */
  applyVisibilityShortcut(showAll: boolean): void {
    applyVisibilityShortcut(showAll);
  }

  performUndo(): void {
    this.commitPendingWheelEdit();
    applyUndo();
  }
  performRedo(): void {
    this.commitPendingWheelEdit();
    applyRedo();
  }

  /** The gizmos' side of wheel edits (plugged in with the manipulator). */
  wheelEditTarget: WheelEditTarget | null = null;
  setWheelEditTarget(target: WheelEditTarget | null): void {
    this.commitPendingWheelEdit();
    this.wheelEditTarget = target;
  }
  /** Forgets the wheel balloon's handle and total (a balloon opened by hover or drag). */
  resetWheelBalloon(): void {
    this.keys.wheelEdits.resetBalloon();
  }

  /** A pending wheel edit of the value balloon (plugged in by the manipulators). */
  private wheelCommit: (() => void) | null = null;
  setWheelEditCommitter(commit: (() => void) | null): void {
    this.wheelCommit = commit;
  }
  commitPendingWheelEdit(): void {
    this.wheelCommit?.();
  }
  /** True while a wheel series holds the open undo snapshot (the rotation queue's undo brackets read it). */
  get wheelSeriesPending(): boolean {
    return this.keys.wheelEdits.seriesPending;
  }
  /** True only while one wheel step is applied (snapping is off for it). */
  get wheelAdjusting(): boolean {
    return this.keys.wheelEdits.adjusting;
  }

  // ---- animations (module) ----------------------------------------------

  runAnimation(durationMs: number, step: (t: number) => void): Promise<void> {
    return this.animations.run(durationMs, step);
  }
  playCameraShake(): void {
    void this.animations.playCameraShake();
  }
  playMeshDropEffect(id: string, drop = 0.8): Promise<void> {
    const mesh = this.getMesh(id);
    return mesh ? this.animations.playDropEffectForMesh(mesh, drop) : Promise.resolve();
  }
  playDropEffectForMesh(mesh: Object3D, drop = 0.8, companions: Object3D[] = []): Promise<void> {
    return this.animations.playDropEffectForMesh(mesh, drop, companions);
  }
  animateSelectionVerticalOffset(startYById: Map<string, number>, delta: number, durationMs: number, done: () => void): void {
    this.animations.animateSelectionVerticalOffset(startYById, delta, durationMs, done);
  }
  animateObjectsTranslation(
    startById: Map<string, Vec3>,
    deltaById: Map<string, Vec3>,
    durationMs: number,
    done: () => void,
    easing: Easing = 'easeOut',
  ): void {
    this.animations.animateObjectsTranslation(startById, deltaById, durationMs, done, easing);
  }
  finishAnimations(): void {
    this.animations.stopObjectMoves();
  }

  /** How far the selection can fall onto what lies below it (0 when it cannot). */
  computeDropDistanceForSelection(): Promise<number> {
    return dropDistanceForSelection(editorStore.getState().selectedObjectIds, this.registry.modelIndex(), this.registry.entries());
  }

  // ---- import preview (module) -------------------------------------------

  setImportPreviewMesh(mesh: Object3D): void {
    this.importPreview.show(mesh, this.getCameraTarget());
  }
  clearImportPreview(): void {
    this.importPreview.clear();
  }

  /** True when the hover marker or target points at nothing (kept for the pointer input). */
  get hoverTarget(): string | null {
    return this.selection.hoverId;
  }

  /** The camera-key mode takes the mouse from selection and gizmos. */
  get isCameraKeyModeActive(): boolean {
    return this.cameraKeys.modeActive;
  }

  /** True for a face name of the view cube. */
  static isViewFace = isViewFace;
}
