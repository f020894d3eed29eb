// The view cube: a labelled cube in the top-right corner that turns with the
// camera. A click on a face flies to that view; in the locked orthographic
// display the border strips lead to the neighbouring faces.
import {
  BufferGeometry,
  CanvasTexture,
  Float32BufferAttribute,
  FrontSide,
  LinearFilter,
  LineBasicMaterial,
  LineLoop,
  Mesh,
  MeshBasicMaterial,
  OrthographicCamera,
  PerspectiveCamera,
  Quaternion,
  Raycaster,
  Scene,
  SRGBColorSpace,
  Vector2,
  Vector3,
  type Texture,
} from 'three';
import type { ViewFace } from './cameraRig';

export const VIEW_CUBE_PX = 150;
const HALF = 5;
const CENTER_HALF = 2;
const BASE_OPACITY = 0.5;
const HOVER_OPACITY = 0.8;
const LABEL_SIZE = 256;

interface FaceFrame {
  normal: Vector3;
  right: Vector3;
  up: Vector3;
  /** Neighbours of the strips: top, bottom, left and right side of the face's picture. */
  neighbours: [ViewFace, ViewFace, ViewFace, ViewFace];
  labelTurned: boolean;
}

export const VIEW_CUBE_FACES: Record<ViewFace, FaceFrame> = {
  front: { normal: new Vector3(0, 0, 1), right: new Vector3(1, 0, 0), up: new Vector3(0, 1, 0), neighbours: ['top', 'bottom', 'left', 'right'], labelTurned: false },
  back: { normal: new Vector3(0, 0, -1), right: new Vector3(-1, 0, 0), up: new Vector3(0, 1, 0), neighbours: ['top', 'bottom', 'right', 'left'], labelTurned: false },
  right: { normal: new Vector3(1, 0, 0), right: new Vector3(0, 0, -1), up: new Vector3(0, 1, 0), neighbours: ['top', 'bottom', 'front', 'back'], labelTurned: false },
  left: { normal: new Vector3(-1, 0, 0), right: new Vector3(0, 0, 1), up: new Vector3(0, 1, 0), neighbours: ['top', 'bottom', 'back', 'front'], labelTurned: false },
  top: { normal: new Vector3(0, 1, 0), right: new Vector3(0, 0, -1), up: new Vector3(-1, 0, 0), neighbours: ['left', 'right', 'front', 'back'], labelTurned: true },
  bottom: { normal: new Vector3(0, -1, 0), right: new Vector3(0, 0, -1), up: new Vector3(1, 0, 0), neighbours: ['right', 'left', 'front', 'back'], labelTurned: true },
};

const FACES = Object.keys(VIEW_CUBE_FACES) as ViewFace[];

/** Piece outlines in face coordinates (a right, b up), counter-clockwise from outside. */
const PIECES: { kind: 'center' | 0 | 1 | 2 | 3; points: [number, number][] }[] = [
  { kind: 'center', points: [[-CENTER_HALF, -CENTER_HALF], [CENTER_HALF, -CENTER_HALF], [CENTER_HALF, CENTER_HALF], [-CENTER_HALF, CENTER_HALF]] },
  { kind: 0, points: [[-CENTER_HALF, CENTER_HALF], [CENTER_HALF, CENTER_HALF], [HALF, HALF], [-HALF, HALF]] },
  { kind: 1, points: [[-HALF, -HALF], [HALF, -HALF], [CENTER_HALF, -CENTER_HALF], [-CENTER_HALF, -CENTER_HALF]] },
  { kind: 2, points: [[-HALF, -HALF], [-CENTER_HALF, -CENTER_HALF], [-CENTER_HALF, CENTER_HALF], [-HALF, HALF]] },
  { kind: 3, points: [[CENTER_HALF, -CENTER_HALF], [HALF, -HALF], [HALF, HALF], [CENTER_HALF, CENTER_HALF]] },
];

function isCjkIdeograph(ch: string): boolean {
  return /\p{Script=Han}/u.test(ch);
}

/** Width the label may take: narrower for exactly two ideographs. */
export function labelAvailableWidth(text: string, size = LABEL_SIZE): number {
  const chars = [...text];
  return chars.length === 2 && chars.every(isCjkIdeograph) ? size * 0.7 : size * 0.9;
}

/** Font size that fits: start at 87, shrink by 2 to 12, grow by 1 to 128, one back if that overshot. */
export function fitLabelFontSize(measure: (fontSize: number) => number, available: number): number {
  let size = 87;
  while (measure(size) > available && size > 12) size -= 2;
  while (measure(size) < available && size < 128) size += 1;
  if (measure(size) > available) size -= 1;
  return size;
}

