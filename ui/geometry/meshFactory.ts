import {
  BackSide, BoxGeometry, BufferAttribute, BufferGeometry, DoubleSide, LineSegments, Material, Mesh,
  MeshBasicMaterial, MeshStandardMaterial, Object3D, SRGBColorSpace, Texture, TextureLoader,
} from 'three';
import type {
  BooleanPlain, ExtrudePlain, MeshMaterial, MergedPlain, ObjectPlain, PolygonPlain, SteelProfilePlain, TubePlain,
  WaveBoardPlain, WireMeshPlain,
} from '../model/types';
import { applyCreasedNormals, CREASE_POSITION_TOLERANCE, toCreasedNormalsPrecise } from './creaseNormals';
import { rememberWeld, weldPoints } from './vertexMerge';
import { edgeLineGeometry } from './edgeLines';
import { applySlantCutsToGeometry, clampSlantCuts } from './endCuts';
import { buildExtrudeGeometry } from './extrudeShapes';
import { buildExtrudeTextGeometry } from './extrudeText';
import { createEdgeLineMaterial, EDGE_LINE_ANGLE_DEG, finishObjectMesh } from './finishObjectMesh';
import { geometryFromJSON } from './geometryJson';
import { BOX_FACE_KEYS, buildBoxSolidPlanes, buildConvexGeometry } from './halfSpaceSolid';
import { buildLatheGeometry, radialSegmentsFor } from './lathe';
import { applyOpacity, colorOf, meshFactoryHooks, type PaintLike } from './materialHooks';
import { boxProjectedUvs, dominantAxisUvs } from './meshUvs';
import { createScrewMesh } from './screwGeometry';
import { setSolidShapeSource } from './solidShapeSource';
import { clampSteelThickness, extrudeSection, sectionOutline } from './steelSection';
import { buildTubeGeometries, buildTubeSolidGeometry } from './tubeGeometry';
import { buildWaveSheetGeometry, buildWaveSheetSolidGeometry } from './waveSheet';
import { loadWireMeshTexture } from './wireMeshTextures';
import { buildWireSheetGeometry } from './wireSheet';
import { createPaintedMaterial } from '../viewport/materials';
import { createLegacyTexture, createPbrTextureSet } from '../viewport/textures';

export const TUBE_MATERIAL_PARAMS: Record<string, { roughness: number; metalness: number }> = {
  pvc: { roughness: 0.6, metalness: 0 },
  steel: { roughness: 0.4, metalness: 0.8 },
  coated: { roughness: 0.5, metalness: 0.3 },
  plated: { roughness: 0.35, metalness: 0.85 },
  copper: { roughness: 0.45, metalness: 0.75 },
};

export function tubeMaterialParams(subType: string): { roughness: number; metalness: number } {
  return TUBE_MATERIAL_PARAMS[subType] ?? { roughness: 0.5, metalness: 0.5 };
}

const BOX_TEXTURE_GROUPS = { textured: ['xPlus', 'xMinus', 'yPlus', 'yMinus', 'zPlus', 'zMinus', 'other'], longAxis: 'z' as const };

const opacityOf = (plain: ObjectPlain): number | undefined => (plain as { opacity?: number }).opacity;

function paintedMaterial(
  paint: PaintLike | null, texture: Texture | null, color: ObjectPlain['color'], keepTexture: boolean, opacity: number | undefined,
  normalMap: Texture | null = null, roughnessMap: Texture | null = null,
): Material {
  return createPaintedMaterial(paint, texture, color, keepTexture, opacity, { normalMap, roughnessMap });
}

function expectType(plain: ObjectPlain, type: string, builder: string): void {
  if (plain.type !== type) throw new Error(`${builder}: expected type='${type}', got '${plain.type}'`);
}

// ---- box parts --------------------------------------------------------------

