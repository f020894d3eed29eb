// The mesh the import panel shows: built once per loaded model in the file's own units, then
// scaled, turned and coloured in place as the unit, up axis and colour change, so a model of a
// million triangles is not rebuilt for each choice.
import { Group, type LineBasicMaterial, type LineSegments, type Mesh, type MeshStandardMaterial, type Object3D } from 'three';
import { edgeLineColor } from '../geometry/finishObjectMesh';
import { colorOf } from '../geometry/materialHooks';
import type { ColorRGB } from '../model/types';
import { unitFactor, type ImportedMesh, type MeshUnit, type UpAxis } from './meshImport';
import { createPartObject } from './partMesh';

/** The model's mesh; its own units are read as centimetres until placed. */
export function createImportBody(mesh: ImportedMesh, color: ColorRGB, noOutline: boolean): Mesh {
  return createPartObject(mesh, { color, noOutline });
}

/** Scales the body to the unit and turns a z-up model so its z points up: (x, y, z) → (x, z, −y). */
export function placeImportBody(body: Object3D, unit: MeshUnit, upAxis: UpAxis): void {
  body.scale.setScalar(unitFactor(unit));
  body.rotation.set(upAxis === 'z' ? -Math.PI / 2 : 0, 0, 0);
  body.updateMatrix();
}

/** Gives a body without materials of its own another colour, outline included. */
export function recolorImportBody(body: Object3D, color: ColorRGB): void {
  body.traverse((object) => {
    if ((object as LineSegments).isLineSegments && object.userData.isEdgeLine) {
      (((object as LineSegments).material as LineBasicMaterial).color).copy(edgeLineColor(color));
    } else if ((object as Mesh).isMesh && !Array.isArray((object as Mesh).material)) {
      ((object as Mesh).material as MeshStandardMaterial).color?.copy(colorOf(color));
    }
  });
}

/** A holder the view may move and spin, around the placed body. */
export function holderOf(body: Object3D): Group {
  const holder = new Group();
  holder.add(body);
  return holder;
}
