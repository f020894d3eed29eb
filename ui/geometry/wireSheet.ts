import { BufferAttribute, BufferGeometry } from 'three';
import type { WireMeshPlain } from '../model/types';
import { clampSlantCuts, fanIndicesFacingUp, sheetOutline, type PointXZ } from './endCuts';

export const WIRE_MESH_TILE: Record<string, number> = { hex: 0.2, square: 0.3, diamond: 0.25 };

export function wireMeshTileSize(subType: string, cellSize?: number): number {
  if (typeof cellSize === 'number' && Number.isFinite(cellSize) && cellSize > 0) return cellSize;
  return WIRE_MESH_TILE[subType] ?? WIRE_MESH_TILE.hex;
}

export interface WireSheetResult {
  geometry: BufferGeometry;
  tileSize: number;
  repeat: { x: number; y: number };
}

export function buildWireSheetGeometry(plain: Pick<WireMeshPlain, 'size' | 'subType' | 'cellSize' | 'slantCuts'>): WireSheetResult {
  const { size } = plain;
  const hx = size.x / 2, hz = size.z / 2;
  const cuts = clampSlantCuts(plain.slantCuts, size);
  let outline: PointXZ[] = cuts.length ? sheetOutline(size, cuts) : [];
  if (outline.length < 3) outline = [{ x: -hx, z: -hz }, { x: hx, z: -hz }, { x: hx, z: hz }, { x: -hx, z: hz }];
  const w = size.x || 1, l = size.z || 1;
  const pos: number[] = [], nor: number[] = [], uv: number[] = [];
  for (const p of outline) {
    pos.push(p.x, 0, p.z);
    nor.push(0, 1, 0);
    uv.push(p.x / w + 0.5, 0.5 - p.z / l);
  }
  const g = new BufferGeometry();
  g.setAttribute('position', new BufferAttribute(new Float32Array(pos), 3));
  g.setAttribute('normal', new BufferAttribute(new Float32Array(nor), 3));
  g.setAttribute('uv', new BufferAttribute(new Float32Array(uv), 2));
  g.setIndex(fanIndicesFacingUp(outline));
  const tile = wireMeshTileSize(plain.subType, plain.cellSize);
  return { geometry: g, tileSize: tile, repeat: { x: size.x / tile, y: size.z / tile } };
}
