// What the box edge tool and the rim tool share: two cones that drag the distances
// A and B, the mode buttons, the value label with its text fields, wheel steps.
import { type Camera, Vector3 } from 'three';
import { evaluateLengthExpression } from '../foundation/lengthExpression';
import { formatLength, parseLength } from '../foundation/units';
import type { EdgeCut, EdgeCutMode } from '../model/types';
import {
  applyBevelAngle, applyEdgeValue, DEFAULT_BEVEL_DEG, EDGE_VALUE_STEP, edgeAngleText, type EdgeCone, type EdgeCutMaxima,
  type EdgeCutValues, isEdgeModeEnabled, switchEdgeMode,
} from './edgeCutRules';
import {
  CONE_A_COLOR, CONE_B_COLOR, CONE_HOVER_COLOR, coneDragAmount, gizmoScale, isLengthInputChar, makeCone,
  pointCone, pointerRaycaster, setConeColor,
} from './edgeToolParts';
import type {
  EdgeEditPhase, EdgeTool, EdgeToolPart, EdgeToolPointer, EdgeToolPress, EdgeValueField, EdgeValueLabelView,
} from './edgeToolTypes';
import type { Raycaster } from 'three';
import { ConeToolBase } from './coneToolBase';

export interface ConePlacement {
  /** The tip, in the part's frame. */
  tip: Vector3;
  /** Unit direction into the part, in the part's frame. */
  inward: Vector3;
}

const A_TEXT = 0xdd4444, B_TEXT = 0x3366cc;

/** The tool's values for an existing cut (or none): the bevel angle is read back from a bevel's distances. */
export function valuesFromCut(cut: EdgeCut | null, fallback: EdgeCutValues): EdgeCutValues {
  if (!cut) return { ...fallback, faceADist: 0, faceBDist: 0 };
  const both = cut.faceADist > 1e-9 && cut.faceBDist > 1e-9;
  const bevel = cut.mode === 'chamfer45' && both
    ? Math.max(1, Math.min(89, (Math.atan2(cut.faceBDist, cut.faceADist) * 180) / Math.PI))
    : DEFAULT_BEVEL_DEG;
  return { mode: cut.mode, faceADist: Math.max(0, cut.faceADist), faceBDist: Math.max(0, cut.faceBDist), bevelDeg: bevel };
}

/**
 * Values read back after the tool's own edit keep the bevel angle the user set: the
 * distances are rounded to 0.5 mm, so their angle only comes close to it.
 */
export function keepBevel(next: EdgeCutValues, current: EdgeCutValues): EdgeCutValues {
  return next.mode === 'chamfer45' && current.mode === 'chamfer45' ? { ...next, bevelDeg: current.bevelDeg } : next;
}

type ConeDrag = { cone: EdgeCone; pixel: { x: number; y: number }; value: number };

export abstract class EdgeDistanceTool extends ConeToolBase<EdgeCone, ConeDrag, EdgeToolPart> implements EdgeTool {
  protected values: EdgeCutValues;
  protected readonly coneA = makeCone(CONE_A_COLOR);
  protected readonly coneB = makeCone(CONE_B_COLOR);

  protected abstract readonly kind: 'box' | 'rim';
  protected abstract readonly modeButtons: readonly { mode: EdgeCutMode; labelKey: string }[];

  protected constructor(defaultMode: EdgeCutMode) {
    super();
    this.values = { mode: defaultMode, faceADist: 0, faceBDist: 0, bevelDeg: DEFAULT_BEVEL_DEG };
    this.frame.add(this.coneA, this.coneB);
  }

  /** Whether an edge or rim is selected (cones and label show only then). */
  protected abstract hasSelection(): boolean;
  /** The limits of both cones, for the current mode or for `mode`. */
  protected abstract maxima(mode?: EdgeCutMode): EdgeCutMaxima;
  protected abstract conePlacement(cone: EdgeCone): ConePlacement | null;
  /** Number of edges the next change acts on (own and remote). */
  protected abstract selectedTotal(): number;
  protected abstract labelAnchorLocal(): Vector3 | null;
  protected abstract report(phase: EdgeEditPhase): void;
  /** Hover over the tool's own pick shapes; true when one is under the pointer. */
  protected abstract hoverPicks(raycaster: Raycaster): boolean;
  /** A press that is not on a cone. */
  protected abstract pressPicks(raycaster: Raycaster, pointer: EdgeToolPointer): EdgeToolPress;
  protected abstract refreshHighlights(): void;

