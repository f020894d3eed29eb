// The check of a loaded project before it replaces the document: every section the stores take
// as they are (view, folders, slides, mechanisms, cut list) is checked here, without touching
// any store, and the new document is built whole. One bad entry rejects the project, so the
// open document stays as it was.
import { createDefaultLayer } from '../model/layerTree';
import type { LayerRecord } from '../model/types';
import type { HeldSections } from './heldSectionsStore';
import type {
  AnnotationTextSize,
  LegacyBaseOverride,
  LoadedProject,
  OrthoFace,
  ProjectCamera,
  StoredCutList,
  StoredMovableGroup,
  StoredPaintShelf,
  StoredSnap,
} from './projectTypes';

/** A section of the project that cannot be taken; the message names the entry. */
export class ProjectCheckError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'ProjectCheckError';
  }
}

/** The document a loaded project becomes, checked and ready to swap in. */
export interface PreparedDocument {
  layers: LayerRecord[];
  held: HeldSections;
  textSize: AnnotationTextSize;
  /** Object records as read; the object store checks them one by one. */
  objects: readonly unknown[];
  camera: ProjectCamera;
}

const ORTHO_FACES: readonly OrthoFace[] = ['front', 'back', 'left', 'right', 'top', 'bottom'];
const TEXT_SIZES: readonly AnnotationTextSize[] = ['small', 'medium', 'large'];

type Obj = Record<string, unknown>;

const isObj = (v: unknown): v is Obj => typeof v === 'object' && v !== null && !Array.isArray(v);
const isNum = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);
const isInt = (v: unknown): v is number => Number.isInteger(v);
const isBool = (v: unknown): v is boolean => typeof v === 'boolean';
const isStr = (v: unknown): v is string => typeof v === 'string';

function reject(where: string, what: string): never {
  throw new ProjectCheckError(`${where}: ${what}`);
}

function need(ok: boolean, where: string, what: string): void {
  if (!ok) reject(where, what);
}

function checkNumbers(value: unknown, keys: readonly string[], where: string): void {
  need(isObj(value), where, 'not an object');
  for (const key of keys) need(isNum((value as Obj)[key]), `${where}.${key}`, 'not a finite number');
}

const checkVec3 = (value: unknown, where: string) => checkNumbers(value, ['x', 'y', 'z'], where);
const checkQuat = (value: unknown, where: string) => checkNumbers(value, ['x', 'y', 'z', 'w'], where);

function checkOptional(value: Obj, key: string, test: (v: unknown) => boolean, where: string, what: string): void {
  if (value[key] !== undefined) need(test(value[key]), `${where}.${key}`, what);
}

function listOf(value: unknown, where: string): unknown[] {
  if (value === undefined) return [];
  need(Array.isArray(value), where, 'not a list');
  return value as unknown[];
}

function checkCamera(value: unknown): ProjectCamera {
  need(isObj(value), 'camera', 'not an object');
  const camera = value as Obj;
  checkVec3(camera.position, 'camera.position');
  checkVec3(camera.target, 'camera.target');
  checkOptional(camera, 'isOrthographic', isBool, 'camera', 'not true or false');
  checkOptional(camera, 'orthoFace', (v) => ORTHO_FACES.includes(v as OrthoFace), 'camera', 'not a face');
  checkOptional(camera, 'zoom', (v) => isNum(v) && v > 0, 'camera', 'not a positive number');
  if (camera.orthoFrustum !== undefined) checkNumbers(camera.orthoFrustum, ['left', 'right', 'top', 'bottom'], 'camera.orthoFrustum');
  return camera as unknown as ProjectCamera;
}