export function createBoxPartMaterials(plain: ObjectPlain): Material[] {
  const h = meshFactoryHooks();
  const set = createPbrTextureSet(plain.textureId);
  let texture: Texture | null = null;
  if (set) {
    for (const t of [set.map, set.normalMap, set.roughnessMap]) t.repeat.set(1 / set.physicalSize.long, 1 / set.physicalSize.short);
    texture = set.map;
  } else {
    texture = createLegacyTexture(plain.textureId);
    texture?.repeat.set(4, 4);
  }
  const overrides = (plain as { faceOverrides?: Partial<Record<string, string>> }).faceOverrides ?? {};
  return BOX_FACE_KEYS.map((key) =>
    paintedMaterial(h.resolvePaint(overrides[key] ?? plain.defaultPaintId), texture, plain.color, true, opacityOf(plain),
      set?.normalMap ?? null, set?.roughnessMap ?? null));
}

export function createBoxPartGeometry(plain: ObjectPlain): BufferGeometry {
  const p = plain as { edgeCuts?: []; cutAngles?: number[] };
  return buildConvexGeometry(buildBoxSolidPlanes(plain.size, p.edgeCuts ?? [], p.cutAngles ?? null), {
    textureGroups: BOX_TEXTURE_GROUPS,
    smoothAngleDeg: 30,
  });
}

export function createBoxPartMesh(plain: ObjectPlain): Mesh {
  const mesh = new Mesh(createBoxPartGeometry(plain), createBoxPartMaterials(plain));
  return finishObjectMesh(mesh, plain);
}

// ---- round parts ------------------------------------------------------------

export function createRoundPartMaterials(plain: ObjectPlain): Material[] {
  const h = meshFactoryHooks();
  const paint = h.resolvePaint(plain.defaultPaintId);
  const d = plain.size.x, len = plain.size.z;
  const plainMat = () => paintedMaterial(paint, null, plain.color, false, opacityOf(plain));
  const textured = (w: number, l: number, rx: number, ry: number) => {
    const t = createLegacyTexture(plain.textureId);
    t?.repeat.set(rx, ry);
    return paintedMaterial(paint, t, plain.color, t !== null, opacityOf(plain));
  };
  if (len >= d) return [textured(d, len, Math.PI * d * 4, len * 4), plainMat(), plainMat()];
  return [plainMat(), textured(d, d, d * 4, d * 4), textured(d, d, d * 4, d * 4)];
}

function roundPartMesh(plain: ObjectPlain): Mesh {
  const r = plain.size.x / 2;
  const cuts = (plain as { roundEdgeCuts?: [] }).roundEdgeCuts ?? [];
  const mesh = new Mesh(buildLatheGeometry(r, plain.size.z, cuts, radialSegmentsFor(r)), createRoundPartMaterials(plain));
  return finishObjectMesh(mesh, plain);
}

export function createCylinderMesh(plain: ObjectPlain): Mesh {
  expectType(plain, 'cylinder', 'createCylinderMesh');
  return roundPartMesh(plain);
}

export function createRoundBoardMesh(plain: ObjectPlain): Mesh {
  expectType(plain, 'roundBoard', 'createRoundBoardMesh');
  return roundPartMesh(plain);
}

// ---- parts drawn inside an invisible box --------------------------------------

function containerRoot(plain: ObjectPlain, outline: BufferGeometry, solid: (() => BufferGeometry) | null): Mesh {
  const root = new Mesh(new BoxGeometry(plain.size.x, plain.size.y, plain.size.z), new MeshBasicMaterial({ visible: false }));
  root.userData.isAabbContainer = true;
  root.userData.outlineGeometry = outline;
  // The closed shape of the part, made when a solid test first asks for it.
  if (solid) setSolidShapeSource(root, solid);
  return root;
}

function addSurface(root: Object3D, geometry: BufferGeometry, material: Material): Mesh {
  const m = new Mesh(geometry, material);
  m.castShadow = true;
  m.receiveShadow = true;
  root.add(m);
  return m;
}

function partMaterial(plain: ObjectPlain, params: Partial<MeshStandardMaterial>): MeshStandardMaterial {
  const m = new MeshStandardMaterial({ color: colorOf(plain.color), ...params } as ConstructorParameters<typeof MeshStandardMaterial>[0]);
  applyOpacity(m, opacityOf(plain));
  return m;
}

