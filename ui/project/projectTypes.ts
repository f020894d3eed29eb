// The stored form of a document (.tarvo4): the file record and the sections other parts of the
// editor own. Sections whose editors are not built yet are carried through unchanged.
import type { DrawMode, PartsLabelDisplayMode } from '../model/editorStore';
import type { ColorRGB, LayerRecord, ObjectPlain, Quat, Vec3 } from '../model/types';

export const PROJECT_FILE_EXTENSION = '.tarvo4';
export const PROJECT_FORMAT_VERSION = 1;

export type OrthoFace = 'front' | 'back' | 'left' | 'right' | 'top' | 'bottom';

export interface OrthoFrustum {
  left: number;
  right: number;
  top: number;
  bottom: number;
}

/** The view at saving time; a perspective view holds only position and target. */
export interface ProjectCamera {
  position: Vec3;
  target: Vec3;
  isOrthographic?: true;
  orthoFace?: OrthoFace;
  zoom?: number;
  orthoFrustum?: OrthoFrustum;
}

/** The orthographic state handed to the writer. */
export interface ProjectOrthoState {
  isOrthographic: boolean;
  orthoFace?: OrthoFace | null;
  zoom?: number;
  orthoFrustum?: OrthoFrustum | null;
}

export type MovableGroupKind = 'rotate' | 'move';
export type PlayTrigger = 'afterPrevious' | 'withPrevious';
export type PlayMode = 'roundTrip' | 'once';

export interface StoredMovableGroup {
  id: string;
  name: string;
  kind: MovableGroupKind;
  axisPosition: Vec3;
  axisQuaternion: Quat;
  rotateMax: number;
  rotateCurrent: number;
  moveMax: number;
  moveCurrent: number;
  targetObjectIds: string[];
  parentGroupId: string | null;
  order: number;
  playTrigger: PlayTrigger;
  playDelaySec: number;
  playDurationSec: number;
  playMode: PlayMode;
  playRepeat: number;
  triggerSnapId?: number;
}

export interface SnapCamera {
  position: Vec3;
  target: Vec3;
  fov: number;
  presetView?: OrthoFace | 'perspective';
  isOrthographic: boolean;
  zoom?: number;
  orthoFrustum?: OrthoFrustum;
  partsLabelDisplayMode: PartsLabelDisplayMode;
  showShadow: boolean;
  showFloor: boolean;
  drawMode: DrawMode;
  isWalkthrough?: boolean;
  legacyDrawMode?: string;
  legacyPartsNameMode?: string;
  legacyLayerColorMode?: boolean;
  legacyViewingMode?: string;
}

export interface ObjectPose {
  position: Vec3;
  quaternion: Quat;
}

export interface StoredSnap {
  id: number;
  name: string;
  camera: SnapCamera;
  visibleLayerIds?: number[];
  baseObjectPoses?: Record<string, ObjectPose>;
  staySec?: number;
}

export type PackingMode = 'guillotine' | 'shelf' | 'adjacent';

export interface StoredLayout {
  baseId: number;
  partsId: string;
  x: number;
  z: number;
  reverseTB?: true;
  reverseLR?: true;
  [extra: string]: unknown;
}

export interface StoredBaseOverride {
  standardKey: string;
  baseId: number;
  customLengthMm: number;
}

/** A custom stock length of a legacy file whose standard is not resolved yet. */
export interface LegacyBaseOverride {
  partsName: string;
  standardSizeM: Vec3;
  modelType: string;
  baseId: number;
  customLengthMm: number;
}

export interface LegacyPartsPlacement {
  partsName: string;
  standardSizeM: Vec3;
  baseId: number;
  partsId: string;
  x: number;
  z: number;
  reverseTB?: true;
  reverseLR?: true;
}

export interface StoredCutList {
  cutWidthMm: number;
  packingMode?: PackingMode;
  layouts: StoredLayout[];
  baseOverrides?: StoredBaseOverride[];
  cutCountOverride?: number;
  /** Legacy custom lengths kept until the cut list resolves their standards. */
  legacyBaseOverrides?: LegacyBaseOverride[];
}

export interface PaintSpec {
  capacity: number;
  area: number;
  price: number;
}

export type PaintFinish = 'wood' | 'flat' | 'rough' | 'transparent' | (string & {});

export interface StoredPaint {
  id: string;
  name: string;
  /** Components 0..1. */
  color: ColorRGB;
  finish: PaintFinish;
  maker?: string;
  url?: string;
  notes?: string;
  specs: PaintSpec[];
}

export interface StoredPaintShelf {
  id: string;
  name: string;
  isPreset: boolean;
  createdAt: string;
  updatedAt: string;
  paints: StoredPaint[];
}

export type AnnotationTextSize = 'small' | 'medium' | 'large';

export interface PictureImageEntry {
  id: number;
  imageBase64: string;
}

export interface PolygonMeshEntry {
  meshId: string;
  vertices: unknown[];
  faces: unknown[];
  materials?: unknown[];
}

/** The file record, keys in the order written. */
export interface ProjectFile {
  version: number;
  thumbnail?: string;
  camera: ProjectCamera;
  objects: ObjectPlain[];
  layers?: LayerRecord[];
  movableGroups?: StoredMovableGroup[];
  snaps?: StoredSnap[];
  cutList?: StoredCutList;
  paint?: { snapshot: StoredPaintShelf };
  pictureImageTable?: PictureImageEntry[];
  polygonMeshTable?: PolygonMeshEntry[];
  annotationTextSize?: AnnotationTextSize;
}

/** A project read and checked, ready to replace the document. */
export interface LoadedProject {
  project: ProjectFile;
  /** The name the root folder takes (legacy imports). */
  rootName?: string;
  legacyBaseOverrides?: LegacyBaseOverride[];
  warnings?: string[];
}