function checkLayers(value: unknown, rootName: string | undefined): LayerRecord[] {
  const seen = new Set<number>();
  const layers = listOf(value, 'layers').map((entry, i): LayerRecord => {
    const where = `layers[${i}]`;
    need(isObj(entry), where, 'not an object');
    const layer = entry as Obj;
    need(isInt(layer.id) && (layer.id as number) >= 0, `${where}.id`, 'not a folder number');
    need(!seen.has(layer.id as number), `${where}.id`, 'used twice');
    seen.add(layer.id as number);
    need(isStr(layer.name), `${where}.name`, 'not a text');
    need(isBool(layer.visible), `${where}.visible`, 'not true or false');
    need(isBool(layer.locked), `${where}.locked`, 'not true or false');
    checkNumbers(layer.color, ['r', 'g', 'b'], `${where}.color`);
    checkOptional(layer, 'colorMode', isBool, where, 'not true or false');
    need(layer.parentId === undefined || layer.parentId === null || isInt(layer.parentId), `${where}.parentId`, 'not a folder number');
    const color = layer.color as { r: number; g: number; b: number };
    return {
      id: layer.id as number,
      name: layer.name as string,
      visible: layer.visible as boolean,
      locked: layer.locked as boolean,
      color: { r: color.r, g: color.g, b: color.b },
      colorMode: layer.colorMode === true,
      parentId: (layer.parentId as number | null | undefined) ?? null,
    };
  });
  // every document has its root folder (number 0)
  if (!layers.some((layer) => layer.id === 0)) layers.unshift(createDefaultLayer());
  if (rootName !== undefined) layers.find((layer) => layer.id === 0)!.name = rootName;
  return layers;
}

function checkSnaps(value: unknown): StoredSnap[] {
  return listOf(value, 'snaps').map((entry, i) => {
    const where = `snaps[${i}]`;
    need(isObj(entry), where, 'not an object');
    const snap = entry as Obj;
    need(isInt(snap.id), `${where}.id`, 'not a whole number');
    need(isStr(snap.name), `${where}.name`, 'not a text');
    need(isObj(snap.camera), `${where}.camera`, 'not an object');
    const camera = snap.camera as Obj;
    checkVec3(camera.position, `${where}.camera.position`);
    checkVec3(camera.target, `${where}.camera.target`);
    need(isNum(camera.fov), `${where}.camera.fov`, 'not a finite number');
    checkOptional(camera, 'isOrthographic', isBool, `${where}.camera`, 'not true or false');
    checkOptional(camera, 'zoom', (v) => isNum(v) && v > 0, `${where}.camera`, 'not a positive number');
    if (camera.orthoFrustum !== undefined) checkNumbers(camera.orthoFrustum, ['left', 'right', 'top', 'bottom'], `${where}.camera.orthoFrustum`);
    checkOptional(snap, 'visibleLayerIds', (v) => Array.isArray(v) && v.every(isInt), where, 'not a list of folder numbers');
    checkOptional(snap, 'staySec', isNum, where, 'not a finite number');
    if (snap.baseObjectPoses !== undefined) {
      need(isObj(snap.baseObjectPoses), `${where}.baseObjectPoses`, 'not an object');
      for (const [id, pose] of Object.entries(snap.baseObjectPoses as Obj)) {
        need(isObj(pose), `${where}.baseObjectPoses.${id}`, 'not an object');
        checkVec3((pose as Obj).position, `${where}.baseObjectPoses.${id}.position`);
        checkQuat((pose as Obj).quaternion, `${where}.baseObjectPoses.${id}.quaternion`);
      }
    }
    return snap as unknown as StoredSnap;
  });
}

const GROUP_NUMBERS = ['rotateMax', 'rotateCurrent', 'moveMax', 'moveCurrent', 'order', 'playDelaySec', 'playDurationSec', 'playRepeat'];

function checkGroups(value: unknown): StoredMovableGroup[] {
  return listOf(value, 'movableGroups').map((entry, i) => {
    const where = `movableGroups[${i}]`;
    need(isObj(entry), where, 'not an object');
    const group = entry as Obj;
    need(isStr(group.id), `${where}.id`, 'not a text');
    need(group.kind === 'rotate' || group.kind === 'move', `${where}.kind`, 'not rotate or move');
    checkVec3(group.axisPosition, `${where}.axisPosition`);
    checkQuat(group.axisQuaternion, `${where}.axisQuaternion`);
    need(Array.isArray(group.targetObjectIds) && group.targetObjectIds.every(isStr), `${where}.targetObjectIds`, 'not a list of object ids');
    checkOptional(group, 'name', isStr, where, 'not a text');
    checkOptional(group, 'parentGroupId', (v) => v === null || isStr(v), where, 'not a group id');
    for (const key of GROUP_NUMBERS) checkOptional(group, key, isNum, where, 'not a finite number');
    checkOptional(group, 'triggerSnapId', isNum, where, 'not a finite number');
    return group as unknown as StoredMovableGroup;
  });
}

