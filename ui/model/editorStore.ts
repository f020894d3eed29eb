import { createStore } from 'zustand/vanilla';
import { subscribeWithSelector } from 'zustand/middleware';
import { t } from '../foundation/i18n';
import { readPreference, writePreference } from './preferenceStorage';
import type { Quat, Vec3 } from './types';

// Choosing any other tool than these clears the selection.
const EDITING_TOOLS = ['move', 'rotate', 'scale', 'edge'] as const;
const CLEARING_TOOLS = [
  'addComment',
  'addDimension',
  'addOrdinateDimension',
  'addProtractor',
  'addScrew',
  'addPicture',
  'addTextBoard',
  'measureDistance',
] as const;

export const TOOL_MODES = [...EDITING_TOOLS, ...CLEARING_TOOLS] as const;
export type ToolMode = (typeof TOOL_MODES)[number];

export type CoordSpace = 'world' | 'local';
export type DrawMode = 'faceAndEdge' | 'faceAndEdgeAll' | 'faceOnly' | 'edgeOnly';
export const PARTS_LABEL_DISPLAY_MODES = ['none', 'name', 'id', 'nameAndId'] as const;
export type PartsLabelDisplayMode = (typeof PARTS_LABEL_DISPLAY_MODES)[number];
export type PerspectiveStrength = 'weak' | 'medium' | 'strong';
export const PERSPECTIVE_FOV: Record<PerspectiveStrength, number> = { weak: 20, medium: 40, strong: 65 };
export const PARTS_LABEL_DISPLAY_MODE_KEY = 'tarvo4.partsLabelDisplayMode';
export const PAINT_TOOL_SCOPE_KEY = 'tarvo4.paintTool.scope';

/** A picture chosen for placement (the picture import's record). */
export interface PictureData {
  imageBase64: string;
  imageMimeType: string;
  aspectRatio: number;
  originalFileName?: string;
  [key: string]: unknown;
}

/** A comment about to be written or edited: where it goes and where its editor opens. */
export interface PendingCommentPlacement {
  /** The text anchor (lower left corner of the text). */
  position: Vec3;
  arrowPoint: Vec3;
  quaternion: Quat;
  /** The editor's place in the viewport, canvas pixels. */
  screen: { x: number; y: number };
  /** The comment being edited; absent for a new one. */
  editingId?: string;
  initialText?: string;
}

export interface EditorState {
  toolMode: ToolMode;
  coordSpace: CoordSpace;
  selectedObjectIds: string[];
  selectedFolderId: number | null;
  primarySelectionId: string | null;
  maniLocate: 0 | 1 | 2;
  statusMessage: string;
  paintToolStatus: string;
  isAutoSaving: boolean;
  isDirty: boolean;
  drawMode: DrawMode;
  showShadow: boolean;
  showFloor: boolean;
  partsLabelDisplayMode: PartsLabelDisplayMode;
  isOrthographic: boolean;
  perspectiveStrength: PerspectiveStrength;
  pendingCommentPlacement: PendingCommentPlacement | null;
  pendingPictureData: PictureData | null;
  picturePlacementRotationStep: number;

  setToolMode(mode: ToolMode): void;
  setCoordSpace(space: CoordSpace): void;
  toggleCoordSpace(): void;
  selectObject(id: string | null): void;
  toggleSelectObject(id: string): void;
  selectObjects(ids: readonly string[]): void;
  clearSelection(): void;
  selectFolder(id: number): void;
  setPrimarySelection(id: string | null): void;
  setManiLocate(n: number): void;
  setStatusMessage(text: string): void;
  setPaintToolStatus(text: string): void;
  setAutoSaving(on: boolean): void;
  setDirty(on: boolean): void;
  setDrawMode(mode: DrawMode): void;
  toggleShadow(): void;
  toggleFloor(): void;
  toggleOrthographic(): void;
  setPerspectiveStrength(strength: PerspectiveStrength): void;
  setPartsLabelDisplayMode(mode: PartsLabelDisplayMode): void;
  beginCommentPlacement(data: PendingCommentPlacement): void;
  endCommentPlacement(): void;
  beginPicturePlacement(data: PictureData): void;
  endPicturePlacement(): void;
  cyclePicturePlacementRotation(): void;
}

export function toolGuideText(mode: ToolMode): string {
  return t(`tool.guide.${mode}`);
}

function readPartsLabelMode(): PartsLabelDisplayMode {
  const stored = readPreference(PARTS_LABEL_DISPLAY_MODE_KEY);
  return (PARTS_LABEL_DISPLAY_MODES as readonly string[]).includes(stored ?? '') ? (stored as PartsLabelDisplayMode) : 'none';
}

/** The primary selection, else the last selected id, else null. */
export function selectPrimaryId(state: Pick<EditorState, 'primarySelectionId' | 'selectedObjectIds'>): string | null {
  return state.primarySelectionId ?? state.selectedObjectIds[state.selectedObjectIds.length - 1] ?? null;
}

