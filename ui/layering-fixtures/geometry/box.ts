import { origin } from '../model/records';
export const boxMesh = (): number[] => [origin.x];