function checkLegacyOverrides(value: unknown, where: string): LegacyBaseOverride[] {
  return listOf(value, where).map((entry, i) => {
    const at = `${where}[${i}]`;
    need(isObj(entry), at, 'not an object');
    const override = entry as Obj;
    need(isStr(override.partsName), `${at}.partsName`, 'not a text');
    checkVec3(override.standardSizeM, `${at}.standardSizeM`);
    need(isStr(override.modelType), `${at}.modelType`, 'not a text');
    need(isNum(override.baseId), `${at}.baseId`, 'not a finite number');
    need(isNum(override.customLengthMm) && (override.customLengthMm as number) > 0, `${at}.customLengthMm`, 'not a positive length');
    return override as unknown as LegacyBaseOverride;
  });
}

function checkCutList(value: unknown): StoredCutList | null {
  if (value === undefined) return null;
  need(isObj(value), 'cutList', 'not an object');
  const cut = value as Obj;
  need(isNum(cut.cutWidthMm) && (cut.cutWidthMm as number) >= 0, 'cutList.cutWidthMm', 'not a width');
  checkOptional(cut, 'packingMode', (v) => v === 'guillotine' || v === 'shelf' || v === 'adjacent', 'cutList', 'not a packing mode');
  need(Array.isArray(cut.layouts), 'cutList.layouts', 'not a list');
  (cut.layouts as unknown[]).forEach((entry, i) => {
    const where = `cutList.layouts[${i}]`;
    need(isObj(entry), where, 'not an object');
    const layout = entry as Obj;
    need(isNum(layout.baseId) && isNum(layout.x) && isNum(layout.z), where, 'position not finite');
    need(isStr(layout.partsId), `${where}.partsId`, 'not a text');
  });
  listOf(cut.baseOverrides, 'cutList.baseOverrides').forEach((entry, i) => {
    const where = `cutList.baseOverrides[${i}]`;
    need(isObj(entry), where, 'not an object');
    const override = entry as Obj;
    need(isStr(override.standardKey) && isNum(override.baseId), where, 'not a stock override');
    need(isNum(override.customLengthMm) && (override.customLengthMm as number) > 0, `${where}.customLengthMm`, 'not a positive length');
  });
  checkOptional(cut, 'cutCountOverride', (v) => isInt(v) && (v as number) >= 0, 'cutList', 'not a count');
  if (cut.legacyBaseOverrides !== undefined) checkLegacyOverrides(cut.legacyBaseOverrides, 'cutList.legacyBaseOverrides');
  return cut as unknown as StoredCutList;
}

function checkPaint(value: unknown): StoredPaintShelf | null {
  if (value === undefined) return null;
  need(isObj(value) && isObj(value.snapshot), 'paint.snapshot', 'not an object');
  const snapshot = (value as Obj).snapshot as Obj;
  need(Array.isArray(snapshot.paints), 'paint.snapshot.paints', 'not a list');
  return snapshot as unknown as StoredPaintShelf;
}

/**
 * Checks every section and builds the document the project becomes. Throws a
 * `ProjectCheckError` naming the first bad entry; touches no store.
 */
export function prepareDocument(loaded: LoadedProject): PreparedDocument {
  need(isObj(loaded) && isObj(loaded.project), 'project', 'not an object');
  const project = loaded.project;
  need(Array.isArray(project.objects), 'objects', 'not a list');
  if (loaded.rootName !== undefined) need(isStr(loaded.rootName), 'rootName', 'not a text');
  const camera = checkCamera(project.camera);
  const layers = checkLayers(project.layers, loaded.rootName);
  const snaps = checkSnaps(project.snaps);
  const movableGroups = checkGroups(project.movableGroups);
  const cutList = checkCutList(project.cutList);
  const paintSnapshot = checkPaint(project.paint);
  // a legacy import hands its custom lengths over directly; a saved file keeps them in its cut list
  const imported = checkLegacyOverrides(loaded.legacyBaseOverrides, 'legacyBaseOverrides');
  const legacy = imported.length > 0 ? imported : (cutList?.legacyBaseOverrides ?? []);
  const textSize = TEXT_SIZES.includes(project.annotationTextSize as AnnotationTextSize) ? (project.annotationTextSize as AnnotationTextSize) : 'medium';
  return {
    layers,
    held: { movableGroups, snaps, cutList, paintSnapshot, legacyBaseOverrides: legacy.length > 0 ? legacy : null },
    textSize,
    objects: project.objects,
    camera,
  };
}
