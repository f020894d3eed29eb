// The three edge tools behind one face for the engine: picks the tool by the part's
// type, routes pointer, wheel and typed input to it, and writes its changes into the
// object store (a drag as one undo step, a wheel step live inside the engine's wheel
// series, anything else one step each).
//
// How the engine drives it in the `edge` tool mode:
// - once: `new EdgeToolSet({ store: () => objectStore.getState(), onChanged })`, add
//   `objects()` to the scene, and `new EdgeValueLabel(set)` over the canvas;
// - on (re)attaching the selection: `attach(primary.toPlain())` (the same part keeps its
//   selected edge), `detach()` when nothing fits; every frame `updateScale(camera, w, h)`
//   and `label.render(camera, w, h)`;
// - pointer: `onMouseMove` (true: a handle is hovered), `onMouseDown` ('drag' starts a
//   cone drag: keep routing moves to `onDrag` and the release to `onMouseUp`; 'click'
//   only selected an edge: no box selection), `applyWheelAdjustment(steps)` (inside the
//   engine's wheel series, which holds the undo snapshot) and
//   `beginHoveredValueInputWithChar(char)` (true: taken);
// - edge, face and end clicks resolved by the engine go to `box.selectEdgeByIndex`,
//   `box.selectEdgesByIndices`, `box.toggleRemoteEdge`, `box.addRemoteEdges`,
//   `box.clearRemoteSelections`, `rim.selectEdgeByIndex`, `slant.selectEndByIndex` and
//   `slant.setHoveredEnd` (see edgePicking for the geometry of those picks).
// The set writes the records itself; the engine's mesh mirror rebuilds the meshes.
import type { Camera, Object3D } from 'three';
import type { EdgeCut, ObjectPlain, ObjectType, SlantCut } from '../model/types';
import {
  applyEdgeCutChange, applyRoundEdgeCutChange, applySlantCutChange, type CutEditKind, type CutEditStore,
} from './edgeCutEdits';
import { EdgeCutTool } from './EdgeCutTool';
import type {
  EdgeEditPhase, EdgeTool, EdgeToolHooks, EdgeToolPointer, EdgeToolPress, EdgeValueField, EdgeValueLabelView,
} from './edgeToolTypes';
import { RoundEdgeTool } from './RoundEdgeTool';
import type { SlantCrossSection } from './slantCutRules';
import { SlantCutTool } from './SlantCutTool';

export type EdgeToolKind = 'box' | 'rim' | 'slant';

/** The undo side of the store, besides the edits themselves. */
export interface EdgeToolStore extends CutEditStore {
  saveSnapshot(): void;
  commitPendingSnapshot(): boolean;
}

export interface EdgeToolSetOptions extends EdgeToolHooks {
  /** The object store's current state (`() => objectStore.getState()`). */
  store: () => EdgeToolStore;
  /**
   * Ends the engine's pending wheel series (one undo step) before a press, a detach or
   * an edit of its own: wheel steps are written live and the series owns their snapshot.
   */
  endWheelSeries?: () => void;
}

const SLANT_SECTIONS: Partial<Record<ObjectType, SlantCrossSection>> = {
  tube: 'circle', steelProfile: 'rect', waveBoard: 'sheet', wireMesh: 'sheet',
};

/** The cross-section the end-cut tool gives a part, or null for parts without end cuts. */
export function slantSectionOf(type: ObjectType): SlantCrossSection | null {
  return SLANT_SECTIONS[type] ?? null;
}

/** Which tool a part gets in the edge tool mode, or null for parts without cuts. */
export function edgeToolKindOf(type: ObjectType): EdgeToolKind | null {
  if (type === 'cylinder' || type === 'roundBoard') return 'rim';
  if (SLANT_SECTIONS[type]) return 'slant';
  if (type === 'lumber' || type === 'board') return 'box';
  return null;
}

export class EdgeToolSet {
  readonly box: EdgeCutTool;
  readonly rim: RoundEdgeTool;
  readonly slant: SlantCutTool;
  private active: EdgeTool | null = null;
  private partId: string | null = null;
  private dragging = false;

  constructor(private readonly opts: EdgeToolSetOptions) {
    const hooks: EdgeToolHooks = { onChanged: () => this.opts.onChanged?.() };
    this.box = new EdgeCutTool(hooks);
    this.rim = new RoundEdgeTool(hooks);
    this.slant = new SlantCutTool(hooks);
    this.box.onEdgeCutChange = (c, phase) => this.write(phase, (s, id, kind) => applyEdgeCutChange(s, id, c, kind));
    this.rim.onEdgeCutChange = (c, phase) => this.write(phase, (s, id, kind) => applyRoundEdgeCutChange(s, id, c, kind));
    this.slant.onSlantCutChange = (c, phase) => this.write(phase, (s, id, kind) => applySlantCutChange(s, id, c, kind));
  }

  /** The three tools' scene objects; the engine adds them to the scene once. */
  objects(): Object3D[] {
    return [this.box.object, this.rim.object, this.slant.object];
  }

