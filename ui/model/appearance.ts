// Appearance of a model's mesh: selection tint, hover glow, folder tint and edge
// highlight. What must be restored later is kept in the mesh's user data.
import { Color, type Material, type Object3D } from 'three';
import type { ColorRGB } from './types';

export const PRIMARY_SELECTION_COLOR = 0xff8888;
export const PRIMARY_SELECTION_OPACITY = 0.7;
export const SECONDARY_SELECTION_COLOR = 0xffbbbb;
export const SECONDARY_SELECTION_OPACITY = 0.5;
export const HOVER_EMISSIVE = 0xffcc00;
export const HOVER_EMISSIVE_INTENSITY = 0.4;
export const EDGE_HIGHLIGHT_COLOR = 0xff2020;
export const EDGE_HIGHLIGHT_WIDTH = 2;
export const EDGE_HIGHLIGHT_RENDER_ORDER = 100;

let edgeToolActive = false;

/** Set by the engine while the edge tool is on: the tool draws its own marks. */
export function setEdgeToolActive(on: boolean): void {
  edgeToolActive = on;
}

export function isEdgeToolActive(): boolean {
  return edgeToolActive;
}

export type TintableMaterial = Material & {
  color?: Color;
  emissive?: Color;
  emissiveIntensity?: number;
  linewidth?: number;
};

export function materialsOf(object: Object3D): TintableMaterial[] {
  const m = (object as unknown as { material?: Material | Material[] }).material;
  if (!m) return [];
  return (Array.isArray(m) ? m : [m]) as TintableMaterial[];
}

export function isEdgeLine(object: Object3D): boolean {
  return object.userData?.isEdgeLine === true;
}

/** The mesh's own materials plus those of its direct child meshes (not edge lines). */
export function collectAppearanceMaterials(mesh: Object3D): TintableMaterial[] {
  const out = [...materialsOf(mesh)];
  for (const child of mesh.children) {
    if ((child as unknown as { isMesh?: boolean }).isMesh && !isEdgeLine(child)) out.push(...materialsOf(child));
  }
  return out;
}

export function colorEquals(a: ColorRGB | null, b: ColorRGB | null): boolean {
  if (a === b) return true;
  if (!a || !b) return false;
  return a.r === b.r && a.g === b.g && a.b === b.b;
}

interface StoredColor {
  r: number;
  g: number;
  b: number;
}

const toStored = (c: Color | undefined): StoredColor => (c ? { r: c.r, g: c.g, b: c.b } : { r: 1, g: 1, b: 1 });

/** Folder tint over the materials (see `ModelBase.applyFolderTint`). */
export function applyFolderTintTo(mesh: Object3D, materials: TintableMaterial[], tint: ColorRGB | null): void {
  const ud = mesh.userData;
  if (tint) {
    if (!ud.folderBaseColors) {
      ud.folderBaseColors = ud.selectionBaseColors
        ? (ud.selectionBaseColors as StoredColor[]).map((c) => ({ ...c }))
        : materials.map((m) => toStored(m.color));
    }
    if (ud.selectionBaseColors) {
      ud.selectionBaseColors = (ud.selectionBaseColors as StoredColor[]).map(() => ({ r: tint.r, g: tint.g, b: tint.b }));
    } else {
      for (const m of materials) m.color?.setRGB(tint.r, tint.g, tint.b);
    }
  } else if (ud.folderBaseColors) {
    const stored = ud.folderBaseColors as StoredColor[];
    if (ud.selectionBaseColors) {
      ud.selectionBaseColors = stored.map((c) => ({ ...c }));
    } else {
      materials.forEach((m, i) => {
        const c = stored[i];
        if (c) m.color?.setRGB(c.r, c.g, c.b);
      });
    }
    delete ud.folderBaseColors;
  }
}

