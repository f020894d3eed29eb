// The four draw modes applied to one mesh.
import { SOLID_PART_TYPES } from '../model/types';
import type { Material, Object3D } from 'three';
import type { DrawMode } from '../model/editorStore';

export const EDGE_ON_TOP_RENDER_ORDER = 10;

export const EDGED_PART_TYPES: ReadonlySet<string> = SOLID_PART_TYPES;

function materialsOf(o: Object3D): Material[] {
  const m = (o as unknown as { material?: Material | Material[] }).material;
  if (!m) return [];
  return Array.isArray(m) ? m : [m];
}

function setFacesVisible(o: Object3D, on: boolean): void {
  for (const m of materialsOf(o)) m.visible = on;
}

function setEdgeLine(line: Object3D, visible: boolean, onTop: boolean): void {
  line.visible = visible;
  if (line.userData.baseEdgeColor !== undefined) return; // a selected edge keeps its own drawing
  line.renderOrder = onTop ? EDGE_ON_TOP_RENDER_ORDER : 0;
  for (const m of materialsOf(line)) {
    if (m.depthTest === !onTop) continue;
    m.depthTest = !onTop;
    m.needsUpdate = true;
  }
}

export function applyDrawMode(mesh: Object3D, type: string, dummy: boolean, mode: DrawMode): void {
  if (type === 'screw') {
    const onTop = mode === 'faceAndEdgeAll';
    for (const child of mesh.children) {
      child.renderOrder = onTop ? EDGE_ON_TOP_RENDER_ORDER : 0;
      for (const m of materialsOf(child)) m.depthTest = !onTop;
    }
    return;
  }
  if (!EDGED_PART_TYPES.has(type)) return;
  const faces = dummy ? false : mode !== 'edgeOnly';
  const edges = dummy ? true : mode !== 'faceOnly';
  const onTop = !dummy && mode === 'faceAndEdgeAll';
  if (mesh.userData.isAabbContainer) {
    mesh.traverse((o) => {
      if (o === mesh) return;
      if (o.userData.isEdgeLine) {
        if (!o.userData.isAabbEdge) setEdgeLine(o, edges, onTop);
      } else setFacesVisible(o, faces);
    });
    return;
  }
  setFacesVisible(mesh, faces);
  for (const child of mesh.children) if (child.userData.isEdgeLine) setEdgeLine(child, edges, onTop);
}