export const editorStore = createStore<EditorState>()(
  subscribeWithSelector((set, get) => ({
    toolMode: 'move',
    coordSpace: 'world',
    selectedObjectIds: [],
    selectedFolderId: null,
    primarySelectionId: null,
    maniLocate: 1,
    statusMessage: '',
    paintToolStatus: '',
    isAutoSaving: false,
    isDirty: false,
    drawMode: 'faceAndEdge',
    showShadow: true,
    showFloor: true,
    partsLabelDisplayMode: readPartsLabelMode(),
    isOrthographic: false,
    perspectiveStrength: 'weak',
    pendingCommentPlacement: null,
    pendingPictureData: null,
    picturePlacementRotationStep: 0,

    setToolMode(mode) {
      const patch: Partial<EditorState> = { toolMode: mode, statusMessage: toolGuideText(mode) };
      if ((CLEARING_TOOLS as readonly ToolMode[]).includes(mode)) {
        patch.selectedObjectIds = [];
        patch.primarySelectionId = null;
      }
      if (mode !== 'addPicture') {
        patch.pendingPictureData = null;
        patch.picturePlacementRotationStep = 0;
      }
      set(patch);
    },
    setCoordSpace(space) {
      set({ coordSpace: space });
    },
    toggleCoordSpace() {
      set({ coordSpace: get().coordSpace === 'world' ? 'local' : 'world' });
    },
    selectObject(id) {
      set({ selectedObjectIds: id === null ? [] : [id], selectedFolderId: null, primarySelectionId: id, maniLocate: 1 });
    },
    toggleSelectObject(id) {
      const { selectedObjectIds, primarySelectionId } = get();
      let ids: string[];
      let primary = primarySelectionId;
      if (selectedObjectIds.includes(id)) {
        ids = selectedObjectIds.filter((x) => x !== id);
        if (primary === id) primary = ids[0] ?? null;
      } else {
        ids = [...selectedObjectIds, id];
        if (primary === null) primary = id;
      }
      set({ selectedObjectIds: ids, primarySelectionId: primary, selectedFolderId: null, maniLocate: 1 });
    },
    selectObjects(ids) {
      const list = [...ids];
      const current = get().primarySelectionId;
      const primary = current !== null && list.includes(current) ? current : (list[0] ?? null);
      set({ selectedObjectIds: list, primarySelectionId: primary, selectedFolderId: null, maniLocate: 1 });
    },
    clearSelection() {
      set({ selectedObjectIds: [], selectedFolderId: null, primarySelectionId: null, maniLocate: 1 });
    },
    selectFolder(id) {
      set({ selectedFolderId: id, selectedObjectIds: [], primarySelectionId: null, maniLocate: 1 });
    },
    setPrimarySelection(id) {
      if (id === null) set({ primarySelectionId: null });
      else if (get().selectedObjectIds.includes(id)) set({ primarySelectionId: id });
    },
    setManiLocate(n) {
      set({ maniLocate: n === 0 || n === 2 ? n : 1 });
    },
    setStatusMessage(text) {
      set({ statusMessage: text });
    },
    setPaintToolStatus(text) {
      set({ paintToolStatus: text });
    },
    setAutoSaving(on) {
      set({ isAutoSaving: on });
    },
    setDirty(on) {
      if (get().isDirty !== on) set({ isDirty: on });
    },
    setDrawMode(mode) {
      set({ drawMode: mode });
    },
    toggleShadow() {
      set({ showShadow: !get().showShadow });
    },
    toggleFloor() {
      set({ showFloor: !get().showFloor });
    },
    toggleOrthographic() {
      set({ isOrthographic: !get().isOrthographic });
    },
    setPerspectiveStrength(strength) {
      set({ perspectiveStrength: strength });
    },
    setPartsLabelDisplayMode(mode) {
      set({ partsLabelDisplayMode: mode });
      writePreference(PARTS_LABEL_DISPLAY_MODE_KEY, mode);
    },
    beginCommentPlacement(data) {
      set({ pendingCommentPlacement: data });
    },
    endCommentPlacement() {
      set({ pendingCommentPlacement: null });
    },
    beginPicturePlacement(data) {
      set({
        pendingPictureData: data,
        toolMode: 'addPicture',
        statusMessage: toolGuideText('addPicture'),
        selectedObjectIds: [],
        primarySelectionId: null,
        picturePlacementRotationStep: 0,
      });
    },
    endPicturePlacement() {
      set({ pendingPictureData: null, picturePlacementRotationStep: 0 });
    },
    cyclePicturePlacementRotation() {
      set({ picturePlacementRotationStep: (get().picturePlacementRotationStep + 1) % 4 });
    },
  })),
);