export type LabelText = (face: ViewFace) => string;

function createFaceLabelTexture(text: string): Texture | null {
  if (typeof document === 'undefined') return null;
  const canvas = document.createElement('canvas');
  canvas.width = LABEL_SIZE;
  canvas.height = LABEL_SIZE;
  const ctx = canvas.getContext('2d');
  if (!ctx) return null;
  ctx.fillStyle = '#7ECEF4';
  ctx.fillRect(0, 0, LABEL_SIZE, LABEL_SIZE);
  const family = '"Noto Sans JP", sans-serif';
  const available = labelAvailableWidth(text);
  const size = fitLabelFontSize((px) => {
    ctx.font = `bold ${px}px ${family}`;
    return ctx.measureText(text).width;
  }, available);
  ctx.font = `bold ${size}px ${family}`;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  ctx.lineJoin = 'round';
  ctx.lineWidth = Math.max(2, Math.floor(size * 0.15));
  ctx.strokeStyle = '#FFFFFF';
  ctx.strokeText(text, LABEL_SIZE / 2, LABEL_SIZE / 2);
  ctx.fillStyle = '#14365C';
  ctx.fillText(text, LABEL_SIZE / 2, LABEL_SIZE / 2);
  const texture = new CanvasTexture(canvas);
  texture.colorSpace = SRGBColorSpace;
  texture.minFilter = LinearFilter;
  texture.magFilter = LinearFilter;
  texture.generateMipmaps = false;
  return texture;
}

interface Piece {
  mesh: Mesh<BufferGeometry, MeshBasicMaterial>;
  mainFace: ViewFace;
  targetFace: ViewFace;
  isCenter: boolean;
}

export class SpaceNavigation {
  readonly scene = new Scene();
  readonly perspectiveCamera = new PerspectiveCamera(20, 1, 0.1, 1000);
  readonly orthographicCamera = new OrthographicCamera(-10, 10, 10, -10, 0.1, 1000);
  // held once: the cube follows the main camera every frame
  private readonly followingCameras = [this.perspectiveCamera, this.orthographicCamera];
  private ortho = false;
  private lockedFace: ViewFace | '' = '';
  private readonly pieces: Piece[] = [];
  private readonly outlines = new Map<ViewFace, LineLoop>();
  private readonly labels = new Map<ViewFace, Texture | null>();
  private readonly raycaster = new Raycaster();
  private hovered: Piece[] = [];
  private distance = 0;
  private readonly scratch = new Vector3();

  constructor(private readonly labelText: LabelText) {
    this.setFov(20);
    for (const face of FACES) {
      const frame = VIEW_CUBE_FACES[face];
      for (const piece of PIECES) {
        const positions: number[] = [];
        const uvs: number[] = [];
        for (const [a, b] of piece.points) {
          const p = frame.normal.clone().multiplyScalar(HALF).addScaledVector(frame.right, a).addScaledVector(frame.up, b);
          positions.push(p.x, p.y, p.z);
          if (frame.labelTurned) uvs.push(-b / (2 * HALF) + 0.5, a / (2 * HALF) + 0.5);
          else uvs.push(a / (2 * HALF) + 0.5, b / (2 * HALF) + 0.5);
        }
        const geometry = new BufferGeometry();
        geometry.setAttribute('position', new Float32BufferAttribute(positions, 3));
        geometry.setAttribute('uv', new Float32BufferAttribute(uvs, 2));
        geometry.setIndex([0, 1, 2, 0, 2, 3]);
        const material = new MeshBasicMaterial({ color: 0xffffff, transparent: true, opacity: BASE_OPACITY, side: FrontSide, depthWrite: false });
        const mesh = new Mesh(geometry, material);
        const isCenter = piece.kind === 'center';
        const targetFace = isCenter ? face : frame.neighbours[piece.kind as number];
        mesh.userData = { mainFace: face, targetFace, isCenter };
        this.pieces.push({ mesh, mainFace: face, targetFace, isCenter });
        this.scene.add(mesh);
      }
      const lift = HALF + 0.02;
      const corners = [[-CENTER_HALF, -CENTER_HALF], [CENTER_HALF, -CENTER_HALF], [CENTER_HALF, CENTER_HALF], [-CENTER_HALF, CENTER_HALF]].map(([a, b]) =>
        frame.normal.clone().multiplyScalar(lift).addScaledVector(frame.right, a).addScaledVector(frame.up, b),
      );
      const outline = new LineLoop(
        new BufferGeometry().setFromPoints(corners),
        new LineBasicMaterial({ color: 0xffffff, transparent: true, opacity: 0.8 }),
      );
      outline.visible = false;
      outline.userData.isCubeOutline = true;
      this.outlines.set(face, outline);
      this.scene.add(outline);
    }
    this.rebuildFaceLabels();
    this.followMainCamera(new Vector3(3, 2.5, 3), new Vector3());
  }