  currentValues(): EdgeCutValues {
    return { ...this.values };
  }

  protected placePart(part: EdgeToolPart): void {
    this.placeFrame({ ...part, position: { ...part.position }, quaternion: { ...part.quaternion }, size: { ...part.size } });
  }

  protected placeCones(): void {
    const show = this.hasSelection();
    for (const [cone, obj] of [['A', this.coneA], ['B', this.coneB]] as const) {
      const at = show ? this.conePlacement(cone) : null;
      obj.visible = at !== null;
      if (!at) continue;
      obj.position.copy(at.tip);
      pointCone(obj, at.inward);
      obj.scale.setScalar(this.scale);
    }
    this.frame.updateMatrixWorld(true);
  }

  updateScale(camera: Camera, width: number, height: number): void {
    if (!this.object.visible) return;
    this.scale = gizmoScale(camera, this.frame.getWorldPosition(new Vector3()));
    this.coneA.scale.setScalar(this.scale);
    this.coneB.scale.setScalar(this.scale);
    this.updateLineResolution(width, height);
  }

  protected abstract updateLineResolution(width: number, height: number): void;

  private coneUnder(raycaster: Raycaster): EdgeCone | null {
    const targets = [this.coneA, this.coneB].filter((c) => c.visible);
    const hit = raycaster.intersectObjects(targets, true)[0];
    if (!hit) return null;
    let o: typeof hit.object | null = hit.object;
    while (o && o !== this.coneA && o !== this.coneB) o = o.parent;
    return o === this.coneA ? 'A' : o === this.coneB ? 'B' : null;
  }

  protected paintCones(): void {
    const active = this.drag?.cone ?? this.hovered;
    setConeColor(this.coneA, active === 'A' ? CONE_HOVER_COLOR : CONE_A_COLOR);
    setConeColor(this.coneB, active === 'B' ? CONE_HOVER_COLOR : CONE_B_COLOR);
  }

  onMouseMove(pointer: EdgeToolPointer): boolean {
    if (!this.object.visible || this.drag) return this.drag !== null;
    const raycaster = pointerRaycaster(pointer);
    this.hovered = this.coneUnder(raycaster);
    this.paintCones();
    if (this.hovered) return true;
    return this.hoverPicks(raycaster);
  }

  onMouseDown(pointer: EdgeToolPointer): EdgeToolPress {
    if (!this.object.visible) return null;
    const raycaster = pointerRaycaster(pointer);
    const cone = this.coneUnder(raycaster);
    if (cone) {
      this.drag = { cone, pixel: { ...pointer.pixel }, value: cone === 'A' ? this.values.faceADist : this.values.faceBDist };
      this.hovered = cone;
      this.paintCones();
      return 'drag';
    }
    return this.pressPicks(raycaster, pointer);
  }

  onDrag(pointer: EdgeToolPointer): void {
    const drag = this.drag;
    if (!drag || !this.part) return;
    const at = this.conePlacement(drag.cone);
    if (!at) return;
    const inward = at.inward.clone().applyQuaternion(this.frame.quaternion);
    const centre = this.frame.getWorldPosition(new Vector3());
    const amount = coneDragAmount(pointer, drag.pixel, centre, inward);
    const max = this.maxima();
    const limit = drag.cone === 'A' ? max.a : max.b;
    const v = Math.max(0, Math.min(limit, drag.value + amount));
    this.setValue(drag.cone, v, 'live');
  }

  hoveredCone(): EdgeCone | null {
    return this.hovered;
  }

