// The scene with its lights, floor, shadow catcher and grid.
import {
  AmbientLight,
  Color,
  DirectionalLight,
  Mesh,
  MeshBasicMaterial,
  PlaneGeometry,
  Scene,
  ShadowMaterial,
  Vector3,
  type Camera,
} from 'three';
import { FloorGrid } from './floorGrid';

export const FLOOR_Y = -0.002;
export const FLOOR_SHADOW_Y = -0.001;
export const FLOOR_LIFT_FULL_SINE = 0.1;
export const DEFAULT_BACKGROUND = 0xe8e8e8;
const FLOOR_SIZE_M = 20;
const KEY_LIGHT_OFFSET = new Vector3(5, 8, 5);
const FILL_LIGHT_HOME = new Vector3(0, 5, 5);
const FILL_ANGLE_OFFSET = (30 * Math.PI) / 180;

/** Floor colour: the background lifted by 10/255 per channel, capped at 1. */
export function floorColorFor(background: number): Color {
  const c = new Color(background);
  const lift = 10 / 255;
  return new Color(Math.min(1, c.r + lift), Math.min(1, c.g + lift), Math.min(1, c.b + lift));
}

/** How far the floor sits below 0: 1 when looking down steeply, less when looking flat. */
export function floorLiftScale(camera: Vector3, target: Vector3): number {
  const d = camera.distanceTo(target);
  if (!(d > 1e-9)) return 1;
  return Math.min(1, Math.abs(target.y - camera.y) / d / FLOOR_LIFT_FULL_SINE);
}

export class SceneStage {
  readonly scene = new Scene();
  readonly ambient = new AmbientLight(0xffffff, 0.65);
  readonly keyLight = new DirectionalLight(0xffffff, 1.0);
  readonly fillLight = new DirectionalLight(0xffffff, 0.55);
  readonly floor: Mesh<PlaneGeometry, MeshBasicMaterial>;
  readonly shadowCatcher: Mesh<PlaneGeometry, ShadowMaterial>;
  readonly grid = new FloorGrid();
  private liftScale = 1;
  private readonly scratch = new Vector3();

  constructor() {
    const scene = this.scene;
    scene.background = new Color(DEFAULT_BACKGROUND);
    scene.add(this.grid.group);
    scene.add(this.ambient);
    const key = this.keyLight;
    key.position.copy(KEY_LIGHT_OFFSET);
    key.castShadow = true;
    const cam = key.shadow.camera;
    cam.left = -5;
    cam.right = 5;
    cam.top = 5;
    cam.bottom = -5;
    cam.near = 0.1;
    cam.far = 30;
    key.shadow.mapSize.set(2048, 2048);
    key.shadow.bias = -0.0005;
    key.shadow.normalBias = 0.02;
    scene.add(key, key.target);
    this.fillLight.position.copy(FILL_LIGHT_HOME);
    scene.add(this.fillLight);

    const plane = new PlaneGeometry(FLOOR_SIZE_M, FLOOR_SIZE_M);
    plane.rotateX(-Math.PI / 2);
    this.floor = new Mesh(
      plane,
      new MeshBasicMaterial({ color: floorColorFor(DEFAULT_BACKGROUND), polygonOffset: true, polygonOffsetFactor: 1, polygonOffsetUnits: 1 }),
    );
    this.floor.position.y = FLOOR_Y;
    this.floor.userData.isFloorDecoration = true;
    this.floor.name = 'Floor';
    this.shadowCatcher = new Mesh(plane, new ShadowMaterial({ opacity: 0.3 }));
    this.shadowCatcher.position.y = FLOOR_SHADOW_Y;
    this.shadowCatcher.receiveShadow = true;
    this.shadowCatcher.userData.isFloorDecoration = true;
    this.shadowCatcher.name = 'FloorShadow';
    scene.add(this.floor, this.shadowCatcher);
  }

  setBackgroundColor(color: number): void {
    (this.scene.background as Color).set(color);
    this.floor.material.color.copy(floorColorFor(color));
  }

  setFloorVisible(on: boolean): void {
    this.floor.visible = on;
    this.shadowCatcher.visible = on;
    this.grid.group.visible = on;
  }

  /** Key light aimed at the target; with follow on it sits at the camera. */
  updateFollowLights(camera: Camera, target: Vector3, follow: boolean): void {
    this.keyLight.target.position.copy(target);
    this.keyLight.target.updateMatrixWorld();
    if (follow) {
      this.keyLight.position.copy(camera.position);
      const a = Math.atan2(camera.position.x - target.x, camera.position.z - target.z) - FILL_ANGLE_OFFSET;
      this.fillLight.position.set(5 * Math.sin(a), 5, 5 * Math.cos(a));
    } else {
      this.keyLight.position.copy(this.scratch.copy(target).add(KEY_LIGHT_OFFSET));
      this.fillLight.position.copy(FILL_LIGHT_HOME);
    }
  }

  /** Moves the floor planes and the grid towards 0 when the view is flat. */
  updateFloorLift(s: number): void {
    if (Math.abs(s - this.liftScale) < 0.01) return;
    this.liftScale = s;
    this.floor.position.y = FLOOR_Y * s;
    this.shadowCatcher.position.y = FLOOR_SHADOW_Y * s;
    this.grid.setLiftScale(s);
  }

  get floorLift(): number {
    return this.liftScale;
  }

  dispose(): void {
    this.floor.geometry.dispose();
    this.floor.material.dispose();
    this.shadowCatcher.material.dispose();
    this.grid.dispose();
  }
}