export function createTubeMesh(plain: ObjectPlain): Mesh {
  expectType(plain, 'tube', 'createTubeMesh');
  const p = plain as TubePlain;
  const parts = buildTubeGeometries(p);
  const mat = partMaterial(plain, tubeMaterialParams(p.subType));
  const root = containerRoot(plain, parts.outer, parts.hollow ? () => buildTubeSolidGeometry(p) : () => parts.outer);
  addSurface(root, parts.outer, mat);
  if (parts.hollow) {
    const back = mat.clone();
    back.side = BackSide;
    addSurface(root, parts.inner!, back);
    addSurface(root, parts.frontRing!, mat);
    addSurface(root, parts.backRing!, mat);
  }
  const edges = new LineSegments(edgeLineGeometry(parts.outer, EDGE_LINE_ANGLE_DEG), createEdgeLineMaterial(plain.color));
  edges.userData.isEdgeLine = true;
  edges.visible = false;
  root.add(edges);
  return finishObjectMesh(root, plain);
}

export function createWaveBoardMesh(plain: ObjectPlain): Mesh {
  expectType(plain, 'waveBoard', 'createWaveBoardMesh');
  const p = plain as WaveBoardPlain;
  const { geometry, profileRows } = buildWaveSheetGeometry(p);
  const root = containerRoot(plain, geometry, () => buildWaveSheetSolidGeometry(p));
  addSurface(root, geometry, partMaterial(plain, { side: DoubleSide, roughness: 0.75, metalness: 0.1 }));
  const pts: number[] = [];
  for (const row of [profileRows.back, profileRows.front]) {
    for (let i = 0; i + 1 < row.length; i++) pts.push(row[i].x, row[i].y, row[i].z, row[i + 1].x, row[i + 1].y, row[i + 1].z);
  }
  const lineGeometry = new BufferGeometry();
  lineGeometry.setAttribute('position', new BufferAttribute(new Float32Array(pts), 3));
  const line = new LineSegments(lineGeometry, createEdgeLineMaterial(plain.color));
  line.userData.isEdgeLine = true;
  line.userData.isWaveProfileEdge = true;
  root.add(line);
  return finishObjectMesh(root, plain);
}

export function createWireMeshMesh(plain: ObjectPlain): Mesh {
  expectType(plain, 'wireMesh', 'createWireMeshMesh');
  const p = plain as WireMeshPlain;
  const { geometry, repeat } = buildWireSheetGeometry(p);
  const texture = loadWireMeshTexture(p.subType);
  texture.repeat.set(repeat.x, repeat.y);
  const root = containerRoot(plain, geometry, null);
  addSurface(root, geometry, partMaterial(plain, {
    side: DoubleSide, map: texture, alphaMap: texture, alphaTest: 0.1, metalness: 0.9, roughness: 0.4,
  }));
  return finishObjectMesh(root, plain);
}

export function createSteelProfileGeometry(p: SteelProfilePlain): BufferGeometry {
  const t = clampSteelThickness(p.thickness, p.size.x, p.size.y);
  const g = extrudeSection(sectionOutline(p.shape, p.size.x, p.size.y, t), p.size.z);
  return applySlantCutsToGeometry(g, p.size, clampSlantCuts(p.slantCuts, p.size), true);
}

export function createSteelProfileMesh(plain: ObjectPlain): Mesh {
  expectType(plain, 'steelProfile', 'createSteelProfileMesh');
  const p = plain as SteelProfilePlain;
  const g = createSteelProfileGeometry(p);
  const root = containerRoot(plain, g, () => g);
  const alumi = p.material === 'alumi';
  addSurface(root, g, partMaterial(plain, { metalness: alumi ? 0.85 : 0.6, roughness: alumi ? 0.35 : 0.55 }));
  return finishObjectMesh(root, plain);
}

// ---- printable parts ----------------------------------------------------------