  protected setValue(cone: EdgeCone, value: number, phase: EdgeEditPhase): void {
    if (!this.hasSelection() || !Number.isFinite(value) || value < 0) return;
    this.values = applyEdgeValue(this.values, cone, value, this.maxima());
    this.report(phase);
    this.placeCones();
  }

  applyWheelAdjustment(steps: number): boolean {
    if (!this.object.visible || this.drag || !this.hovered || !this.hasSelection()) return false;
    const now = this.hovered === 'A' ? this.values.faceADist : this.values.faceBDist;
    this.setValue(this.hovered, Math.max(0, now + steps * EDGE_VALUE_STEP), 'wheel');
    return true;
  }

  chooseMode(mode: string): void {
    const button = this.modeButtons.find((b) => b.mode === mode);
    if (!button || !this.hasSelection() || !isEdgeModeEnabled(button.mode, this.selectedTotal())) return;
    this.values = switchEdgeMode(this.values, button.mode, this.maxima(button.mode), this.kind);
    this.report('commit');
    this.placeCones();
  }

  private numberText(field: EdgeValueField): string {
    if (field === 'angle') return this.values.bevelDeg.toFixed(1);
    return formatLength(field === 'A' ? this.values.faceADist : this.values.faceBDist, { decimals: 1, trimTrailingZeros: true, withUnit: false });
  }

  private fieldEditable(field: EdgeValueField): boolean {
    return field !== 'angle' || edgeAngleText(this.values).editable;
  }

  openValueField(field: EdgeValueField): boolean {
    if (!this.object.visible || !this.hasSelection() || !this.fieldEditable(field)) return false;
    this.editing = { field, text: this.numberText(field), selectAll: true };
    return true;
  }

  beginHoveredValueInputWithChar(char: string): boolean {
    if (!this.object.visible || !this.hasSelection() || !isLengthInputChar(char)) return false;
    this.editing = { field: this.hovered ?? 'A', text: char, selectAll: false };
    return true;
  }

  commitValueField(text: string): void {
    const editing = this.editing;
    this.editing = null;
    if (!editing) return;
    if (editing.field === 'angle') {
      const deg = Number.parseFloat(text.trim().replace(',', '.'));
      if (!Number.isFinite(deg) || this.values.mode !== 'chamfer45') return;
      this.values = applyBevelAngle(this.values, deg, this.maxima());
      this.report('commit');
      this.placeCones();
      return;
    }
    // The + - * / that open the field make sense only as arithmetic on the current value.
    const current = editing.field === 'A' ? this.values.faceADist : this.values.faceBDist;
    const metres = evaluateLengthExpression(text, current) ?? parseLength(text);
    if (metres === null || !(metres >= 0)) return;
    this.setValue(editing.field, metres, 'commit');
  }

  tabValueField(text: string): void {
    const field = this.editing?.field;
    this.commitValueField(text);
    this.openValueField(field === 'A' ? 'B' : 'A');
  }

  cancelValueField(): void {
    this.editing = null;
  }

  labelView(): EdgeValueLabelView | null {
    const local = this.object.visible && this.hasSelection() ? this.labelAnchorLocal() : null;
    if (!local) return null;
    const total = this.selectedTotal();
    const angle = edgeAngleText(this.values);
    const length = (v: number) => formatLength(v, { decimals: 1, trimTrailingZeros: true });
    return {
      anchor: this.frame.localToWorld(local.clone()),
      buttons: this.modeButtons.map((b) => ({
        mode: b.mode, labelKey: b.labelKey, active: b.mode === this.values.mode, enabled: isEdgeModeEnabled(b.mode, total),
      })),
      fields: [
        { field: 'A', prefix: 'A: ', text: length(this.values.faceADist), editable: true, textColor: A_TEXT, frameColor: CONE_A_COLOR },
        { field: 'B', prefix: 'B: ', text: length(this.values.faceBDist), editable: true, textColor: B_TEXT, frameColor: CONE_B_COLOR },
        { field: 'angle', prefix: '', text: angle.text, editable: angle.editable, textColor: 0x333333, frameColor: 0x999999 },
      ],
      editing: this.editing ? { ...this.editing } : null,
    };
  }

}
