export * from './types';
export * from './records';
export * from './displayIds';
export { writePlain, deepFreeze, cloneData, normalizeCutAngles } from './plainWriter';
export { readPlain, readPlainList, PLAIN_LIMITS, type ReadIssue } from './plainValidation';