export function createExtrudeMesh(plain: ObjectPlain): Mesh {
  const p = plain as ExtrudePlain;
  const h = meshFactoryHooks();
  const paint = h.resolvePaint(plain.defaultPaintId);
  const material = paintedMaterial(paint, null, plain.color, false, opacityOf(plain));
  if (!paint && 'roughness' in material) (material as MeshStandardMaterial).roughness = 0.55;
  let geometry: BufferGeometry;
  const userData: Record<string, unknown> = {};
  if (p.extrudeShape === 'text') {
    const r = buildExtrudeTextGeometry(p.text || 'Text', plain.size, h.getFontJP());
    geometry = r.geometry;
    userData.isExtrudeTextFallback = r.isFallback;
    userData.textAspectRatio = r.aspectRatio;
  } else {
    geometry = buildExtrudeGeometry(p.extrudeShape, plain.size, p.holeDiameter, p.topDiameter);
  }
  const mesh = new Mesh(geometry, material);
  Object.assign(mesh.userData, userData);
  return finishObjectMesh(mesh, plain);
}

// ---- mesh parts ---------------------------------------------------------------

function loadDataTexture(url: string | undefined, srgb: boolean): Texture | null {
  if (!url) return null;
  try {
    const tex = new TextureLoader().load(url, undefined, undefined, (err) => console.error('[meshFactory] テクスチャ画像のロードに失敗:', err));
    tex.flipY = false;
    if (srgb) tex.colorSpace = SRGBColorSpace;
    return tex;
  } catch (err) {
    console.error('[meshFactory] テクスチャ画像のロードに失敗:', err);
    return null;
  }
}

export function meshMaterialToMaterial(src: MeshMaterial): MeshStandardMaterial {
  const m = new MeshStandardMaterial({
    name: src.name ?? '',
    color: colorOf(src.baseColor ?? { r: 1, g: 1, b: 1 }),
    metalness: typeof src.metallic === 'number' ? src.metallic : 0,
    roughness: typeof src.roughness === 'number' ? src.roughness : 1,
    side: src.doubleSided ? DoubleSide : undefined,
  });
  if (src.alphaMode === 'MASK') m.alphaTest = typeof src.alphaCutoff === 'number' ? src.alphaCutoff : 0.5;
  if (src.alphaMode === 'BLEND') {
    m.transparent = true;
    m.depthWrite = false;
    if (typeof src.opacity === 'number') m.opacity = src.opacity;
  }
  const map = loadDataTexture(src.baseColorTextureDataUrl, true);
  if (map) m.map = map;
  const normal = loadDataTexture(src.normalMapDataUrl, false);
  if (normal) m.normalMap = normal;
  const mr = loadDataTexture(src.metallicRoughnessMapDataUrl, false);
  if (mr) {
    m.metalnessMap = mr;
    m.roughnessMap = mr;
  }
  return m;
}

/** Bucket of a face: only an integer index inside the material list picks one. */
export function polygonBucketOf(materialIndex: unknown, bucketCount: number): number {
  return Number.isInteger(materialIndex) && (materialIndex as number) >= 0 && (materialIndex as number) < bucketCount ? (materialIndex as number) : 0;
}

