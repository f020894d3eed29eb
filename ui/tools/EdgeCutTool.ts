// The box edge tool: cuts, bevels or rounds the twelve edges of lumber and boards,
// one edge or several at once, also edges of other selected boxes (remote edges).
import { Group, type Mesh, type Raycaster, Vector3 } from 'three';
import type { LineSegments2 } from 'three/examples/jsm/lines/LineSegments2.js';
import { boxEdgeEndpoints, getBoxEdge } from '../geometry/halfSpaceSolid';
import type { EdgeCut, Quat, Vec3 } from '../model/types';
import {
  boxEdgeMaxima, type EdgeCone, type EdgeCutMaxima, enforceMultiEdgeMode, mergeEdgeCuts, scaledEdgeList, SELECTED_EDGE_COLOR,
} from './edgeCutRules';
import type { EdgeCutChange } from './edgeCutEdits';
import { type ConePlacement, EdgeDistanceTool, keepBevel, valuesFromCut } from './edgeDistanceTool';
import { makePickCylinder, makeScreenLines, setLineResolution, setLineSegments } from './edgeToolParts';
import type { EdgeEditPhase, EdgeToolHooks, EdgeToolPart, EdgeToolPointer, EdgeToolPress } from './edgeToolTypes';

export const EDGE_PICK_RADIUS = 0.008;

export interface BoxEdgePart extends EdgeToolPart {
  edgeCuts: readonly EdgeCut[];
}

interface RemoteSelection {
  objectId: string;
  indices: number[];
  size: Vec3;
  position: Vec3;
  quaternion: Quat;
  lines: LineSegments2;
}

const v3 = (p: Vec3) => new Vector3(p.x, p.y, p.z);

function edgeSegments(indices: readonly number[], size: Vec3): Vector3[] {
  const out: Vector3[] = [];
  for (const i of indices) {
    const ends = boxEdgeEndpoints(i, size);
    if (ends) out.push(v3(ends[0]), v3(ends[1]));
  }
  return out;
}

export class EdgeCutTool extends EdgeDistanceTool {
  protected readonly kind = 'box' as const;
  protected readonly modeButtons = [
    { mode: 'cut', labelKey: 'panel.property.edgeModeCut' },
    { mode: 'chamfer45', labelKey: 'panel.property.edgeModeChamfer45' },
    { mode: 'round', labelKey: 'panel.property.edgeModeRound' },
    { mode: 'roundEllipse', labelKey: 'panel.property.edgeModeRoundEllipse' },
  ] as const;

  /** Reports every change: `phase` says how it is to be written (see `EdgeEditPhase`). */
  onEdgeCutChange: ((change: EdgeCutChange, phase: EdgeEditPhase) => void) | null = null;

  private edgeCuts: EdgeCut[] = [];
  private primary: number | null = null;
  private selected: number[] = [];
  private hoverEdge: number | null = null;
  private readonly picks = new Group();
  private pickSize: Vec3 | null = null;
  private readonly selectedLines = makeScreenLines(SELECTED_EDGE_COLOR, 4, 0.95);
  private readonly remote = new Map<string, RemoteSelection>();
  private edgeClickHandled = false;

  constructor(private readonly hooks: EdgeToolHooks = {}) {
    super('chamfer45');
    this.frame.add(this.picks, this.selectedLines);
  }

  /** Shows the tool on a part; selects the edge of its first cut, if any. */
  show(part: BoxEdgePart): void {
    this.clearRemoteSelections();
    this.place(part);
    const first = this.edgeCuts.find((c) => getBoxEdge(c.edgeIndex));
    this.primary = first ? first.edgeIndex : null;
    this.selected = first ? [first.edgeIndex] : [];
    this.values = valuesFromCut(first ?? null, { ...this.values, mode: 'chamfer45' });
    this.refresh();
  }

  /** The same part again (after an edit or a move): keeps the selection, takes the values from the cuts. */
  update(part: BoxEdgePart): void {
    if (!this.isVisible() || this.part?.id !== part.id) {
      this.show(part);
      return;
    }
    this.place(part);
    if (this.primary !== null) this.values = keepBevel(valuesFromCut(this.cutOf(this.primary), this.values), this.values);
    this.refresh();
  }

  private place(part: BoxEdgePart): void {
    this.edgeCuts = part.edgeCuts.map((c) => ({ ...c }));
    this.placePart(part);
    const s = part.size;
    if (!this.pickSize || this.pickSize.x !== s.x || this.pickSize.y !== s.y || this.pickSize.z !== s.z) this.buildPicks(s);
  }

