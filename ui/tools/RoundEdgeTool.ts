// The rim tool: cuts, bevels or rounds the two rims of cylinders and round boards.
// Rim 0 is at +z, rim 1 at -z; A is the radial depth, B the axial depth.
import { Group, Mesh, MeshBasicMaterial, type Raycaster, TorusGeometry, Vector3 } from 'three';
import { rimOffset, rimSign } from '../geometry/endCuts';
import type { EdgeCut, EdgeCutMode } from '../model/types';
import { type EdgeCone, type EdgeCutMaxima, mergeRimCut, rimMaxima, SELECTED_EDGE_COLOR } from './edgeCutRules';
import type { RoundEdgeCutChange } from './edgeCutEdits';
import { type ConePlacement, EdgeDistanceTool, keepBevel, valuesFromCut } from './edgeDistanceTool';
import { HANDLE_LAYER, makeScreenLines, PICK_RENDER_ORDER, setLineResolution, setLineSegments } from './edgeToolParts';
import type { EdgeEditPhase, EdgeToolHooks, EdgeToolPart, EdgeToolPointer, EdgeToolPress } from './edgeToolTypes';

export interface RoundPart extends EdgeToolPart {
  roundEdgeCuts: readonly EdgeCut[];
}

const RIM_SEGMENTS = 64;

function rimCircle(radius: number, z: number): Vector3[] {
  const out: Vector3[] = [];
  for (let i = 0; i < RIM_SEGMENTS; i++) {
    const a0 = (i / RIM_SEGMENTS) * Math.PI * 2, a1 = ((i + 1) / RIM_SEGMENTS) * Math.PI * 2;
    out.push(new Vector3(Math.cos(a0) * radius, Math.sin(a0) * radius, z), new Vector3(Math.cos(a1) * radius, Math.sin(a1) * radius, z));
  }
  return out;
}

export class RoundEdgeTool extends EdgeDistanceTool {
  protected readonly kind = 'rim' as const;
  protected readonly modeButtons = [
    { mode: 'cut', labelKey: 'panel.property.roundEdgeModeCut' },
    { mode: 'chamfer45', labelKey: 'panel.property.roundEdgeModeChamfer45' },
    { mode: 'round', labelKey: 'panel.property.roundEdgeModeRound' },
    { mode: 'roundEllipse', labelKey: 'panel.property.roundEdgeModeRoundEllipse' },
  ] as const;

  onEdgeCutChange: ((change: RoundEdgeCutChange, phase: EdgeEditPhase) => void) | null = null;

  private cuts: EdgeCut[] = [];
  private rim: 0 | 1 | null = null;
  private hoverRim: 0 | 1 | null = null;
  private readonly picks = new Group();
  private readonly selectedLines = makeScreenLines(SELECTED_EDGE_COLOR, 4, 0.95);

  constructor(private readonly hooks: EdgeToolHooks = {}) {
    super('round');
    this.frame.add(this.picks, this.selectedLines);
  }

  private get radius(): number {
    return (this.part?.size.x ?? 0) / 2;
  }

  private get length(): number {
    return this.part?.size.z ?? 0;
  }

  /** Shows the tool; selects the rim of the first cut, else rim 0. */
  show(part: RoundPart): void {
    this.place(part);
    const first = this.cuts.find((c) => c.edgeIndex === 0 || c.edgeIndex === 1);
    this.rim = first ? (first.edgeIndex as 0 | 1) : 0;
    this.values = valuesFromCut(first ?? null, { ...this.values, mode: 'round' });
    this.refresh();
  }

  update(part: RoundPart): void {
    if (!this.isVisible() || this.part?.id !== part.id) {
      this.show(part);
      return;
    }
    this.place(part);
    if (this.rim !== null) this.values = keepBevel(valuesFromCut(this.cutOf(this.rim), this.values), this.values);
    this.refresh();
  }

  private place(part: RoundPart): void {
    this.cuts = part.roundEdgeCuts.map((c) => ({ ...c }));
    this.placePart(part);
    this.buildPicks();
  }

