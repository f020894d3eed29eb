// Values the user gives a printable part before adding it (a panel's thickness, a hole, a top
// diameter, a text), the prompt that asks for them, and the standard they make.
import type { StandardLike } from '../model/types';

export interface PrintablePartOverrides {
  panelSizeY?: number;
  holeDiameter?: number;
  topDiameter?: number;
  text?: string;
}

export type PrintablePartField = keyof PrintablePartOverrides;

export interface PrintablePartPromptSpec {
  field: PrintablePartField;
  kind: 'length' | 'text';
  titleKey: string;
  messageKey: string;
}

/** The text a text part gets when the user leaves it empty. */
export const DEFAULT_PART_TEXT = 'Text';

const PROMPTS: Record<string, PrintablePartPromptSpec> = {
  panel: { field: 'panelSizeY', kind: 'length', titleKey: 'panel.extrudeInit.titlePanel', messageKey: 'panel.extrudeInit.messagePanel' },
  roundHole: { field: 'holeDiameter', kind: 'length', titleKey: 'panel.extrudeInit.titleRoundHole', messageKey: 'panel.extrudeInit.messageRoundHole' },
  hexagonalHole: {
    field: 'holeDiameter',
    kind: 'length',
    titleKey: 'panel.extrudeInit.titleHexagonalHole',
    messageKey: 'panel.extrudeInit.messageHexagonalHole',
  },
  pipe: { field: 'holeDiameter', kind: 'length', titleKey: 'panel.extrudeInit.titlePipe', messageKey: 'panel.extrudeInit.messagePipe' },
  frustum: { field: 'topDiameter', kind: 'length', titleKey: 'panel.extrudeInit.titleFrustum', messageKey: 'panel.extrudeInit.messageFrustum' },
  text: { field: 'text', kind: 'text', titleKey: 'panel.extrudeInit.titleText', messageKey: 'panel.extrudeInit.messageText' },
};

/** The prompt a standard opens when chosen, or null (not a printable part, or a shape that takes no value). */
export function printablePartPrompt(standard: StandardLike): PrintablePartPromptSpec | null {
  if (standard.targetType !== 'extrude' || !standard.extrudeShape) return null;
  return Object.prototype.hasOwnProperty.call(PROMPTS, standard.extrudeShape) ? PROMPTS[standard.extrudeShape] : null;
}

/** The value the prompt starts from: the override when there is one, else the standard's own. */
export function promptInitialValue(standard: StandardLike, field: PrintablePartField, overrides: PrintablePartOverrides | undefined): number | string | undefined {
  const given = overrides?.[field];
  if (given !== undefined) return given;
  switch (field) {
    case 'panelSizeY':
      return standard.size.y;
    case 'holeDiameter':
      return standard.extrudeHoleDiameter;
    case 'topDiameter':
      return standard.extrudeTopDiameter;
    case 'text':
      return standard.extrudeText;
  }
}

/** The overrides as the OK and Add buttons keep them: an empty text becomes the default text. */
export function confirmedOverrides(overrides: PrintablePartOverrides | undefined): PrintablePartOverrides {
  const kept = { ...overrides };
  if (kept.text !== undefined && kept.text.trim() === '') kept.text = DEFAULT_PART_TEXT;
  return kept;
}

/** The standard with the user's values of a printable part; any other standard as it is. */
export function effectiveStandard<S extends StandardLike>(standard: S, overrides: PrintablePartOverrides | undefined): S {
  if (standard.targetType !== 'extrude' || !overrides) return standard;
  const { panelSizeY, holeDiameter, topDiameter, text } = overrides;
  if (panelSizeY === undefined && holeDiameter === undefined && topDiameter === undefined && text === undefined) return standard;
  return {
    ...standard,
    size: panelSizeY !== undefined ? { ...standard.size, y: panelSizeY } : { ...standard.size },
    ...(holeDiameter !== undefined ? { extrudeHoleDiameter: holeDiameter } : {}),
    ...(topDiameter !== undefined ? { extrudeTopDiameter: topDiameter } : {}),
    ...(text !== undefined ? { extrudeText: text } : {}),
  };
}