/** Selection tint on or off (see `ModelBase.applySelectionTint`). */
export function applySelectionTintTo(mesh: Object3D, materials: TintableMaterial[], on: boolean, primary: boolean): void {
  const ud = mesh.userData;
  if (on) {
    if (!ud.selectionBaseColors || !ud.selectionBaseTransparent || !ud.selectionBaseOpacity) {
      ud.selectionBaseColors = materials.map((m) => toStored(m.color));
      ud.selectionBaseTransparent = materials.map((m) => m.transparent);
      ud.selectionBaseOpacity = materials.map((m) => m.opacity);
    }
    const color = primary ? PRIMARY_SELECTION_COLOR : SECONDARY_SELECTION_COLOR;
    const opacity = primary ? PRIMARY_SELECTION_OPACITY : SECONDARY_SELECTION_OPACITY;
    for (const m of materials) {
      m.color?.setHex(color);
      m.opacity = opacity;
      m.transparent = true;
    }
  } else if (ud.selectionBaseColors || ud.selectionBaseTransparent || ud.selectionBaseOpacity) {
    const colors = (ud.selectionBaseColors ?? []) as StoredColor[];
    const transparent = (ud.selectionBaseTransparent ?? []) as boolean[];
    const opacity = (ud.selectionBaseOpacity ?? []) as number[];
    materials.forEach((m, i) => {
      const c = colors[i];
      if (c) m.color?.setRGB(c.r, c.g, c.b);
      m.transparent = transparent[i] ?? false;
      m.opacity = opacity[i] ?? 1;
    });
    delete ud.selectionBaseColors;
    delete ud.selectionBaseTransparent;
    delete ud.selectionBaseOpacity;
  }
}

/** Hover glow on materials with an emissive colour. */
export function applyHoverGlow(mesh: Object3D, materials: TintableMaterial[], glow: boolean): void {
  const base = mesh.userData.baseEmissive as number | undefined;
  const baseIntensity = mesh.userData.baseEmissiveIntensity as number | undefined;
  for (const m of materials) {
    if (!m.emissive) continue;
    if (glow) {
      m.emissive.setHex(HOVER_EMISSIVE);
      m.emissiveIntensity = HOVER_EMISSIVE_INTENSITY;
    } else {
      m.emissive.setHex(base ?? 0x000000);
      m.emissiveIntensity = baseIntensity ?? 0;
    }
  }
}

interface EdgeStore {
  color: number;
  linewidth: number;
  depthTest: boolean;
  depthWrite: boolean;
  renderOrder: number;
}

/** Edge lines highlighted (stored once) or restored. */
export function applyEdgeHighlight(mesh: Object3D, on: boolean, toggleVisibility: boolean): void {
  for (const child of mesh.children) {
    if (!isEdgeLine(child)) continue;
    if (child.userData.isWaveProfileEdge === true && toggleVisibility) {
      // profile edges of corrugated sheets always show
    } else if (toggleVisibility) {
      child.visible = on;
    }
    const material = materialsOf(child)[0];
    if (!material) continue;
    if (on) {
      if (!child.userData.edgeHighlightStore) {
        child.userData.edgeHighlightStore = {
          color: material.color?.getHex() ?? 0,
          linewidth: material.linewidth ?? 1,
          depthTest: material.depthTest,
          depthWrite: material.depthWrite,
          renderOrder: child.renderOrder,
        } satisfies EdgeStore;
      }
      material.color?.setHex(EDGE_HIGHLIGHT_COLOR);
      material.linewidth = EDGE_HIGHLIGHT_WIDTH;
      material.depthTest = false;
      material.depthWrite = false;
      child.renderOrder = EDGE_HIGHLIGHT_RENDER_ORDER;
    } else if (child.userData.edgeHighlightStore) {
      const s = child.userData.edgeHighlightStore as EdgeStore;
      material.color?.setHex(s.color);
      material.linewidth = s.linewidth;
      material.depthTest = s.depthTest;
      material.depthWrite = s.depthWrite;
      child.renderOrder = s.renderOrder;
      delete child.userData.edgeHighlightStore;
    }
  }
}
