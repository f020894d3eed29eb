// Three cubes along a long part that choose where the move and rotate handles
// sit: at the part's start (−z), centre or end (+z).
import { Group, Quaternion, Vector3, type Camera, type Intersection, type MeshBasicMaterial, type Mesh, type Raycaster } from 'three';
import type { ManiLocate } from '../viewport/manipulatorPort';
import { HANDLE_HOVER_COLOR, screenConstantScale } from './gizmoMath';
import { disposeTree, nearestShownHit, outlinedCube } from './gizmoParts';

const CUBE_COLOR = 0x4477aa;
const ACTIVE_COLOR = 0xffaa22;
/** Parts shorter than this show no cubes. */
export const LOCATE_MIN_LENGTH = 0.3;

/** Local z of cube i for a part of the given length. */
export function locateCubeOffset(index: number, length: number): number {
  return (index - 1) * Math.max(length / 2, 0.05);
}

export class ManiLocateCubes {
  readonly group = new Group();
  private readonly cubes: Mesh[] = [];
  private readonly materials: MeshBasicMaterial[] = [];
  active: ManiLocate = 1;
  hovered: number | null = null;
  onChangeRequest: ((index: ManiLocate) => void) | null = null;
  private readonly hits: Intersection[] = [];
  private readonly world = new Vector3();

  constructor() {
    for (let i = 0; i < 3; i++) {
      const { mesh, material } = outlinedCube(0.035, CUBE_COLOR, 0.7);
      mesh.userData.locateIndex = i;
      this.cubes.push(mesh);
      this.materials.push(material);
      this.group.add(mesh);
    }
    this.group.visible = false;
  }

  show(centre: Vector3, rotation: Quaternion, length: number, active: ManiLocate): void {
    this.group.position.copy(centre);
    this.group.quaternion.copy(rotation);
    for (let i = 0; i < 3; i++) this.cubes[i].position.set(0, 0, locateCubeOffset(i, length));
    this.active = active;
    this.group.visible = true;
    this.refresh();
  }

  hide(): void {
    this.group.visible = false;
    this.hovered = null;
  }

  get visible(): boolean {
    return this.group.visible;
  }

  /** The cubes stay a constant size on screen (0.6 of the gizmo scale); their spacing is the part's. */
  updateScale(camera: Camera): void {
    if (!this.group.visible) return;
    for (const cube of this.cubes) {
      this.group.updateMatrixWorld();
      cube.getWorldPosition(this.world);
      cube.scale.setScalar(screenConstantScale(camera, this.world, 0.6));
    }
  }

  hitTest(raycaster: Raycaster): number | null {
    const hit = nearestShownHit(raycaster, this.cubes, this.hits);
    let index: number | null = null;
    for (let o = hit?.object ?? null; o; o = o.parent) {
      if (typeof o.userData.locateIndex === 'number') {
        index = o.userData.locateIndex as number;
        break;
      }
    }
    if (index !== this.hovered) {
      this.hovered = index;
      this.refresh();
    }
    return index;
  }

  /** A click on the hovered cube asks for that place; true when a cube was hit. */
  handleClick(): boolean {
    if (this.hovered === null) return false;
    this.onChangeRequest?.(this.hovered as ManiLocate);
    return true;
  }

  private refresh(): void {
    for (let i = 0; i < 3; i++) {
      const c = i === this.hovered ? HANDLE_HOVER_COLOR : i === this.active ? ACTIVE_COLOR : CUBE_COLOR;
      this.materials[i].color.setHex(c);
    }
  }

  dispose(): void {
    disposeTree(this.group);
  }
}