  private buildPicks(size: Vec3): void {
    for (const child of [...this.picks.children]) {
      const m = child as Mesh;
      m.geometry.dispose();
      (m.material as { dispose(): void }).dispose();
      this.picks.remove(child);
    }
    for (let i = 0; i < 12; i++) {
      const ends = boxEdgeEndpoints(i, size)!;
      const pick = makePickCylinder(v3(ends[0]), v3(ends[1]), EDGE_PICK_RADIUS);
      pick.userData.edgeIndex = i;
      this.picks.add(pick);
    }
    this.pickSize = { ...size };
  }

  private cutOf(index: number): EdgeCut | null {
    return this.edgeCuts.find((c) => c.edgeIndex === index) ?? null;
  }

  selectedEdge(): number | null {
    return this.primary;
  }

  selectedEdges(): number[] {
    return [...this.selected];
  }

  hoveredEdge(): number | null {
    return this.hoverEdge;
  }

  /** True once after a press that only selected an edge (the engine then starts no box selection). */
  consumeEdgeClickHandled(): boolean {
    const was = this.edgeClickHandled;
    this.edgeClickHandled = false;
    return was;
  }

  /**
   * Selects an edge; `cut` gives its values (else its stored cut). With `additive` the edge
   * is toggled: removed only while another stays selected, added otherwise.
   */
  selectEdgeByIndex(index: number, cut: EdgeCut | null = null, additive = false): void {
    if (!this.isVisible() || !getBoxEdge(index)) return;
    if (additive && this.primary !== null) {
      const at = this.selected.indexOf(index);
      if (at >= 0) {
        if (this.selected.length <= 1) return;
        this.selected.splice(at, 1);
        if (this.primary === index) this.primary = this.selected[0];
      } else {
        this.selected.push(index);
      }
      this.afterSelectionChange();
      return;
    }
    this.primary = index;
    this.selected = [index];
    this.values = valuesFromCut(cut ?? this.cutOf(index), this.values);
    this.afterSelectionChange();
  }

  /** Selects several edges; the first of `preferred` that has a cut becomes the primary, else the first. */
  selectEdgesByIndices(indices: readonly number[], additive = false, preferred: readonly number[] = indices): void {
    const valid = [...new Set(indices.filter((i) => getBoxEdge(i)))];
    if (!this.isVisible() || valid.length === 0) return;
    const next = additive ? [...new Set([...this.selected, ...valid])] : valid;
    const withCut = preferred.find((i) => next.includes(i) && this.cutOf(i));
    const primary = withCut ?? (additive && this.primary !== null ? this.primary : next[0]);
    const changedPrimary = primary !== this.primary;
    this.selected = next;
    this.primary = primary;
    if (changedPrimary) this.values = valuesFromCut(this.cutOf(primary), this.values);
    this.afterSelectionChange();
  }

  addRemoteEdges(objectId: string, indices: readonly number[], size: Vec3, position: Vec3, quaternion: Quat): void {
    const r = this.remoteOf(objectId, size, position, quaternion);
    for (const i of indices) if (getBoxEdge(i) && !r.indices.includes(i)) r.indices.push(i);
    this.afterSelectionChange();
  }

  toggleRemoteEdge(objectId: string, index: number, size: Vec3, position: Vec3, quaternion: Quat): void {
    if (!getBoxEdge(index)) return;
    const r = this.remoteOf(objectId, size, position, quaternion);
    const at = r.indices.indexOf(index);
    if (at >= 0) r.indices.splice(at, 1);
    else r.indices.push(index);
    if (r.indices.length === 0) this.dropRemote(objectId);
    this.afterSelectionChange();
  }

  clearRemoteSelections(): void {
    for (const id of [...this.remote.keys()]) this.dropRemote(id);
    this.refreshHighlights();
  }

  remoteSelections(): { objectId: string; indices: number[] }[] {
    return [...this.remote.values()].map((r) => ({ objectId: r.objectId, indices: [...r.indices] }));
  }

  private remoteOf(objectId: string, size: Vec3, position: Vec3, quaternion: Quat): RemoteSelection {
    let r = this.remote.get(objectId);
    if (!r) {
      r = { objectId, indices: [], size, position, quaternion, lines: makeScreenLines(SELECTED_EDGE_COLOR, 4, 0.95) };
      this.object.add(r.lines);
      this.remote.set(objectId, r);
    }
    Object.assign(r, { size: { ...size }, position: { ...position }, quaternion: { ...quaternion } });
    return r;
  }

  private dropRemote(objectId: string): void {
    const r = this.remote.get(objectId);
    if (!r) return;
    r.lines.removeFromParent();
    r.lines.geometry.dispose();
    r.lines.material.dispose();
    this.remote.delete(objectId);
  }