export function buildPolygonGeometry(plain: Pick<PolygonPlain, 'vertices' | 'faces' | 'materials'>): BufferGeometry {
  const materials = plain.materials ?? [];
  const bucketCount = materials.length > 0 ? materials.length : 1;
  const verts = plain.vertices ?? [];
  const faces = plain.faces ?? [];
  const anyUvs = faces.some((f) => Array.isArray(f.uvs) && f.uvs.length === f.indices?.length);
  const vertexAt = (idx: readonly number[], c: number) => (Number.isInteger(idx[c]) ? verts[idx[c]] : undefined);
  const fanUsable = (idx: readonly number[], k: number) => vertexAt(idx, 0) !== undefined && vertexAt(idx, k) !== undefined && vertexAt(idx, k + 1) !== undefined;
  // Large imported meshes hold millions of corners: count first, then fill typed arrays
  // (spreading such lists into a call overflows the stack).
  const triangles = new Uint32Array(bucketCount);
  for (const face of faces) {
    const idx = face.indices;
    if (!Array.isArray(idx) || idx.length < 3) continue;
    const b = polygonBucketOf(face.materialIndex, bucketCount);
    for (let k = 1; k + 1 < idx.length; k++) if (fanUsable(idx, k)) triangles[b]++;
  }
  const starts = new Uint32Array(bucketCount);
  let total = 0;
  for (let b = 0; b < bucketCount; b++) {
    starts[b] = total;
    total += triangles[b];
  }
  const pos = new Float32Array(total * 9);
  const uv = anyUvs ? new Float32Array(total * 6) : null;
  const next = starts.slice();
  // Corners at one vertex share its position: weld the vertices (far fewer than the corners)
  // at the precision the buffer holds, and give each corner its vertex's id.
  const vertexPoints = new Float32Array(verts.length * 3);
  verts.forEach((v, i) => {
    if (!v) return;
    vertexPoints[i * 3] = v.x * 0.01;
    vertexPoints[i * 3 + 1] = v.y * 0.01;
    vertexPoints[i * 3 + 2] = v.z * 0.01;
  });
  const vertexIds = weldPoints(vertexPoints, verts.length, CREASE_POSITION_TOLERANCE).ids;
  const welded = new Uint32Array(total * 3);
  for (const face of faces) {
    const idx = face.indices;
    if (!Array.isArray(idx) || idx.length < 3) continue;
    const b = polygonBucketOf(face.materialIndex, bucketCount);
    const uvs = Array.isArray(face.uvs) && face.uvs.length === idx.length ? face.uvs : null;
    for (let k = 1; k + 1 < idx.length; k++) {
      if (!fanUsable(idx, k)) continue;
      const tri = next[b]++;
      for (let c = 0; c < 3; c++) {
        const corner = c === 0 ? 0 : k + c - 1;
        const v = verts[idx[corner]];
        welded[tri * 3 + c] = vertexIds[idx[corner]];
        const at = tri * 9 + c * 3;
        pos[at] = v.x * 0.01;
        pos[at + 1] = v.y * 0.01;
        pos[at + 2] = v.z * 0.01;
        if (uv) {
          const t = uvs?.[corner];
          uv[tri * 6 + c * 2] = t && Number.isFinite(t.u) ? t.u : 0;
          uv[tri * 6 + c * 2 + 1] = t && Number.isFinite(t.v) ? t.v : 0;
        }
      }
    }
  }
  const g = new BufferGeometry();
  if (materials.length > 0) {
    for (let b = 0; b < bucketCount; b++) if (triangles[b] > 0) g.addGroup(starts[b] * 3, triangles[b] * 3, b);
  }
  g.setAttribute('position', new BufferAttribute(pos, 3));
  g.setAttribute('uv', new BufferAttribute(uv ?? dominantAxisUvs(pos), 2));
  rememberWeld(g, CREASE_POSITION_TOLERANCE, welded);
  // the geometry is new and unshared: its normals are set in place
  applyCreasedNormals(g, 35);
  return g;
}

export function createPolygonMesh(plain: ObjectPlain): Mesh {
  const p = plain as PolygonPlain;
  const h = meshFactoryHooks();
  const geometry = buildPolygonGeometry(p);
  const paint = h.resolvePaint(plain.defaultPaintId);
  let material: Material | Material[];
  if (paint) material = paintedMaterial(paint, null, plain.color, false, undefined);
  else if (p.materials && p.materials.length > 0) material = p.materials.map(meshMaterialToMaterial);
  else material = new MeshStandardMaterial({ color: colorOf(plain.color), roughness: 0.7, metalness: 0 });
  const opacity = opacityOf(plain);
  for (const m of Array.isArray(material) ? material : [material]) applyOpacity(m, opacity);
  const mesh = new Mesh(geometry, material);
  if (p.noOutline === true) mesh.userData.skipOutline = true;
  mesh.castShadow = true;
  mesh.receiveShadow = true;
  return finishObjectMesh(mesh, plain);
}

// ---- solids from files and merges ---------------------------------------------

