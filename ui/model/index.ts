export * from './types';
export * from './records';
export * from './displayIds';
export { writePlain, deepFreeze, cloneData, normalizeCutAngles } from './plainWriter';
export { readPlain, readPlainList, PLAIN_LIMITS, type ReadIssue } from './plainValidation';
export { deepEqualPlain, diffObjectPlains } from './plainDiff';
export * from './modelBase';
export * from './models';
export * from './appearance';
export { registerMeshBuilders, hasMeshBuilder, type MeshBuilders, type MeshBuilder } from './meshBuilders';
export { setSolidOperation, type SolidOperationFn, type SolidOperationResult } from './mergeSolids';
export * from './sceneSink';
export * from './historyStore';
export * from './objectStore';
export * from './layerTree';
export * from './layerStore';
export * from './editorStore';
export * from './appModeStore';
export * from './leftPanelStore';
export * from './clipboardCipher';
export { writeClipboardText, readClipboardText } from './clipboardIO';
export { CLIPBOARD_APP_TAG, CLIPBOARD_BODY_VERSION, CLIPBOARD_MAX_AGE_MINUTES } from './clipboardConfig';
export { isArranging, settleArranging } from './arrangeGuard';
export { PARTS_FIGURE_GAP_M, PARTS_FIGURE_TYPES, isPartsFigureMaterial, layoutPartsFigure, arrangingUnits, modelExtent } from './arrangeActions';

// Links the geometry subsystem's mesh builders, solid operations and mesh library.
import '../geometry';