  get camera(): PerspectiveCamera | OrthographicCamera {
    return this.ortho ? this.orthographicCamera : this.perspectiveCamera;
  }
  get isOrtho(): boolean {
    return this.ortho;
  }
  get face(): ViewFace | '' {
    return this.lockedFace;
  }

  setFov(degrees: number): void {
    this.perspectiveCamera.fov = degrees;
    this.perspectiveCamera.updateProjectionMatrix();
    this.distance = 10.5 / Math.tan(((degrees * Math.PI) / 180) / 2);
  }

  followMainCamera(cameraPosition: Vector3, target: Vector3, orientation?: Quaternion): void {
    if (this.ortho && this.lockedFace) return;
    const dir = this.scratch.copy(cameraPosition).sub(target);
    if (dir.length() < 0.001) return;
    dir.normalize();
    for (let i = 0; i < this.followingCameras.length; i++) {
      const cam = this.followingCameras[i];
      cam.position.copy(dir).multiplyScalar(this.distance);
      if (orientation) cam.quaternion.copy(orientation);
      else cam.lookAt(0, 0, 0);
      cam.updateMatrixWorld();
    }
  }

  SetViewMode(ortho: boolean, face: ViewFace | '' = ''): void {
    this.ortho = ortho;
    this.lockedFace = ortho ? face : '';
    for (const [f, outline] of this.outlines) outline.visible = ortho && f === face;
    if (ortho && face) {
      const frame = VIEW_CUBE_FACES[face];
      const cam = this.orthographicCamera;
      cam.up.set(0, 1, 0);
      const pos = frame.normal.clone().multiplyScalar(this.distance);
      if (face === 'top' || face === 'bottom') pos.z += 0.001;
      cam.position.copy(pos);
      cam.lookAt(0, 0, 0);
      cam.updateMatrixWorld();
    }
    this.ClearHover();
  }

  private pick(ndc: Vector2): Piece | null {
    const cam = this.camera;
    cam.updateMatrixWorld();
    this.raycaster.setFromCamera(ndc, cam);
    const hits = this.raycaster.intersectObjects(
      this.pieces.map((p) => p.mesh),
      false,
    );
    const hit = hits[0];
    return hit ? (this.pieces.find((p) => p.mesh === hit.object) ?? null) : null;
  }

  /** The face a click at ndc asks for, or null. */
  CheckFaceClick(ndc: Vector2): ViewFace | null {
    const piece = this.pick(ndc);
    if (!piece) return null;
    if (!this.ortho) return piece.mainFace;
    return piece.isCenter ? null : piece.targetFace;
  }

  UpdateHover(ndc: Vector2): boolean {
    const piece = this.pick(ndc);
    let lit: Piece[] = [];
    if (piece) {
      if (this.ortho) lit = piece.isCenter ? [] : [piece];
      else lit = this.pieces.filter((p) => p.mainFace === piece.mainFace);
    }
    for (const p of this.hovered) if (!lit.includes(p)) p.mesh.material.opacity = BASE_OPACITY;
    for (const p of lit) p.mesh.material.opacity = HOVER_OPACITY;
    this.hovered = lit;
    return piece !== null;
  }

  ClearHover(): void {
    for (const p of this.hovered) p.mesh.material.opacity = BASE_OPACITY;
    this.hovered = [];
  }

  hoveredFaces(): ViewFace[] {
    return [...new Set(this.hovered.map((p) => (this.ortho ? p.targetFace : p.mainFace)))];
  }

  /** New label textures in the current language; the old ones are released. */
  rebuildFaceLabels(): void {
    for (const face of FACES) {
      const old = this.labels.get(face);
      const texture = createFaceLabelTexture(this.labelText(face));
      this.labels.set(face, texture);
      for (const p of this.pieces) {
        if (p.mainFace !== face) continue;
        p.mesh.material.map = texture;
        p.mesh.material.needsUpdate = true;
      }
      old?.dispose();
    }
  }

  dispose(): void {
    for (const p of this.pieces) {
      p.mesh.geometry.dispose();
      p.mesh.material.dispose();
    }
    for (const o of this.outlines.values()) {
      o.geometry.dispose();
      (o.material as LineBasicMaterial).dispose();
    }
    for (const t of this.labels.values()) t?.dispose();
    this.labels.clear();
  }
}