  activeTool(): EdgeTool | null {
    return this.active;
  }

  activeKind(): EdgeToolKind | null {
    return this.active === this.box ? 'box' : this.active === this.rim ? 'rim' : this.active === this.slant ? 'slant' : null;
  }

  /**
   * Shows the tool for a part (its plain record). The same part again only refreshes the
   * tool and keeps its selection. False when the part has no edge tool.
   */
  attach(plain: ObjectPlain): boolean {
    const kind = edgeToolKindOf(plain.type);
    if (!kind) {
      this.detach();
      return false;
    }
    const tool = kind === 'box' ? this.box : kind === 'rim' ? this.rim : this.slant;
    const same = this.active === tool && this.partId === plain.id;
    if (this.active && this.active !== tool) this.active.hide();
    this.active = tool;
    this.partId = plain.id;
    const base = { id: plain.id, position: plain.position, quaternion: plain.quaternion, size: plain.size };
    const cutsOf = <T>(key: string) => ((plain as unknown as Record<string, T[] | undefined>)[key] ?? []);
    if (kind === 'box') {
      const part = { ...base, edgeCuts: cutsOf<EdgeCut>('edgeCuts') };
      if (same) this.box.update(part); else this.box.show(part);
    } else if (kind === 'rim') {
      const part = { ...base, roundEdgeCuts: cutsOf<EdgeCut>('roundEdgeCuts') };
      if (same) this.rim.update(part); else this.rim.show(part);
    } else {
      const part = { ...base, slantCuts: cutsOf<SlantCut>('slantCuts'), crossSection: SLANT_SECTIONS[plain.type]! };
      if (same) this.slant.update(part); else this.slant.show(part);
    }
    return true;
  }

  detach(): void {
    if (!this.active) return;
    this.opts.endWheelSeries?.();
    this.active.hide();
    this.active = null;
    this.partId = null;
  }

  updateScale(camera: Camera, width: number, height: number): void {
    this.active?.updateScale(camera, width, height);
  }

  onMouseMove(pointer: EdgeToolPointer): boolean {
    return this.active?.onMouseMove(pointer) ?? false;
  }

  /** A press: 'drag' starts a cone drag (one undo step until `onMouseUp`), 'click' selected an edge. */
  onMouseDown(pointer: EdgeToolPointer): EdgeToolPress {
    this.opts.endWheelSeries?.();
    const press = this.active?.onMouseDown(pointer) ?? null;
    if (press === 'drag') {
      this.opts.store().saveSnapshot();
      this.dragging = true;
    }
    return press;
  }

  onDrag(pointer: EdgeToolPointer): void {
    if (this.dragging) this.active?.onDrag(pointer);
  }

  onMouseUp(): void {
    this.active?.onMouseUp();
    if (!this.dragging) return;
    this.dragging = false;
    this.opts.store().commitPendingSnapshot();
  }

  isDragging(): boolean {
    return this.dragging;
  }

  isHoveringCone(): boolean {
    return this.active?.isHoveringCone() ?? false;
  }

  /** "A" or "B" for the hovered cone of the tool in use, or null. */
  hoveredConeKey(): string | null {
    if (!this.active?.isVisible()) return null;
    if (this.active === this.slant) {
      const cone = this.slant.hoveredCone();
      return cone ? (cone.axis === 'y' ? 'A' : 'B') : null;
    }
    return (this.active as EdgeCutTool | RoundEdgeTool).hoveredCone();
  }

  /** A wheel step on the hovered cone, written live: the engine's wheel series takes the undo step. */
  applyWheelAdjustment(steps: number): boolean {
    return this.active?.applyWheelAdjustment(steps) ?? false;
  }

  beginHoveredValueInputWithChar(char: string): boolean {
    return this.active?.beginHoveredValueInputWithChar(char) ?? false;
  }

  openValueField(field: EdgeValueField): boolean {
    return this.active?.openValueField(field) ?? false;
  }

  commitValueField(text: string): void {
    this.active?.commitValueField(text);
  }

  tabValueField(text: string): void {
    this.active?.tabValueField(text);
  }

  cancelValueField(): void {
    this.active?.cancelValueField();
  }

  chooseMode(mode: string): void {
    this.active?.chooseMode(mode);
  }

  labelView(): EdgeValueLabelView | null {
    return this.active?.labelView() ?? null;
  }

  private write(phase: EdgeEditPhase, apply: (store: CutEditStore, id: string, kind: CutEditKind) => boolean): void {
    const id = this.partId;
    if (!id) return;
    if (phase === 'commit') this.opts.endWheelSeries?.();
    const live = phase === 'wheel' || (phase === 'live' && this.dragging);
    apply(this.opts.store(), id, live ? 'live' : 'commit');
  }

  dispose(): void {
    this.detach();
    this.box.dispose();
    this.rim.dispose();
    this.slant.dispose();
  }
}
