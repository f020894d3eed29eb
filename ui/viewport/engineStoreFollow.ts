// What the engine does when the editor, mode and folder stores change while
// it is mounted: highlights and gizmos follow the selection and the tool, the
// display switches follow their flags, a mode change re-applies visibilities,
// a locked or vanished object drops out of the selection.
import { i18n } from '../foundation/i18n';
import { appModeStore } from '../model/appModeStore';
import { editorStore, PERSPECTIVE_FOV, type DrawMode, type EditorState } from '../model/editorStore';
import { layerStore } from '../model/layerStore';
import { isEffectivelyLocked } from '../model/layerTree';
import type { ModelBase } from '../model/modelBase';
import { objectStore } from '../model/objectStore';
import { setEdgeToolActive } from './materials';
import type { ManipulatorPort } from './manipulatorPort';
import type { ViewSelection } from './viewSelection';
import { walkthroughStore } from './walkthrough';

export interface StoreFollowHost {
  readonly manipulator: ManipulatorPort | null;
  readonly selection: ViewSelection;
  readonly isWalkthroughActive: boolean;
  modelOf(id: string): ModelBase | null;
  isOrthographicCamera(): boolean;
  setOrthographicCamera(on: boolean): void;
  setDrawMode(mode: DrawMode): void;
  setShadowEnabled(on: boolean): void;
  setFloorVisible(on: boolean): void;
  setFov(degrees: number): void;
  applyAllObjectVisibilities(): void;
  rebuildViewCubeLabels(): void;
}

/** Subscribes the engine to the stores; returns the unsubscribe functions. */
export function followEditorStores(host: StoreFollowHost): (() => void)[] {
  setEdgeToolActive(editorStore.getState().toolMode === 'edge');
  let editorPrev: EditorState = editorStore.getState();
  const offEditor = editorStore.subscribe((s) => {
    const prev = editorPrev;
    editorPrev = s;
    if (s.toolMode !== prev.toolMode) {
      const edge = s.toolMode === 'edge';
      if (edge !== (prev.toolMode === 'edge')) {
        setEdgeToolActive(edge);
        for (const id of s.selectedObjectIds) host.modelOf(id)?.refreshAppearance();
      }
    }
    const dragging = host.manipulator?.isDragging() ?? false;
    if (s.toolMode !== prev.toolMode && !dragging) host.selection.attachGizmos();
    if ((s.primarySelectionId !== prev.primarySelectionId || s.coordSpace !== prev.coordSpace) && !dragging) {
      host.selection.updateHighlights();
    } else if (s.selectedObjectIds !== prev.selectedObjectIds && !dragging) {
      host.selection.updateHighlights();
    }
    if ((s.toolMode === 'scale' || s.toolMode === 'edge') && !dragging) checkShapeTool(host, s);
    if (s.drawMode !== prev.drawMode) host.setDrawMode(s.drawMode);
    if (s.showShadow !== prev.showShadow) host.setShadowEnabled(s.showShadow);
    if (s.showFloor !== prev.showFloor) host.setFloorVisible(s.showFloor);
    if (s.isOrthographic !== prev.isOrthographic && s.isOrthographic !== host.isOrthographicCamera()) {
      host.setOrthographicCamera(s.isOrthographic);
    }
    if (s.perspectiveStrength !== prev.perspectiveStrength) {
      const fov = PERSPECTIVE_FOV[s.perspectiveStrength];
      if (fov) host.setFov(fov);
    }
  });
  let mode = appModeStore.getState().appMode;
  const offMode = appModeStore.subscribe((s) => {
    if (s.appMode === mode) return;
    mode = s.appMode;
    if (mode !== 'design' && host.isWalkthroughActive) walkthroughStore.getState().exit();
    host.applyAllObjectVisibilities();
    host.selection.updateHighlights();
  });
  // Visibility follows the folders in the mesh registry; here the selection does.
  let layers = layerStore.getState().layers;
  const offLayers = layerStore.subscribe((s) => {
    if (s.layers === layers) return;
    layers = s.layers;
    const { selectedObjectIds } = editorStore.getState();
    if (selectedObjectIds.length === 0) return;
    const byId = new Map(objectStore.getState().objects.map((m) => [m.id, m]));
    const stale = selectedObjectIds.some((id) => {
      const m = byId.get(id);
      return !m || isEffectivelyLocked(layers, m.layerId, m.locked);
    });
    if (stale) editorStore.getState().clearSelection();
  });
  const onLanguage = () => host.rebuildViewCubeLabels();
  i18n.on('languageChanged', onLanguage);
  return [offEditor, offMode, offLayers, () => i18n.off('languageChanged', onLanguage)];
}

/** The resize and edge tools need a primary object they can edit; else back to moving. */
function checkShapeTool(host: StoreFollowHost, s: EditorState): void {
  const primaryId = s.primarySelectionId ?? s.selectedObjectIds[0] ?? null;
  const primary = primaryId ? host.modelOf(primaryId) : null;
  if (!primary) return;
  const unfit = !primary.isShapeEditable() || (s.toolMode === 'edge' && (s.selectedObjectIds.length > 1 || !primary.isEdgeCutEditable()));
  if (unfit) {
    s.setToolMode('move');
    host.selection.attachGizmos();
  }
}
