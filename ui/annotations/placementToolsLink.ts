// Joins the measure, protractor and screw tools and the screw quick buttons to
// the engine: pointer moves, clicks, right presses and Escape in their tool
// modes, entering and leaving the modes, and the per-frame upkeep.
import { Raycaster, Vector2, type Camera, type Object3D, type Vector3 } from 'three';
import { editorStore, type ToolMode } from '../model/editorStore';
import { layerStore } from '../model/layerStore';
import { isEffectivelyLocked, isEffectivelyVisible } from '../model/layerTree';
import type { ModelBase } from '../model/modelBase';
import { objectStore } from '../model/objectStore';
import type { HoverTarget } from '../tools/pickHover';
import type { RendererLike } from '../viewport/platform';
import type { AnnotationToolHooks } from '../viewport/viewSelection';
import { MeasureTool, measureCandidate } from './measureTool';
import { ProtractorAngleOverlay } from './protractorAngleOverlay';
import { ProtractorTool, hoverPlacementPoint } from './protractorTool';
import { ScrewQuickButtons, type ScrewQuickModel } from './ScrewQuickButtons';
import { ScrewTool } from './screwTool';
import type { MateCandidate, ScrewPartModel } from './screwPlacement';

export interface PlacementToolsEngine {
  readonly renderer: RendererLike | null;
  readonly stage: { readonly scene: Object3D };
  readonly selection: { addAnnotationToolHooks(hooks: AnnotationToolHooks): () => void };
  readonly drags: { angleDragOverlay: { update(id: string, angle: number): void; end(): void } | null };
  getActiveCamera(): Camera;
  getMesh(id: string): Object3D | null;
  modelOf(id: string): ModelBase | null;
  meshEntries(): IterableIterator<[string, Object3D]>;
  selectObject(id: string | null): void;
  getHoverPlacementTarget(): HoverTarget | null;
  addToolKeyHook(hook: (tool: string, event: KeyboardEvent) => boolean): () => void;
  addFrameHook(hook: (time: number, camera: Camera) => void): () => void;
}

export interface PlacementToolsLink {
  readonly measure: MeasureTool;
  readonly protractor: ProtractorTool;
  readonly screw: ScrewTool;
  readonly quickButtons: ScrewQuickButtons;
  readonly angleOverlay: ProtractorAngleOverlay;
  dispose(): void;
}

const toolMode = () => editorStore.getState().toolMode;
const toMove = () => editorStore.getState().setToolMode('move');