  private buildPicks(): void {
    for (const child of [...this.picks.children]) {
      const m = child as Mesh;
      m.geometry.dispose();
      (m.material as MeshBasicMaterial).dispose();
      this.picks.remove(child);
    }
    for (const rim of [0, 1] as const) {
      const z = rimOffset(rim, this.length) ?? 0;
      const material = new MeshBasicMaterial({ transparent: true, opacity: 0, depthTest: false, depthWrite: false, colorWrite: false });
      const pick = new Mesh(new TorusGeometry(Math.max(this.radius, 1e-4), 0.008, 8, 48), material);
      pick.position.z = z;
      pick.renderOrder = PICK_RENDER_ORDER;
      pick.layers.set(HANDLE_LAYER);
      pick.userData.rim = rim;
      this.picks.add(pick);
    }
  }

  private cutOf(rim: number): EdgeCut | null {
    return this.cuts.find((c) => c.edgeIndex === rim) ?? null;
  }

  hoveredRim(): 0 | 1 | null {
    return this.hoverRim;
  }

  selectedRim(): 0 | 1 | null {
    return this.rim;
  }

  /** Selects a rim; `cut` gives its values (else its stored cut). A missing rim shows nothing. */
  selectEdgeByIndex(rim: number, cut: EdgeCut | null = null): void {
    if (!this.isVisible()) return;
    if (rim !== 0 && rim !== 1) {
      this.rim = null;
    } else {
      this.rim = rim;
      this.values = valuesFromCut(cut ?? this.cutOf(rim), this.values);
    }
    this.refresh();
  }

  private refresh(): void {
    this.refreshHighlights();
    this.placeCones();
    this.hooks.onChanged?.();
  }

  protected selectedTotal(): number {
    return 1;
  }

  protected hasSelection(): boolean {
    return this.rim !== null && this.part !== null;
  }

  protected maxima(mode: EdgeCutMode = this.values.mode): EdgeCutMaxima {
    if (this.rim === null) return { a: 0, b: 0 };
    const other = this.cutOf(1 - this.rim)?.faceBDist ?? 0;
    return rimMaxima(mode, this.radius, this.length, other);
  }

  protected conePlacement(cone: EdgeCone): ConePlacement | null {
    if (this.rim === null) return null;
    const sign = rimSign(this.rim)!;
    const z = rimOffset(this.rim, this.length)!;
    if (cone === 'A') return { tip: new Vector3(this.radius - this.values.faceADist, 0, z), inward: new Vector3(-1, 0, 0) };
    return { tip: new Vector3(this.radius, 0, z - sign * this.values.faceBDist), inward: new Vector3(0, 0, -sign) };
  }

  protected labelAnchorLocal(): Vector3 | null {
    return this.rim === null ? null : new Vector3(this.radius, 0, rimOffset(this.rim, this.length)!);
  }

  protected report(phase: EdgeEditPhase): void {
    if (this.rim === null) return;
    const change: RoundEdgeCutChange = {
      edgeIndex: this.rim, faceADist: this.values.faceADist, faceBDist: this.values.faceBDist, mode: this.values.mode,
    };
    const kept = change.faceADist > 0 || change.faceBDist > 0;
    this.cuts = mergeRimCut(this.cuts, this.rim, kept ? { ...change } : null);
    this.onEdgeCutChange?.(change, phase);
    this.hooks.onChanged?.();
  }

  private pickUnder(raycaster: Raycaster): 0 | 1 | null {
    const hit = raycaster.intersectObjects(this.picks.children, false)[0];
    const rim = hit?.object.userData.rim as number | undefined;
    return rim === 0 || rim === 1 ? rim : null;
  }

  protected hoverPicks(raycaster: Raycaster): boolean {
    const rim = this.pickUnder(raycaster);
    this.hoverRim = rim;
    return rim !== null;
  }

  protected pressPicks(raycaster: Raycaster, _pointer: EdgeToolPointer): EdgeToolPress {
    const rim = this.pickUnder(raycaster);
    if (rim === null) return null;
    this.selectEdgeByIndex(rim);
    return 'click';
  }

  protected refreshHighlights(): void {
    const at = (rim: 0 | 1 | null) => (rim === null || !this.part ? [] : rimCircle(this.radius, rimOffset(rim, this.length)!));
    setLineSegments(this.selectedLines, at(this.rim));
  }

  protected updateLineResolution(width: number, height: number): void {
    setLineResolution(this.selectedLines, width, height);
  }
}