function texturedSolidMaterial(plain: ObjectPlain, geometry: BufferGeometry, lookUpTexture: boolean, alwaysKeep: boolean): Material {
  const h = meshFactoryHooks();
  const paint = h.resolvePaint(plain.defaultPaintId);
  let texture: Texture | null = null, normal: Texture | null = null, rough: Texture | null = null;
  let forceRough = false;
  const nonEmpty = (geometry.getAttribute('position')?.count ?? 0) > 0;
  if (lookUpTexture && nonEmpty) {
    boxProjectedUvs(geometry);
    const w = Math.max(plain.size.x, 0.01), l = Math.max(plain.size.z, 0.01);
    const set = createPbrTextureSet(plain.textureId);
    if (set) {
      for (const t of [set.map, set.normalMap, set.roughnessMap]) t.repeat.set(l / set.physicalSize.long, w / set.physicalSize.short);
      texture = set.map; normal = set.normalMap; rough = set.roughnessMap;
      forceRough = !paint;
    } else {
      texture = createLegacyTexture(plain.textureId);
    }
  }
  const both = normal && rough;
  const m = paintedMaterial(paint, texture, plain.color, alwaysKeep || texture !== null, opacityOf(plain), both ? normal : null, both ? rough : null);
  if (forceRough && 'roughness' in m) (m as MeshStandardMaterial).roughness = 1;
  return m;
}

export function buildBooleanGeometry(plain: Pick<BooleanPlain, 'vertices' | 'faces'>): BufferGeometry {
  const pos: number[] = [];
  const verts = plain.vertices ?? [];
  for (const face of plain.faces ?? []) {
    const idx = face.indices ?? [];
    for (let k = 1; k + 1 < idx.length; k++) {
      const vs = [idx[0], idx[k], idx[k + 1]].map((i) => (Number.isInteger(i) ? verts[i] : undefined));
      if (vs.some((v) => !v)) continue;
      for (const v of vs) pos.push(v!.x, v!.y, v!.z);
    }
  }
  const g = new BufferGeometry();
  g.setAttribute('position', new BufferAttribute(new Float32Array(pos), 3));
  if (pos.length === 0) {
    g.computeVertexNormals();
    return g;
  }
  const creased = toCreasedNormalsPrecise(g, 30);
  g.dispose();
  return creased;
}

export function createBooleanMesh(plain: ObjectPlain): Mesh {
  const geometry = buildBooleanGeometry(plain as BooleanPlain);
  const material = texturedSolidMaterial(plain, geometry, plain.textureId > 0, false);
  return finishObjectMesh(new Mesh(geometry, material), plain);
}

export function mergedGeometryOf(plain: MergedPlain): BufferGeometry {
  let g = geometryFromJSON(plain.mergedGeometry?.meshGeometry);
  if (g.index && (g.getAttribute('position')?.count ?? 0) > 0) {
    const flat = g.toNonIndexed();
    g.dispose();
    g = flat;
  }
  return g;
}

export function createMergedMesh(plain: ObjectPlain): Mesh {
  const geometry = mergedGeometryOf(plain as MergedPlain);
  const material = texturedSolidMaterial(plain, geometry, true, true);
  return finishObjectMesh(new Mesh(geometry, material), plain);
}

// ---- dispatch -----------------------------------------------------------------

/** The display mesh of a record of a geometry type (annotations build their own). */
export function createMeshForPlain(plain: ObjectPlain): Object3D {
  switch (plain.type) {
    case 'lumber':
    case 'board':
      return createBoxPartMesh(plain);
    case 'cylinder': return createCylinderMesh(plain);
    case 'roundBoard': return createRoundBoardMesh(plain);
    case 'tube': return createTubeMesh(plain);
    case 'waveBoard': return createWaveBoardMesh(plain);
    case 'wireMesh': return createWireMeshMesh(plain);
    case 'steelProfile': return createSteelProfileMesh(plain);
    case 'screw': return createScrewMesh(plain);
    case 'extrude': return createExtrudeMesh(plain);
    case 'polygon': return createPolygonMesh(plain);
    case 'boolean': return createBooleanMesh(plain);
    case 'merged': return createMergedMesh(plain);
    default:
      throw new Error(`createMeshForPlain: no mesh builder for type '${plain.type}'`);
  }
}

export { createScrewMesh, finishObjectMesh };