  protected selectedTotal(): number {
    let n = this.selected.length;
    for (const r of this.remote.values()) n += r.indices.length;
    return n;
  }

  private afterSelectionChange(): void {
    const forced = enforceMultiEdgeMode(this.values, this.selectedTotal(), this.maxima());
    if (forced) {
      this.values = forced;
      this.report('commit');
    }
    this.refresh();
  }

  private refresh(): void {
    this.refreshHighlights();
    this.placeCones();
    this.hooks.onChanged?.();
  }

  protected hasSelection(): boolean {
    return this.primary !== null && this.part !== null;
  }

  protected maxima(): EdgeCutMaxima {
    if (this.primary === null || !this.part) return { a: 0, b: 0 };
    return boxEdgeMaxima(this.primary, this.part.size, this.edgeCuts, this.selectedTotal()) ?? { a: 0, b: 0 };
  }

  protected conePlacement(cone: EdgeCone): ConePlacement | null {
    if (this.primary === null || !this.part) return null;
    const e = getBoxEdge(this.primary);
    const ends = boxEdgeEndpoints(this.primary, this.part.size);
    if (!e || !ends) return null;
    const n = new Vector3(...(cone === 'A' ? e.faceANormal : e.faceBNormal));
    const d = cone === 'A' ? this.values.faceADist : this.values.faceBDist;
    const mid = v3(ends[0]).add(v3(ends[1])).multiplyScalar(0.5);
    return { tip: mid.addScaledVector(n, -d), inward: n.clone().negate() };
  }

  protected labelAnchorLocal(): Vector3 | null {
    const ends = this.primary !== null && this.part ? boxEdgeEndpoints(this.primary, this.part.size) : null;
    return ends ? v3(ends[0]).add(v3(ends[1])).multiplyScalar(0.5) : null;
  }

  /** The change as reported now: every selected edge, scaled where opposite cuts would meet. */
  buildChange(): EdgeCutChange | null {
    if (this.primary === null || !this.part) return null;
    const edges = scaledEdgeList(this.selected, this.values, this.part.size);
    const mine = edges.find((c) => c.edgeIndex === this.primary);
    if (mine && (mine.faceADist !== this.values.faceADist || mine.faceBDist !== this.values.faceBDist)) {
      this.values = { ...this.values, faceADist: mine.faceADist, faceBDist: mine.faceBDist };
    }
    const remoteEdges = [...this.remote.values()]
      .filter((r) => r.indices.length > 0)
      .map((r) => ({ objectId: r.objectId, edges: scaledEdgeList(r.indices, this.values, r.size) }));
    return {
      edgeIndex: this.primary, faceADist: this.values.faceADist, faceBDist: this.values.faceBDist, mode: this.values.mode,
      edges, remoteEdges,
    };
  }

  protected report(phase: EdgeEditPhase): void {
    const change = this.buildChange();
    if (!change) return;
    this.edgeCuts = mergeEdgeCuts(this.edgeCuts, change.edges);
    this.onEdgeCutChange?.(change, phase);
    this.hooks.onChanged?.();
  }

  private pickUnder(raycaster: Raycaster): number | null {
    const hit = raycaster.intersectObjects(this.picks.children, false)[0];
    const index = hit?.object.userData.edgeIndex as number | undefined;
    return typeof index === 'number' ? index : null;
  }

  protected hoverPicks(raycaster: Raycaster): boolean {
    const index = this.pickUnder(raycaster);
    this.hoverEdge = index;
    return index !== null;
  }

  protected pressPicks(raycaster: Raycaster, pointer: EdgeToolPointer): EdgeToolPress {
    const index = this.pickUnder(raycaster);
    if (index === null) return null;
    this.selectEdgeByIndex(index, null, pointer.shift === true);
    this.edgeClickHandled = true;
    return 'click';
  }

  protected refreshHighlights(): void {
    const size = this.part?.size;
    setLineSegments(this.selectedLines, size ? edgeSegments(this.selected, size) : []);
    for (const r of this.remote.values()) {
      setLineSegments(r.lines, edgeSegments(r.indices, r.size));
      r.lines.position.copy(v3(r.position));
      r.lines.quaternion.set(r.quaternion.x, r.quaternion.y, r.quaternion.z, r.quaternion.w);
    }
  }

  protected updateLineResolution(width: number, height: number): void {
    for (const l of [this.selectedLines, ...[...this.remote.values()].map((r) => r.lines)]) {
      setLineResolution(l, width, height);
    }
  }

  hide(): void {
    super.hide();
    this.hoverEdge = null;
    this.clearRemoteSelections();
  }
}