export function linkPlacementTools(engine: PlacementToolsEngine): PlacementToolsLink {
  const scene = engine.stage.scene;
  const store = () => objectStore.getState();
  const measure = new MeasureTool(scene, {
    addDimension: (a, b) => {
      store().addDimensionByPoints({ x: a.x, y: a.y, z: a.z }, { x: b.x, y: b.y, z: b.z });
    },
    leaveTool: toMove,
  });
  const protractor = new ProtractorTool(scene, {
    addProtractorAt: (p, q) => store().addProtractorAt(p, q),
    selectObject: (id) => engine.selectObject(id),
    leaveTool: toMove,
  });
  const partModel = (id: string) => engine.modelOf(id) as (ModelBase & ScrewPartModel) | null;
  const screw = new ScrewTool(scene, {
    modelOf: partModel,
    getMesh: (id) => engine.getMesh(id),
    mateCandidates: (exceptId) => {
      const layers = layerStore.getState().layers;
      const out: MateCandidate[] = [];
      for (const [id, mesh] of engine.meshEntries()) {
        const m = engine.modelOf(id);
        if (!m || id === exceptId) continue;
        out.push({
          id,
          type: m.type,
          locked: isEffectivelyLocked(layers, m.layerId, m.locked),
          visible: isEffectivelyVisible(layers, m.layerId, m.visible) && mesh.visible,
          size: m.size,
          mesh,
        });
      }
      return out;
    },
    addScrewAt: (p, q, s, l) => store().addScrewAt(p, q, s, l),
    selectObject: (id) => engine.selectObject(id),
    leaveTool: toMove,
  });

  // each quick-button click is one finished edit: one undo step, the document marked changed
  const quickButtons = new ScrewQuickButtons(scene, {
    onToggleOrientation: (m) => store().commitObjectEdit(m.id, { orientation: m.orientation === 'vertical' ? 'horizontal' : 'vertical' }),
    onCycleLayout: (m, layout) => store().commitObjectEdit(m.id, { layout }),
    onToggleScrewType: (m, type) => store().commitObjectEdit(m.id, { screwType: type }),
    onToggleShowDimension: (m) => store().commitObjectEdit(m.id, { showDimension: !m.showDimension }),
  });

  const angleOverlay = new ProtractorAngleOverlay(scene, {
    getMesh: (id) => engine.getMesh(id),
    modelOf: (id) => engine.modelOf(id) as (ModelBase & { getTextAnchorLocal?(): Vector3 }) | null,
  });
  engine.drags.angleDragOverlay = angleOverlay;

  const raycaster = new Raycaster();
  const ndc = new Vector2();
  const pointerRay = (e: MouseEvent) => {
    const canvas = engine.renderer?.domElement;
    if (!canvas) return null;
    const r = canvas.getBoundingClientRect();
    const w = r.width || canvas.clientWidth;
    const h = r.height || canvas.clientHeight;
    if (!(w > 0) || !(h > 0)) return null;
    ndc.set(((e.clientX - r.left) / w) * 2 - 1, -(((e.clientY - r.top) / h) * 2 - 1));
    raycaster.setFromCamera(ndc, engine.getActiveCamera());
    return raycaster.ray;
  };

  const removeHooks = engine.selection.addAnnotationToolHooks({
    move: (tool, e) => {
      const hover = engine.getHoverPlacementTarget();
      if (tool === 'measureDistance') measure.pointerMove(measureCandidate(hover, pointerRay(e)));
      else if (tool === 'addProtractor') protractor.updatePreview(hoverPlacementPoint(hover));
      else if (tool === 'addScrew') screw.updatePreview(hover);
    },
    click: (tool, e) => {
      const hover = engine.getHoverPlacementTarget();
      if (tool === 'measureDistance') {
        measure.click(measureCandidate(hover, pointerRay(e)), e.shiftKey);
        return true;
      }
      if (tool === 'addProtractor') {
        protractor.click(hoverPlacementPoint(hover));
        return true;
      }
      if (tool === 'addScrew') {
        screw.click(hover);
        return true;
      }
      return false;
    },
    rightPress: (tool) => {
      if (tool !== 'addProtractor') return false;
      protractor.cyclePattern();
      return true;
    },
  });

  const removeKeys = engine.addToolKeyHook((tool, event) => {
    if (event.key !== 'Escape' || tool !== 'measureDistance') return false;
    measure.escape();
    return true;
  });

  const enter = (tool: ToolMode) => {
    if (tool === 'measureDistance') measure.enter();
  };
  const leave = (tool: ToolMode) => {
    if (tool === 'measureDistance') measure.leave();
    if (tool === 'addProtractor') protractor.clear();
    if (tool === 'addScrew') screw.disposePreview();
  };
  enter(toolMode());
  const unsubscribeTool = editorStore.subscribe(
    (s) => s.toolMode,
    (tool, previous) => {
      leave(previous);
      enter(tool);
    },
  );

  let shownKey: { id: string; model: ModelBase } | null = null;
  const updateQuickButtons = () => {
    const ids = editorStore.getState().selectedObjectIds;
    const model = ids.length === 1 ? engine.modelOf(ids[0]) : null;
    const mesh = model?.type === 'screw' ? engine.getMesh(model.id) : null;
    if (!model || !mesh) {
      if (shownKey) quickButtons.hide();
      shownKey = null;
      return;
    }
    if (!shownKey || shownKey.model !== model) {
      quickButtons.show(mesh, model as unknown as ScrewQuickModel);
      shownKey = { id: model.id, model };
    }
    quickButtons.follow();
  };

  const size = new Vector2();
  const removeFrameHook = engine.addFrameHook((_time, camera) => {
    updateQuickButtons();
    const renderer = engine.renderer;
    if (!renderer) return;
    renderer.getSize(size);
    measure.renderer.updateScale(camera, size.x, size.y);
  });

  return {
    measure,
    protractor,
    screw,
    quickButtons,
    angleOverlay,
    dispose: () => {
      if (engine.drags.angleDragOverlay === angleOverlay) engine.drags.angleDragOverlay = null;
      angleOverlay.end();
      removeHooks();
      removeKeys();
      unsubscribeTool();
      removeFrameHook();
      measure.dispose();
      protractor.clear();
      screw.dispose();
      quickButtons.dispose();
    },
  };
}
